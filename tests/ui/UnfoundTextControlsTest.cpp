// A control that shows a text with characters Qt finds no font for (Thaana, which Debian's Noto
// fonts do not name for shaping; an unassigned character), given it or typed into it, makes Qt
// search the installed fonts for none of them, in the font it has and in a font it is given
// later, and shows every other character of the text in the font that has it: Latin, Thai and
// Chinese beside a character no font has are drawn with their fonts' glyphs, and only that
// character as a box (the program's font for such characters, TextFonts). A text of a script the
// fonts have (Devanagari) is shown with Qt's font merging, as before.
#include "fonts/TextFonts.h"
#include "support/FontSearches.h"
#include "ui/CPEditFieldBig.h"
#include "ui/CPListboxSmall.h"
#include "ui/CPStaticText.h"
#include "ui/ControlText.h"
#include "ui/LabelFit.h"
#include "ui/TextArea.h"
#include "util/General.h"

#include <QFont>
#include <QFontMetrics>
#include <QTest>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString kThaana = QString::fromUtf8("\xde\x8b\xde\xa8\xde\x88\xde\xac\xde\x80\xde\xa8");
const QString kDevanagari = QString::fromUtf8("\xe0\xa4\xb9\xe0\xa4\xbf\xe0\xa4\x82\xe0\xa4\xa6\xe0\xa5\x80");
const char32_t kUnassigned = 0x7E70E;
const char32_t kDevanagariLetter = 0x0939;

// The controls keep the fonts they are given (the older systems' font rule is not applied as they
// open).
class UnfoundTextControlsTest : public ::testing::Test
{
protected:
    void SetUp() override { General::IsMacOSX = true; }
    void TearDown() override { General::IsMacOSX = myWasMacOSX; }

    // A font no other test asks for: each is new to Qt's font cache.
    static QFont FreshFont()
    {
        static int made = 0;
        QFont font(QStringLiteral("Absent Control Family %1").arg(++made));
        font.setPixelSize(37 + made % 23);
        return font;
    }

private:
    bool myWasMacOSX = General::IsMacOSX;
};

// Types text into control a character at a time, as a keyboard of its script does.
void typeInto(QWidget* control, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, control, Qt::Key_unknown, text.mid(i, length), Qt::NoModifier);
        i += length - 1;
    }
}

struct ShownText
{
    const char* control;
    // Makes the control in window, in font.
    std::function<QWidget*(QWidget& window, const QFont& font)> make;
    // Shows text in it, measured and painted as its window shows it.
    std::function<void(QWidget* control, const QString& text)> show;
    // Whether the control's own font shows its text (a list's rows are each shown in their own).
    bool fontIsTheText;
};

// What a window does to a control afterwards: its text italic (as a matching entry's is while its
// letter is chosen), bold and larger, measured and painted again.
void restyleShown(QWidget* control)
{
    QFont italic = control->font();
    italic.setItalic(true);
    control->setFont(italic);
    control->window()->grab();
    ControlText::SetBold(control, true);
    ControlText::SetTextSize(control, ControlText::TextSize(control) + 3);
    if (auto* label = qobject_cast<QLabel*>(control))
        LabelFit::WrapAndGrow(label);
    control->window()->grab();
}

// Makes a control of the kind at where in the window, in the font.
template <typename Control> std::function<QWidget*(QWidget& window, const QFont& font)> makeAt(QRect where)
{
    return [where](QWidget& window, const QFont& font) -> QWidget* {
        auto* control = new Control(&window);
        control->setFont(font);
        control->setGeometry(where);
        return control;
    };
}

const ShownText kShowingControls[] = {
    { "a label wrapped to its text", makeAt<CPStaticTextBig>({ 10, 10, 120, 20 }),
        [](QWidget* control, const QString& text) {
            auto* label = static_cast<QLabel*>(control);
            label->setText(text);
            LabelFit::WrapAndGrow(label);
            label->window()->grab();
        },
        true },
    { "a text area", makeAt<TextArea>({ 10, 40, 200, 80 }),
        [](QWidget* control, const QString& text) {
            static_cast<TextArea*>(control)->SetText(text);
            control->window()->grab();
        },
        true },
    { "a list's row",
        [](QWidget& window, const QFont& font) -> QWidget* {
            auto* list = new CPListboxSmall(&window);
            list->setFont(font);
            list->setGeometry(10, 130, 200, 120);
            list->AddRow(QStringLiteral("plain"));
            return list;
        },
        [](QWidget* control, const QString& text) {
            static_cast<CPListboxSmall*>(control)->AddRow(text);
            control->window()->grab();
        },
        false },
    { "a field typed into", makeAt<CPEditFieldBig>({ 10, 260, 200, 30 }),
        [](QWidget* control, const QString& text) {
            auto* field = static_cast<CPEditFieldBig*>(control);
            field->clear();
            typeInto(field, text);
            EXPECT_EQ(field->text(), text);
            field->window()->grab();
        },
        true },
    { "a text area typed into", makeAt<TextArea>({ 10, 40, 200, 80 }),
        [](QWidget* control, const QString& text) {
            auto* area = static_cast<TextArea*>(control);
            area->clear();
            typeInto(area, text);
            EXPECT_EQ(area->Text(), text);
            area->window()->grab();
        },
        true },
};

TEST_F(UnfoundTextControlsTest, TextsQtFindsNoFontForAreShownWithoutASearchOthersMerged)
{
    const QString texts[] = {
        QStringLiteral("Dhivehi ") + kThaana + QStringLiteral(" text"),
        kThaana + QStringLiteral(" ") + kDevanagari,
        QStringLiteral("a") + QString::fromUcs4(&kUnassigned, 1) + QStringLiteral("b"),
    };
    for (const ShownText& each : kShowingControls) {
        for (const QString& text : texts) {
            QWidget window;
            window.resize(300, 300);
            LogCapture log;
            QWidget* control = each.make(window, FreshFont());
            each.show(control, text);
            restyleShown(control);
            // Qt tries no installed font for a script but the one the control's font stands for,
            // before the program's font for what no font has.
            for (const QString& family : FamiliesTriedForAScript(log)) {
                EXPECT_TRUE(family == QStringLiteral("DejaVu Sans") || family == TextFonts::UnfoundFamily())
                    << each.control << ": " << text.toStdString() << ": " << family.toStdString();
            }
            if (!each.fontIsTheText)
                continue;
            // Then a text the fonts have, in the same control: shown with merging, in the fonts
            // that have its characters.
            each.show(control, QStringLiteral("Hindi ") + kDevanagari);
            EXPECT_TRUE(QFontMetrics(control->font()).inFontUcs4(kDevanagariLetter)) << each.control;
        }
    }
}

} // namespace
