/*
 * Checks the menu bar that the quiz windows share: its menus, captions, shortcuts and names, and
 * how a chosen item finds its handler. A small translator stands in for another language while the
 * bar is first built, which shows the captions that are localized and those that stay fixed. Two
 * framework windows then register handlers under item names, and triggering the actions shows
 * which window's handler runs.
 */
#include "webquiz/InternetTestMenuBar.h"

#include "support/QtPrinters.h"
#include "ui/FrameworkWindow.h"
#include "webquiz/winTestInternet.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

// Texts of another language, by "Owner.kName".
class OtherLanguage : public QTranslator
{
public:
    QHash<QString, QString> texts;

    // A QTranslator with no file loaded reports itself empty, and Qt then treats its installation
    // as failed and announces no change of language.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        // The context and the source text are joined to make the key: "LangConstants" and
        // "kGeneral_Quiz" look up "LangConstants.kGeneral_Quiz". A missing key gives a null
        // string, which Qt takes as no translation, so it goes on to its other translators.
        return texts.value(QString::fromUtf8(context) + QLatin1Char('.') + QString::fromUtf8(sourceText));
    }
};

// One expected item of the Edit menu. The caption "-" stands for a separator, and an empty
// shortcut for none.
struct Row
{
    const char* name;
    const char* caption;
    const char* shortcut;
};

// The bar is built once per run, with the texts of the language installed then: this one test
// builds it in another language, and every later use in the run sees the same bar.
TEST(InternetTestMenuBarTest, OneSharedBarWithTheQuizMenuLocalizedAndTheEditMenuFixed)
{
    OtherLanguage french;
    french.texts.insert(QStringLiteral("LangConstants.kGeneral_Quiz"), QStringLiteral("Questionnaire"));
    french.texts.insert(
        QStringLiteral("PellidorMenuConstants.kMenus_TerminateQuiz"), QStringLiteral("Terminer"));
    QCoreApplication::installTranslator(&french);
    // The first call must fall between installing and removing the translator. The captions are
    // checked after its removal, so they must have been kept from the building.
    InternetTestMenuBar* bar = InternetTestMenuBar::Shared();
    QCoreApplication::removeTranslator(&french);

    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(InternetTestMenuBar::Shared(), bar);

    // The Quiz menu stands left of the Edit menu.
    const QList<QAction*> menus = bar->actions();
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus[0]->objectName(), QStringLiteral("kGeneral_QuizMenu"));
    EXPECT_EQ(menus[0]->text(), QStringLiteral("Questionnaire"));
    EXPECT_EQ(menus[1]->objectName(), QStringLiteral("EditMenu"));
    EXPECT_EQ(menus[1]->text(), QStringLiteral("&Edit"));

    const QList<QAction*> quizItems = menus[0]->menu()->actions();
    ASSERT_EQ(quizItems.size(), 1);
    EXPECT_EQ(quizItems[0]->objectName(), QStringLiteral("QuizTerminateQuiz"));
    EXPECT_EQ(quizItems[0]->text(), QStringLiteral("Terminer"));
    EXPECT_EQ(quizItems[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Period));

    const Row editRows[] = {
        { "EditUndo", "&Undo", "Ctrl+Z" },
        { "UntitledMenu1", "-", "" },
        { "EditCut", "Cu&t", "Ctrl+X" },
        { "EditCopy", "&Copy", "Ctrl+C" },
        { "EditPaste", "&Paste", "Ctrl+V" },
        { "EditClear", "&Delete", "" },
        { "UntitledMenu0", "-", "" },
        { "EditSelectAll", "Select &All", "Ctrl+A" },
    };
    const QList<QAction*> editItems = menus[1]->menu()->actions();
    // Stops the test on a different count, as the loop indexes the rows by the menu's own length.
    ASSERT_EQ(editItems.size(), static_cast<qsizetype>(std::size(editRows)));
    for (qsizetype i = 0; i < editItems.size(); ++i) {
        const Row& row = editRows[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(editItems[i]->objectName(), QLatin1String(row.name));
        EXPECT_EQ(editItems[i]->isSeparator(), QLatin1String(row.caption) == QLatin1String("-"));
        if (!editItems[i]->isSeparator()) {
            EXPECT_EQ(editItems[i]->text(), QLatin1String(row.caption));
        }
        EXPECT_EQ(editItems[i]->shortcut(), QKeySequence(QLatin1String(row.shortcut)));
        // Lookup by name reaches separators too, not just items that can be chosen.
        EXPECT_EQ(bar->Item(QLatin1String(row.name)), editItems[i]);
    }
    EXPECT_EQ(bar->Item(QStringLiteral("EditMenu")), menus[1]);
    EXPECT_EQ(bar->Item(QStringLiteral("FileQuit")), nullptr);

    // Choosing an item runs the handler of that name of the frontmost window that has one.
    FrameworkWindow back(FrameworkWindow::DocumentWindow, FrameworkWindow::DefaultPlacement);
    // Built last, so it counts as the frontmost window.
    FrameworkWindow front(FrameworkWindow::DocumentWindow, FrameworkWindow::DefaultPlacement);
    QStringList ran;
    back.AddMenuHandler(
        QStringLiteral("QuizTerminateQuiz"), [&] { ran << QStringLiteral("back terminate"); });
    back.AddMenuHandler(QStringLiteral("EditCopy"), [&] { ran << QStringLiteral("back copy"); });
    front.AddMenuHandler(QStringLiteral("EditCopy"), [&] { ran << QStringLiteral("front copy"); });
    // Only the back window handles this one, so the search has to pass over the front window.
    quizItems[0]->trigger();
    // Index 3 is EditCopy, which both windows handle: only the front one's handler may run, so the
    // list ends with two entries, not three.
    editItems[3]->trigger();
    editItems[0]->trigger(); // Undo: nobody's
    EXPECT_EQ(ran, QStringList({ QStringLiteral("back terminate"), QStringLiteral("front copy") }));
}

} // namespace
