#pragma once

#include "ui/ControlOpening.h"

#include <QPushButton>

class QShortcut;

// The program's push button. Action follows every press, by the mouse, by Push, and for the
// window's default button by Return or Enter, for its cancel button by Escape.
class CPPushButton : public QPushButton, public ControlOpening
{
    Q_OBJECT

public:
    explicit CPPushButton(QWidget* parent = nullptr);
    explicit CPPushButton(const QString& caption, QWidget* parent = nullptr);

    // Presses the button as a click would.
    void Push();

    // The default button of its window: shown as such, and pressed by Return and Enter while
    // its window is active and the button is visible and enabled.
    void SetDefaultButton(bool isDefault);
    bool IsDefaultButton() const { return myReturn != nullptr; }
    // The cancel button of its window: pressed by Escape likewise.
    void SetCancelButton(bool isCancel);
    bool IsCancelButton() const { return myEscape != nullptr; }

signals:
    void Open();
    void Action();

protected:
    // Before Mac OS X the button takes the system's default text size; then Open is raised.
    void Event_Open() override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The least height that shows a caption's line whole in the button's font.
    void KeepCaptionHeight();
    QShortcut* AddShortcut(int key);
    void PressByKey();

    QShortcut* myReturn = nullptr;
    QShortcut* myEnter = nullptr;
    QShortcut* myEscape = nullptr;
};
