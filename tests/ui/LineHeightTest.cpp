#include "ui/LineHeight.h"

#include "textfit/TextFit.h"
#include "ui/CPCheckBoxBig.h"
#include "ui/CPEditFieldBig.h"
#include "ui/CPPopupMenuSmall.h"
#include "ui/CPRadioButtonBig.h"
#include "ui/CPStaticText.h"
#include "util/General.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The controls keep the fonts they are given (the older systems' font rule is not applied as they
// open).
class LineHeightTest : public ::testing::Test
{
protected:
    void SetUp() override { General::IsMacOSX = true; }
    void TearDown() override { General::IsMacOSX = myWasMacOSX; }

private:
    bool myWasMacOSX = General::IsMacOSX;
};

QFont dejaVu(int pixels)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    return font;
}

struct ControlCase
{
    const char* label;
    std::function<QWidget*(QWidget* window)> make;
};

void setText(QWidget* control, const QString& text)
{
    if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* field = qobject_cast<QLineEdit*>(control))
        field->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* popup = qobject_cast<QComboBox*>(control))
        popup->addItem(text);
}

const ControlCase kControls[] = {
    { "label", [](QWidget* w) { return new CPStaticTextBig(w); } },
    { "small label", [](QWidget* w) { return new CPStaticTextSmall(w); } },
    { "field", [](QWidget* w) { return new CPEditFieldBig(w); } },
    { "check box", [](QWidget* w) { return new CPCheckBoxBig(w); } },
    { "radio button", [](QWidget* w) { return new CPRadioButtonBig(w); } },
    { "popup menu", [](QWidget* w) { return new CPPopupMenuSmall(w); } },
};

// A control placed at the design's height for a desktop font of 19 pixels (14 points) shows its
// line whole once shown, grown downward from its design place; at the design's 13 pixels it keeps
// the design's height; and a font made larger while it is shown grows it again.
TEST_F(LineHeightTest, ControlsGrowDownwardToALineOfTheirFontAndKeepTheDesignsHeightWhereItIsEnough)
{
    for (const ControlCase& c : kControls) {
        SCOPED_TRACE(c.label);
        for (const int pixels : { 13, 19 }) {
            SCOPED_TRACE(pixels);
            QWidget window;
            window.resize(400, 200);
            QWidget* control = c.make(&window);
            control->setObjectName(QStringLiteral("sample"));
            control->setFont(dejaVu(pixels));
            control->setGeometry(10, 30, 300, 20);
            setText(control, QStringLiteral("pygmy jog"));
            window.show();
            EXPECT_EQ(control->y(), 30);
            if (pixels == 13)
                EXPECT_EQ(control->height(), 20);
            else
                EXPECT_GT(control->height(), 20);
            EXPECT_EQ(control->height(), std::max(20, LineHeight::OneLineHeight(control)));
            for (const TextFit::ClippedText& text : TextFit::ClippedTexts(&window))
                ADD_FAILURE() << pixels << " px: " << text.Describe().toStdString();

            control->setFont(dejaVu(26));
            EXPECT_GE(control->height(), LineHeight::OneLineHeight(control));
            for (const TextFit::ClippedText& text : TextFit::ClippedTexts(&window))
                ADD_FAILURE() << "26 px: " << text.Describe().toStdString();
        }
    }
}

// While a window is being made, its controls' fonts change step by step: a control keeps the
// height the window gives it until it shows, so a window can still make a control lower.
TEST_F(LineHeightTest, AControlIsMeasuredAsItShowsNotWhileItsWindowIsMade)
{
    QWidget window;
    auto* label = new CPStaticTextSmall(&window);
    label->setFont(dejaVu(40));
    label->setGeometry(10, 10, 200, 12);
    label->setText(QStringLiteral("Version 3.0.0"));
    EXPECT_EQ(label->height(), 12);
    label->setFont(dejaVu(10));
    window.show();
    EXPECT_EQ(label->height(), std::max(12, LineHeight::OneLineHeight(label)));
    EXPECT_LT(label->height(), 20);
}

} // namespace
