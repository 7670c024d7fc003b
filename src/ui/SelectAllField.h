#pragma once

#include "ui/ControlOpening.h"
#include "ui/SystemTicks.h"

#include <QLineEdit>
#include <cstdint>

// The program's text field. A third click in quick succession selects the whole text; Return and
// line feed can be swallowed (BlockReturns); selection notifications can be limited to real
// changes of the selection (SmartSelChange). Both switches start off, so a field does no more
// than the third-click rule unless its owner switches them on. Its font is fitted to each new text
// before it is laid out (ControlText::FitFontToText).
class SelectAllField : public QLineEdit, public ControlOpening
{
    Q_OBJECT

public:
    explicit SelectAllField(QWidget* parent = nullptr);

    // A selection notification is passed on only when the selection's start or length differs
    // from the last one recorded.
    bool SmartSelChange = false;
    // Return (13) and line feed (10) are swallowed before KeyDown.
    bool BlockReturns = false;

    // The selection as the framework gives it: its start (the caret's place when nothing is
    // selected) and its length, in characters.
    int32_t SelStart() const;
    int32_t SelLength() const;

    // The clock of the click rule, in ticks; tests give their own.
    void SetClock(TickClock clock);

signals:
    void Open();
    // A press at x, y of the field; set handled to keep the framework from handling it.
    void MouseDown(int32_t x, int32_t y, bool& handled);
    void SelChange();
    void TextChange();
    // A key, as its text (ui/KeyText.h); set handled to swallow it.
    void KeyDown(const QString& key, bool& handled);
    void GotFocus();
    void LostFocus();

protected:
    // The handlers of the framework's notifications.
    void Event_TextChange();
    void Event_Open() override;
    // The click rule: true for a third quick click, which selects all and reaches no one else.
    bool Event_MouseDown(int32_t x, int32_t y);
    void Event_SelChange();
    bool Event_KeyDown(const QString& key);

    // The selection last recorded (while SmartSelChange is on).
    int32_t LastLen = 0;
    int32_t LastStart = 0;
    // The last counted click of the current quick sequence: its time in ticks (0 after a
    // select-all) and its number, 0 (no sequence), 1 or 2.
    int32_t LastClickTime = 0;
    int32_t LastClickNum = 0;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TickClock myClock;
    // The current press was taken here or by the owner: its drag and release are not the
    // framework's either.
    bool myPressTaken = false;
};
