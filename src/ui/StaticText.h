#pragma once

#include <QLabel>
#include <cstdint>

// The label of the program's windows: plain text (texts from a quiz or a peer are never read as
// markup), with the mouse events of the framework's label and its accelerator letter.
//
// An "&" in the text marks the accelerator letter only while the owner handles AcceleratorKey;
// a label without a handler shows its text as it stands, "&" included.
class StaticText : public QLabel
{
    Q_OBJECT

public:
    explicit StaticText(QWidget* parent = nullptr);

    // Makes the label a link the keyboard reaches as well as the mouse: a tab stop that shows a
    // focus mark around its text and raises KeyActivated for Space, Return and Enter. A screen
    // reader finds it as a link named by its text, which its press action follows.
    void SetKeyboardLink(bool link);
    bool IsKeyboardLink() const { return myKeyboardLink; }

signals:
    // The accelerator letter of the text was pressed (with Alt) while the label is shown.
    void AcceleratorKey();
    void MouseEnter();
    void MouseExit();
    // A press at x, y of the label; set keepMouse to receive its drag and release.
    void MouseDown(int32_t x, int32_t y, bool& keepMouse);
    void MouseDrag(int32_t x, int32_t y);
    void MouseUp(int32_t x, int32_t y);
    // Space, Return or Enter on a keyboard link, or a screen reader's press.
    void KeyActivated();

protected:
    // The framework's mouse notifications, in the label's coordinates. Each raises the event of
    // its name; a subclass that takes the mouse itself overrides them.
    virtual bool Event_MouseDown(int32_t x, int32_t y);
    virtual void Event_MouseDrag(int32_t x, int32_t y);
    virtual void Event_MouseUp(int32_t x, int32_t y);
    virtual void Event_MouseEnter();
    virtual void Event_MouseExit();

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;

private:
    void UpdateAccelerator();

    bool myMouseKept = false;
    bool myKeyboardLink = false;
};
