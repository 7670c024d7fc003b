#pragma once

#include <QTimer>
#include <QWidget>

// The spinning indicator that shows the program is busy (searching for quizzes): an arc that
// turns while the indicator is visible.
class ChasingArrows : public QWidget
{
    Q_OBJECT

public:
    explicit ChasingArrows(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer myTurn;
    int myAngle = 0;
};
