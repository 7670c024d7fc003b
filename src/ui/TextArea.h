#pragma once

#include "ui/ControlOpening.h"

#include <QPlainTextEdit>
#include <cstdint>

// The framework's text area: several lines of plain text with a vertical scroll bar. Its text is
// never read as markup. Its font is fitted to the text set, typed, pasted or dropped before the text
// is laid out, and to what it holds after each change (ControlText::FitFontToText). Tab moves the focus on (a
// tab is never typed); the selection is shown only while the area is active. Keys and the mouse wheel pass
// through its owner's handlers first.
class TextArea : public QPlainTextEdit, public ControlOpening
{
    Q_OBJECT

public:
    explicit TextArea(QWidget* parent = nullptr);

    QString Text() const { return toPlainText(); }
    // In the area's font, fitted to the text first (ControlText::FitFontToText).
    void SetText(const QString& text);
    // Read-only areas keep their text, scroll bar and selection but take no typing.
    void SetReadOnly(bool readOnly) { setReadOnly(readOnly); }
    // The colour behind the text.
    void SetBackColor(const QColor& color);

signals:
    void Open();
    void GotFocus();
    void TextChange();
    // A key, as its text (ui/KeyText.h); set handled to swallow it.
    void KeyDown(const QString& key, bool& handled);
    // The wheel turned over the area at x, y by steps of deltaX, deltaY; set handled to keep the
    // area from scrolling.
    void MouseWheel(int32_t x, int32_t y, int32_t deltaX, int32_t deltaY, bool& handled);

protected:
    void Event_Open() override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Fits the font to the text held and incoming, before incoming is laid out.
    void FitFontToIncoming(const QString& incoming);
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
};
