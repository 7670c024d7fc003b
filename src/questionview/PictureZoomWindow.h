#pragma once

#include <QImage>
#include <QScrollArea>

// A picture attachment at its full size, for a student who clicked its scaled-down copy: a window
// as large as the picture (scrolling where the screen is smaller) that closes on a click or Escape.
class PictureZoomWindow : public QScrollArea
{
    Q_OBJECT

public:
    explicit PictureZoomWindow(const QImage& picture, const QString& title, QWidget* parent = nullptr);

    const QImage& Picture() const { return myPicture; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage myPicture;
};
