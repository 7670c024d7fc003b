// A control whose text holds a character no installed font has shows every other character in the
// font that has it: a label, a field and a text area holding Latin, Thai, Chinese and an unassigned
// character draw the Thai and the Chinese with their fonts' glyphs and only the unassigned one as a
// box, whether the text is set or typed; typing such a character into a text area that holds Thai
// leaves the Thai drawn.
#include "ui/CPEditFieldBig.h"
#include "ui/CPStaticText.h"
#include "ui/LabelFit.h"
#include "ui/TextArea.h"
#include "util/General.h"

#include <QFont>
#include <QFontInfo>
#include <QGlyphRun>
#include <QImage>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString kLatinWord = QStringLiteral("Paris ");
const QString kThaiWord = QString::fromUtf8("\xe0\xb9\x84\xe0\xb8\x97\xe0\xb8\xa2"); // "Thai", in Thai
const QString kChineseWord = QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac"); // "Japan"
const char32_t kNoFontCharacter = 0x7E70E;
const QString kNoFontHas = QString::fromUcs4(&kNoFontCharacter, 1);

// The Latin, Thai and Chinese pieces of the text, where they stand in it, and the unassigned
// character after them.
const QString kMixed
    = kLatinWord + kThaiWord + QStringLiteral(" ") + kChineseWord + QStringLiteral(" ") + kNoFontHas;

class MixedScriptControlsInAnyFontSet : public ::testing::Test
{
protected:
    // The controls keep the font they are given (the older systems' font rule is not applied as
    // they open).
    void SetUp() override { General::IsMacOSX = true; }
    void TearDown() override { General::IsMacOSX = myWasMacOSX; }

private:
    bool myWasMacOSX = General::IsMacOSX;
};

// Types text into control a character at a time, as a keyboard of its script does.
void typeEachInto(QWidget* control, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, control, Qt::Key_unknown, text.mid(i, length), Qt::NoModifier);
        i += length - 1;
    }
}

// The fonts that draw the characters of text from start on, for length, laid out in the font as
// the control lays its text out, with the glyphs they draw them with.
QList<QGlyphRun> glyphsOf(const QFont& font, const QString& text, qsizetype start, qsizetype length)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    return layout.glyphRuns(int(start), int(length));
}

// Whether the piece of text is drawn with glyphs for its characters (each font drawing part of it
// has them), by a font other than the control's own, or not.
void expectDrawnWithGlyphs(const QFont& font, const QString& text, const QString& piece, const char* where)
{
    const qsizetype start = text.indexOf(piece);
    ASSERT_GE(start, 0);
    const QList<QGlyphRun> runs = glyphsOf(font, text, start, piece.size());
    ASSERT_FALSE(runs.isEmpty()) << where;
    const QString own = QFontInfo(font).family();
    for (const QGlyphRun& run : runs) {
        const QRawFont drawing = run.rawFont();
        EXPECT_NE(drawing.familyName(), own) << where << ": " << piece.toStdString();
        for (const QChar character : piece)
            EXPECT_TRUE(drawing.supportsCharacter(character))
                << where << ": " << piece.toStdString() << " by " << drawing.familyName().toStdString();
        for (const quint32 glyph : run.glyphIndexes())
            EXPECT_NE(glyph, 0U) << where << ": " << piece.toStdString();
    }
}

// The whole text as the control's font draws it: the Thai and the Chinese with their fonts'
// glyphs, the Latin in the control's own font, and the unassigned character as a box drawn by a
// font that has it for that (never the empty glyph of a font that does not).
void expectMixedTextDrawn(const QFont& font, const QString& text, const char* where)
{
    expectDrawnWithGlyphs(font, text, kThaiWord, where);
    expectDrawnWithGlyphs(font, text, kChineseWord, where);
    const QList<QGlyphRun> latin = glyphsOf(font, text, text.indexOf(kLatinWord), kLatinWord.size() - 1);
    ASSERT_EQ(latin.size(), 1) << where;
    EXPECT_EQ(latin.first().rawFont().familyName(), QFontInfo(font).family()) << where;
    const QList<QGlyphRun> box = glyphsOf(font, text, text.indexOf(kNoFontHas), kNoFontHas.size());
    ASSERT_EQ(box.size(), 1) << where;
    EXPECT_TRUE(box.first().rawFont().supportsCharacter(uint(kNoFontCharacter))) << where;
}

// The control as its window paints it, and as it would paint with its own font alone, every
// character in it (where that font has no glyph, an empty box).
std::pair<QImage, QImage> paintedAndInOwnFontAlone(QWidget* control)
{
    const QImage painted = control->grab().toImage();
    const QFont shown = control->font();
    QFont alone = shown;
    alone.setStyleStrategy(QFont::NoFontMerging);
    control->setFont(alone);
    const QImage inOwnFont = control->grab().toImage();
    control->setFont(shown);
    return { painted, inOwnFont };
}

struct MixedControl
{
    const char* name;
    // Makes the control in window and gives it text.
    std::function<QWidget*(QWidget& window, const QString& text)> show;
};

QFont controlFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(18);
    return font;
}

template <typename Control> Control* made(QWidget& window, QRect where)
{
    auto* control = new Control(&window);
    control->setFont(controlFont());
    control->setGeometry(where);
    return control;
}

const MixedControl kMixedControls[] = {
    { "a label",
        [](QWidget& window, const QString& text) -> QWidget* {
            auto* label = made<CPStaticTextBig>(window, { 10, 10, 360, 30 });
            label->setText(text);
            LabelFit::WrapAndGrow(label);
            return label;
        } },
    { "a field given the text",
        [](QWidget& window, const QString& text) -> QWidget* {
            auto* field = made<CPEditFieldBig>(window, { 10, 60, 360, 34 });
            field->setText(text);
            return field;
        } },
    { "a field typed into",
        [](QWidget& window, const QString& text) -> QWidget* {
            auto* field = made<CPEditFieldBig>(window, { 10, 60, 360, 34 });
            typeEachInto(field, text);
            EXPECT_EQ(field->text(), text);
            return field;
        } },
    { "a text area given the text",
        [](QWidget& window, const QString& text) -> QWidget* {
            auto* area = made<TextArea>(window, { 10, 110, 360, 80 });
            area->SetText(text);
            return area;
        } },
    { "a text area typed into",
        [](QWidget& window, const QString& text) -> QWidget* {
            auto* area = made<TextArea>(window, { 10, 110, 360, 80 });
            typeEachInto(area, text);
            EXPECT_EQ(area->Text(), text);
            return area;
        } },
};

TEST_F(MixedScriptControlsInAnyFontSet, EveryCharacterAFontHasIsDrawnInItBesideOneNoFontHas)
{
    for (const MixedControl& each : kMixedControls) {
        QWidget window;
        window.resize(400, 220);
        QWidget* control = each.show(window, kMixed);
        expectMixedTextDrawn(control->font(), kMixed, each.name);
        const auto [painted, inOwnFont] = paintedAndInOwnFontAlone(control);
        EXPECT_NE(painted, inOwnFont) << each.name << ": painted as in its own font alone, in boxes";
    }
}

TEST_F(MixedScriptControlsInAnyFontSet, TypingACharacterNoFontHasLeavesTheThaiDrawn)
{
    QWidget window;
    window.resize(400, 220);
    auto* area = made<TextArea>(window, { 10, 10, 360, 80 });
    area->SetText(kThaiWord + QStringLiteral(" "));
    area->moveCursor(QTextCursor::End);
    expectDrawnWithGlyphs(area->font(), area->Text(), kThaiWord, "before");
    typeEachInto(area, kNoFontHas);
    ASSERT_EQ(area->Text(), kThaiWord + QStringLiteral(" ") + kNoFontHas);
    area->grab();
    expectDrawnWithGlyphs(area->font(), area->Text(), kThaiWord, "after the character no font has");
    const auto [painted, inOwnFont] = paintedAndInOwnFontAlone(area);
    EXPECT_NE(painted, inOwnFont);
}

} // namespace
