// The name windows' prompts stand left of their fields at the design's widths, which hold the
// English prompts in a 13-pixel font. A desktop's larger font or a translation's longer prompt
// widens the prompts, and the fields start further right with their right edges kept; a longer
// Begin caption widens its button to the left, Cancel moving along.
#include "SignInTestSupport.h"
#include "signin/winRequestName.h"
#include "signin/winRequestNameLDAPList.h"
#include "signin/winRequestNameLDAPPrompt.h"
#include "signin/winRequestNameList.h"
#include "support/DesktopFonts.h"
#include "support/Named.h"
#include "ui/CPEditFieldBig.h"
#include "ui/CPPushButton.h"
#include "ui/CPStaticText.h"
#include "util/gui/GeneralWindows.h"

#include <QApplication>
#include <functional>
#include <optional>

namespace {

class PromptFitTest : public SignInWindowTest
{
protected:
    void SetUp() override
    {
        SignInWindowTest::SetUp();
        mySavedFont = QApplication::font();
    }
    void TearDown() override
    {
        SignInWindowTest::TearDown();
        QApplication::setFont(mySavedFont);
    }

private:
    QFont mySavedFont;
};

struct PromptRow
{
    const QLabel* prompt;
    const QWidget* field;
    // The field's right edge, and the prompt's width, in the design.
    int fieldRight;
    int promptWidth;
};

struct WindowCase
{
    const char* label;
    // Opens the window and gives its prompt rows.
    std::function<QList<PromptRow>()> open;
};

// Each prompt shows its whole text and ends before its field, which keeps its right edge; the
// prompts of one window stay as wide as each other.
void expectPromptsFit(const QList<PromptRow>& rows)
{
    for (const PromptRow& row : rows) {
        SCOPED_TRACE(row.prompt->objectName().toStdString());
        EXPECT_TRUE(ShowsWholeText(row.prompt)) << row.prompt->width();
        EXPECT_LT(row.prompt->x() + row.prompt->width(), row.field->x());
        EXPECT_EQ(row.field->x() + row.field->width(), row.fieldRight);
        EXPECT_EQ(row.prompt->width(), rows.first().prompt->width());
    }
}

TEST_F(PromptFitTest, PromptsShowTheirWholeTextsBesideTheirFields)
{
    const QList<WindowCase> windows {
        { "typed name",
            [] {
                winRequestName* w = new winRequestName;
                w->OpenWindow();
                return QList<PromptRow> {
                    { Named<CPStaticTextBig>(w, "lblName"), Named<CPEditFieldBig>(w, "fldName"), 306, 43 },
                    { Named<CPStaticTextBig>(w, "lblEmail"), Named<CPEditFieldBig>(w, "fldEmail"), 306, 43 }
                };
            } },
        { "class list",
            [] {
                winRequestNameList* w = new winRequestNameList;
                w->OpenWindow();
                return QList<PromptRow> { { Named<CPStaticTextBig>(w, "lblPassword"),
                    Named<CPEditFieldBig>(w, "fldPassword"), 281, 68 } };
            } },
        { "directory list",
            [] {
                winRequestNameLDAPList* w = new winRequestNameLDAPList;
                w->OpenWindow();
                return QList<PromptRow> { { Named<CPStaticTextBig>(w, "lblPassword"),
                    Named<CPEditFieldBig>(w, "fldPassword"), 320, 72 } };
            } },
        { "directory prompt",
            [] {
                winRequestNameLDAPPrompt* w = new winRequestNameLDAPPrompt;
                w->OpenWindow();
                return QList<PromptRow> { { Named<CPStaticTextBig>(w, "elaUsername"),
                                              Named<CPEditFieldBig>(w, "fldUsername"), 320, 80 },
                    { Named<CPStaticTextBig>(w, "elaPassword"), Named<CPEditFieldBig>(w, "fldPassword"), 320,
                        80 } };
            } },
    };
    for (const DesktopFont& desktop : DesktopFonts()) {
        SCOPED_TRACE(desktop.label);
        QApplication::setFont(desktop.font);
        for (const WindowCase& window : windows) {
            SCOPED_TRACE(window.label);
            const QList<PromptRow> rows = window.open();
            expectPromptsFit(rows);
            // The design's places stand where they hold the prompts.
            if (desktop.font.pixelSize() == 13) {
                for (const PromptRow& row : rows)
                    EXPECT_EQ(row.prompt->width(), row.promptWidth);
            }
            while (FrameworkWindow* open = FrameworkWindow::Window(0))
                if (!open->close())
                    delete open;
            FlushDeletes();
        }
    }
}

TEST_F(PromptFitTest, ATranslatedBeginCaptionWidensItsButtonAndCancelMovesAlong)
{
    const InstalledTranslation french(LanguageTexts(1,
        { { QStringLiteral("winRequestName.kChooseName_NamePrompt"), QStringLiteral("Nom :") },
            { QStringLiteral("winRequestName.kChooseName_EmailPrompt"), QStringLiteral("E-mail :") },
            { QStringLiteral("LangConstants.kChooseName_Begin"), QStringLiteral("&Commencer") },
            { QStringLiteral("LangConstants.kGeneral_Cancel"), QStringLiteral("Abandonner") } }));
    for (const DesktopFont& desktop : DesktopFonts()) {
        SCOPED_TRACE(desktop.label);
        QApplication::setFont(desktop.font);
        winRequestName* w = new winRequestName;
        w->OpenWindow();
        // Language 1 widens the window by 48 pixels; the fields follow its right edge.
        ASSERT_EQ(w->width(), 326 + 48);
        expectPromptsFit(
            { { Named<CPStaticTextBig>(w, "lblName"), Named<CPEditFieldBig>(w, "fldName"), 354, 43 },
                { Named<CPStaticTextBig>(w, "lblEmail"), Named<CPEditFieldBig>(w, "fldEmail"), 354, 43 } });
        CPPushButton* begin = Named<CPPushButton>(w, "btnBegin");
        CPPushButton* cancel = Named<CPPushButton>(w, "btnStop");
        // Each caption keeps the design's room beside it.
        EXPECT_GE(begin->width(), General::IdealWidth(begin, QString()));
        EXPECT_GE(cancel->width(), General::IdealWidth(cancel, QString()));
        EXPECT_EQ(begin->x() + begin->width(), 354);
        EXPECT_EQ(cancel->x() + cancel->width() + 12, begin->x());
        EXPECT_GE(cancel->x(), 0);
        w->close();
        FlushDeletes();
    }
}

} // namespace
