#pragma once

class QWidget;

// The opening of one of the program's controls: its one-time work once the window that holds it
// has made it and placed it (fonts, link styling, column widths), ending with the control's Open
// event to its owner. A window opens its controls with OpenControls at the end of its
// construction, hidden ones included; a control that was never opened that way opens when it is
// first shown.
class ControlOpening
{
public:
    virtual ~ControlOpening() = default;

    bool IsOpen() const { return myOpen; }
    // Runs Event_Open unless the control has opened already.
    void OpenControl();

protected:
    // The control's opening work; it raises the control's Open event last.
    virtual void Event_Open() = 0;

private:
    bool myOpen = false;
};

// Opens root and every control below it that has not opened yet, in the order they were made.
void OpenControls(QWidget* root);
