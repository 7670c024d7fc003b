/*
 * Tests the sheet in which a student types a name and an optional e-mail address, from its layout
 * to what GetName hands back. Some tests open the window directly and look at its controls; the
 * others go through Ask, which queues an answer, enters the blocking GetName and lets the answer
 * run inside that modal loop. An answer that leads to Begin yields the name and overwrites the
 * e-mail, while a cancelled or closed window yields an empty name and leaves the caller's e-mail
 * alone. The windows are made with new and not deleted here by hand: closing them and flushing the
 * deferred deletes disposes of them, with the base fixture's TearDown catching those still open.
 */
#include "SignInTestSupport.h"
#include "quiz/Quiz.h"
#include "signin/winRequestName.h"
#include "students/studentRecord.h"
#include "support/Named.h"
#include "support/ScriptedReporter.h"
#include "ui/CPEditFieldBig.h"
#include "ui/CPPushButton.h"
#include "ui/CPStaticText.h"
#include "ui/ControlText.h"
#include "ui/ReadableColors.h"
#include "util/gui/GeneralWindows.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QTest>
#include <memory>

namespace {

// Adds a visible parent for the sheet and the helpers that drive it. The helpers find controls by
// object name, so renaming a control in the window breaks these tests.
class TypedNameWindowTest : public SignInWindowTest
{
protected:
    // The base runs first because it checks that no framework window is left over and sets the
    // screen area and platform flag the windows are laid out under.
    void SetUp() override
    {
        SignInWindowTest::SetUp();
        parent.setGeometry(100, 100, 322, 112);
        parent.show();
    }

    // Runs GetName with the answer given while the window is up; returns the name.
    QString Ask(std::function<void(winRequestName&)> answer, QString& email,
        const std::shared_ptr<Quiz>& quiz = nullptr)
    {
        winRequestName* window = new winRequestName;
        // Queued before GetName is entered, because GetName does not return until the window is
        // answered; the zero timer then fires inside its event loop. The answer has to end the
        // window, by Begin, Cancel or close, or GetName keeps running.
        WhileModal([answer] {
            winRequestName* open = FrontWindow<winRequestName>();
            ASSERT_NE(open, nullptr);
            open->activateWindow();
            // Not every platform reports the activation; the answer does not depend on it.
            static_cast<void>(QTest::qWaitForWindowActive(open));
            answer(*open);
        });
        const QString name = window->GetName(quiz, &parent, email);
        // Checked before the deferred deletes run, so closing alone must be enough to take the
        // window out of FrontWindow's reach.
        EXPECT_EQ(FrontWindow<winRequestName>(), nullptr) << "GetName closes the window";
        FlushDeletes();
        return name;
    }

    // Goes through the application's real clipboard and replaces its text. The text lands at the
    // caret, and the check that pastes into the middle of "AB" relies on setFocus leaving the
    // caret where it was.
    static void Paste(QLineEdit* field, const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        field->setFocus();
        field->paste();
    }

    // True only when text, slant and colour all fit the hint. The colour is compared with the
    // parent's palette, not the field's own, since the field's colour is the thing under test.
    static bool ShowsHint(const CPEditFieldBig* field)
    {
        // Paler than a typed text, and readable on the field.
        const QColor hint = ControlText::TextColor(field);
        const QColor base = field->palette().color(QPalette::Base);
        return field->text() == QStringLiteral("(optional)") && field->font().italic()
            && hint != field->parentWidget()->palette().color(QPalette::Text)
            && ReadableColors::Contrast(hint, base) >= ReadableColors::kLeastContrast;
    }

    // As a member it outlives TearDown, so leftover windows are closed before this widget is
    // destroyed and takes any children with it.
    QWidget parent;
};

TEST_F(TypedNameWindowTest, ANewWindowAtTheDesignSize)
{
    winRequestName* window = new winRequestName;
    window->OpenWindow();
    EXPECT_EQ(window->size(), QSize(326, 170));
    EXPECT_EQ(window->Frame(), FrameworkWindow::SheetWindow);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Enter Name"));
    const Placed controls[] = {
        { "StaticText1", QRect(20, 14, 286, 20) },
        { "StaticText2", QRect(20, 36, 286, 16) },
        { "lblName", QRect(20, 64, 43, 20) },
        { "fldName", QRect(68, 62, 238, 22) },
        { "lblEmail", QRect(20, 96, 43, 20) },
        { "fldEmail", QRect(68, 96, 238, 22) },
        { "btnBegin", QRect(226, 130, 80, 20) },
        { "btnStop", QRect(134, 130, 80, 20) },
    };
    // Geometries are relative to the window, so they hold wherever the sheet is placed on the
    // screen.
    for (const Placed& c : controls)
        EXPECT_EQ(window->findChild<QWidget*>(QString::fromLatin1(c.name))->geometry(), c.geometry) << c.name;
    EXPECT_EQ(Named<CPStaticTextBig>(window, "StaticText1")->text(), QStringLiteral("Welcome!"));
    EXPECT_TRUE(Named<CPStaticTextBig>(window, "StaticText1")->font().bold());
    EXPECT_EQ(Named<CPStaticTextSmall>(window, "StaticText2")->text(),
        QStringLiteral("Enter your name to begin your assessment."));
    EXPECT_EQ(Named<CPStaticTextBig>(window, "lblName")->text(), QStringLiteral("Name:"));
    EXPECT_EQ(Named<CPStaticTextBig>(window, "lblEmail")->text(), QStringLiteral("Email:"));
    EXPECT_TRUE(Named<CPEditFieldBig>(window, "fldName")->text().isEmpty());
    EXPECT_TRUE(ShowsHint(Named<CPEditFieldBig>(window, "fldEmail")));
    // Begin depends on the name alone: the name is empty here, and the hint in the e-mail field
    // does not count as input.
    EXPECT_FALSE(Named<CPPushButton>(window, "btnBegin")->isEnabled());
    EXPECT_TRUE(Named<CPPushButton>(window, "btnBegin")->IsDefaultButton());
    EXPECT_TRUE(Named<CPPushButton>(window, "btnStop")->IsCancelButton());
    EXPECT_EQ(Named<CPPushButton>(window, "btnStop")->text(), QStringLiteral("Cancel"));
    EXPECT_FALSE(window->WasCancel());
}

// Language 1 widens the window by 48, from 326 to 374, and both buttons move along: Begin from 226
// to 274, Cancel's right edge from 214 to 262. The gap of 12 between them stays. Language 3 keeps
// the width of language 0 but still fits Cancel to its caption.
TEST_F(TypedNameWindowTest, OtherLanguagesFitCancelAndLanguageOneWidensTheWindow)
{
    struct Case
    {
        int language;
        int windowWidth;
        int beginLeft;
        int cancelRight;
    };
    // A long Cancel caption, so that fitting shows.
    const QString cancel = QStringLiteral("Abbrechen und zurück");
    const Case cases[] = { { 0, 326, 226, 214 }, { 1, 374, 274, 262 }, { 3, 326, 226, 214 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // Installed before the window is made, so that the window finds the language number and
        // caption. It is removed at the end of each pass, after the window has been closed and
        // deleted.
        InstalledTranslation translation(
            LanguageTexts(c.language, { { QStringLiteral("LangConstants.kGeneral_Cancel"), cancel } }));
        winRequestName* window = new winRequestName;
        window->OpenWindow();
        EXPECT_EQ(window->width(), c.windowWidth);
        EXPECT_EQ(Named<CPPushButton>(window, "btnBegin")->geometry(), QRect(c.beginLeft, 130, 80, 20));
        // The right edge is x plus width because QRect::right() gives one less: 134 + 80 is 214,
        // where right() would say 213. Cancel grows to the left, so this edge is the fixed one.
        const QRect stop = Named<CPPushButton>(window, "btnStop")->geometry();
        EXPECT_EQ(stop.x() + stop.width(), c.cancelRight);
        // Language 0 keeps the design width of 80 even with the long caption.
        if (c.language == 0)
            EXPECT_EQ(stop.width(), 80);
        else
            EXPECT_EQ(stop.width(), General::IdealWidth(Named<CPPushButton>(window, "btnStop"), QString()));
        // Guards the check above: were the ideal width 80 or less, a fitted button could not be
        // told from an unfitted one.
        EXPECT_GT(General::IdealWidth(Named<CPPushButton>(window, "btnStop"), QString()), 80);
        // The locks stretch the texts and fields with the window; the prompts stay.
        EXPECT_EQ(
            Named<CPEditFieldBig>(window, "fldName")->geometry(), QRect(68, 62, c.windowWidth - 88, 22));
        // The text keeps a margin of 20 on both sides, giving 286 in a window of 326 and 334 in
        // one of 374. The name field above starts at 68 and keeps the same right margin, hence its
        // 88.
        EXPECT_EQ(Named<CPStaticTextSmall>(window, "StaticText2")->width(), c.windowWidth - 40);
        EXPECT_EQ(Named<CPStaticTextBig>(window, "lblEmail")->geometry(), QRect(20, 96, 43, 20));
        window->close();
        FlushDeletes();
    }
}

// Colons, semicolons, commas and control characters are dropped as they arrive, by key or by
// clipboard, and Begin follows what is left in the name field.
TEST_F(TypedNameWindowTest, SeparatorsNeverEnterTheFieldsTypedOrPasted)
{
    winRequestName* window = new winRequestName;
    window->show();
    CPEditFieldBig* name = Named<CPEditFieldBig>(window, "fldName");
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("A:n;n,"));
    EXPECT_EQ(name->text(), QStringLiteral("Ann"));

    name->clear();
    EXPECT_FALSE(Named<CPPushButton>(window, "btnBegin")->isEnabled());
    QTest::keyClick(name, Qt::Key_Space);
    EXPECT_TRUE(Named<CPPushButton>(window, "btnBegin")->isEnabled()) << "a blank counts as a name";
    QTest::keyClick(name, Qt::Key_Backspace);
    EXPECT_FALSE(Named<CPPushButton>(window, "btnBegin")->isEnabled());

    struct Case
    {
        QString pasted;
        QString kept;
    };
    // Only the unwanted characters go: the text around them closes up, and leading and trailing
    // blanks stay. The escape \x01 ends at the "n" because that is no hex digit; a letter from a
    // to f there would be read as part of the escape.
    const Case cases[] = {
        { QStringLiteral("Ann;Lee"), QStringLiteral("AnnLee") },
        { QStringLiteral("Ann\r\nLee"), QStringLiteral("AnnLee") },
        { QStringLiteral("A\tn\x01n"), QStringLiteral("Ann") },
        { QStringLiteral(":;,"), QString() },
        { QStringLiteral("  Ann  "), QStringLiteral("  Ann  ") },
    };
    for (const Case& c : cases) {
        name->clear();
        Paste(name, c.pasted);
        EXPECT_EQ(name->text(), c.kept) << c.pasted.toStdString();
        // For ":;," nothing is kept, so Begin must stay disabled although something was pasted.
        EXPECT_EQ(Named<CPPushButton>(window, "btnBegin")->isEnabled(), !c.kept.isEmpty())
            << c.pasted.toStdString();
    }
    // Pasting in the middle keeps the caret after what was pasted.
    name->setText(QStringLiteral("AB"));
    name->setCursorPosition(1);
    Paste(name, QStringLiteral("x;y"));
    EXPECT_EQ(name->text(), QStringLiteral("AxyB"));
    // The caret moves by the two characters kept, from 1 to 3, not by the three that were pasted.
    EXPECT_EQ(name->cursorPosition(), 3);

    CPEditFieldBig* email = Named<CPEditFieldBig>(window, "fldEmail");
    // The field has not had the focus yet and still holds the hint, which would otherwise mix with
    // the typed text.
    email->clear();
    QTest::keyClicks(email, QStringLiteral("a,b:c;@x"));
    EXPECT_EQ(email->text(), QStringLiteral("abc@x"));
    email->clear();
    Paste(email, QStringLiteral("ann,lee@school.test\n"));
    EXPECT_EQ(email->text(), QStringLiteral("annlee@school.test"));
}

TEST_F(TypedNameWindowTest, TheEmailHintComesAndGoesWithTheFocus)
{
    winRequestName* window = new winRequestName;
    window->show();
    window->activateWindow();
    // Required here, unlike in Ask: the hint reacts to focus changes, and Qt gives a widget the
    // keyboard focus only in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    Named<CPEditFieldBig>(window, "fldName")->setFocus();
    EXPECT_TRUE(ShowsHint(Named<CPEditFieldBig>(window, "fldEmail")));
    Named<CPEditFieldBig>(window, "fldEmail")->setFocus();
    EXPECT_TRUE(Named<CPEditFieldBig>(window, "fldEmail")->text().isEmpty());
    EXPECT_FALSE(Named<CPEditFieldBig>(window, "fldEmail")->font().italic());
    EXPECT_EQ(ControlText::TextColor(Named<CPEditFieldBig>(window, "fldEmail")),
        window->palette().color(QPalette::Text))
        << "the desktop's text colour, typed or not";
    Named<CPEditFieldBig>(window, "fldName")->setFocus();
    EXPECT_TRUE(ShowsHint(Named<CPEditFieldBig>(window, "fldEmail")));
    Named<CPEditFieldBig>(window, "fldEmail")->setFocus();
    QTest::keyClicks(Named<CPEditFieldBig>(window, "fldEmail"), QStringLiteral("ann@school.test"));
    Named<CPEditFieldBig>(window, "fldName")->setFocus();
    // A typed address survives losing the focus; the hint returns only to a field left empty.
    EXPECT_EQ(Named<CPEditFieldBig>(window, "fldEmail")->text(), QStringLiteral("ann@school.test"));
    EXPECT_FALSE(Named<CPEditFieldBig>(window, "fldEmail")->font().italic());
}

TEST_F(TypedNameWindowTest, GetNameReturnsTheCleanNameAndEmail)
{
    struct Case
    {
        const char* name;
        // Runs inside GetName's modal loop, with the window already open.
        std::function<void(winRequestName&)> answer;
        QString expectedName;
        QString expectedEmail;
    };
    const Case cases[] = {
        { "name and e-mail by Return",
            [](winRequestName& w) {
                QTest::keyClicks(Named<CPEditFieldBig>(&w, "fldName"), QStringLiteral("Ann Lee"));
                Named<CPEditFieldBig>(&w, "fldEmail")->setFocus();
                QTest::keyClicks(Named<CPEditFieldBig>(&w, "fldEmail"), QStringLiteral("ann@school.test"));
                QTest::keyClick(Named<CPEditFieldBig>(&w, "fldEmail"), Qt::Key_Return);
            },
            QStringLiteral("Ann Lee"), QStringLiteral("ann@school.test") },
        { "the hint left in the e-mail field",
            [](winRequestName& w) {
                Named<CPEditFieldBig>(&w, "fldName")->setText(QStringLiteral("Ann"));
                Named<CPPushButton>(&w, "btnBegin")->Push();
            },
            QStringLiteral("Ann"), QString() },
        { "the hint typed in other letters",
            [](winRequestName& w) {
                Named<CPEditFieldBig>(&w, "fldName")->setText(QStringLiteral("Ann"));
                // The hint is recognised regardless of case, so this text counts as no address and
                // GetName gives back an empty e-mail.
                Named<CPEditFieldBig>(&w, "fldEmail")->setText(QStringLiteral("(OPTIONAL)"));
                Named<CPPushButton>(&w, "btnBegin")->Push();
            },
            QStringLiteral("Ann"), QString() },
        { "blanks are kept",
            [](winRequestName& w) {
                Named<CPEditFieldBig>(&w, "fldName")->setText(QStringLiteral(" Ann "));
                Named<CPPushButton>(&w, "btnBegin")->Push();
            },
            QStringLiteral(" Ann "), QString() },
        { "separators set into the fields are stripped",
            [](winRequestName& w) {
                // setText puts the separators in without key or paste events, so this covers a
                // path the typing and pasting checks do not.
                Named<CPEditFieldBig>(&w, "fldName")->setText(QStringLiteral("Ann;Lee\n"));
                Named<CPEditFieldBig>(&w, "fldEmail")->setText(QStringLiteral("a,b@x"));
                Named<CPPushButton>(&w, "btnBegin")->Push();
            },
            QStringLiteral("AnnLee"), QStringLiteral("ab@x") },
        { "Return while Begin is disabled does nothing",
            [](winRequestName& w) {
                // The name is still empty, so Return must not end the modal run; the same key does
                // once "Bo" is typed.
                QTest::keyClick(Named<CPEditFieldBig>(&w, "fldName"), Qt::Key_Return);
                EXPECT_TRUE(w.isVisible());
                QTest::keyClicks(Named<CPEditFieldBig>(&w, "fldName"), QStringLiteral("Bo"));
                QTest::keyClick(Named<CPEditFieldBig>(&w, "fldName"), Qt::Key_Return);
            },
            QStringLiteral("Bo"), QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts non-empty so that an expected empty e-mail proves GetName overwrote it.
        QString email = QStringLiteral("given");
        EXPECT_EQ(Ask(c.answer, email), c.expectedName);
        EXPECT_EQ(email, c.expectedEmail);
    }
}

TEST_F(TypedNameWindowTest, CancelReturnsNothingAndLeavesTheEmail)
{
    for (const bool byKey : { false, true }) {
        QString email = QStringLiteral("kept@school.test");
        const QString name = Ask(
            [byKey](winRequestName& w) {
                Named<CPEditFieldBig>(&w, "fldName")->setText(QStringLiteral("Ann"));
                // Differs from the caller's address, so a cancel that wrote the field back would
                // show.
                Named<CPEditFieldBig>(&w, "fldEmail")->setText(QStringLiteral("other@school.test"));
                if (byKey)
                    QTest::keyClick(Named<CPEditFieldBig>(&w, "fldName"), Qt::Key_Escape);
                else
                    Named<CPPushButton>(&w, "btnStop")->Push();
            },
            email);
        EXPECT_TRUE(name.isEmpty());
        EXPECT_EQ(email, QStringLiteral("kept@school.test"));
    }
}

// Names are compared without regard to case: "Ann Lee" meets the listed "ann lee" and is refused.
// "bo" meets "Bo" too, but that entry has status -1 and does not block the name.
TEST_F(TypedNameWindowTest, ANameTheQuizListsIsRefused)
{
    ScriptedReporter reporter;
    auto quiz = std::make_shared<Quiz>();
    quiz->AddStudent()->Name = QStringLiteral("ann lee");
    auto stopped = quiz->AddStudent();
    stopped->Name = QStringLiteral("Bo");
    stopped->CurrentStatus = -1;

    QString email;
    const QString name = Ask(
        [&](winRequestName& w) {
            Named<CPEditFieldBig>(&w, "fldEmail")->setText(QStringLiteral("ann@school.test"));
            Named<CPEditFieldBig>(&w, "fldName")->setText(QStringLiteral("Ann Lee"));
            Named<CPPushButton>(&w, "btnBegin")->Push();
            EXPECT_TRUE(w.isVisible()) << "the window stays up";
            // Has to stop the answer on failure, since the checks below index the first call.
            ASSERT_EQ(reporter.calls.size(), 1);
            EXPECT_EQ(reporter.calls[0].message, QStringLiteral("\"Ann Lee\" Already Took the Assessment"));
            EXPECT_EQ(reporter.calls[0].explanation,
                QStringLiteral("A student with that name has already taken the assessment. Try again with a "
                               "different name."));
            EXPECT_EQ(reporter.calls[0].window, nullptr);
            // After a refusal the name is emptied and focused for another try, which disables
            // Begin again, while the e-mail stays as typed.
            EXPECT_TRUE(Named<CPEditFieldBig>(&w, "fldName")->text().isEmpty());
            EXPECT_TRUE(Named<CPEditFieldBig>(&w, "fldName")->hasFocus());
            EXPECT_FALSE(Named<CPPushButton>(&w, "btnBegin")->isEnabled());
            EXPECT_EQ(Named<CPEditFieldBig>(&w, "fldEmail")->text(), QStringLiteral("ann@school.test"));
            // A name the quiz lists only as stopped is taken.
            Named<CPEditFieldBig>(&w, "fldName")->setText(QStringLiteral("bo"));
            Named<CPPushButton>(&w, "btnBegin")->Push();
        },
        email, quiz);
    EXPECT_EQ(name, QStringLiteral("bo"));
    EXPECT_EQ(email, QStringLiteral("ann@school.test"));
    // Still one report after the window has closed, so "bo" went through without a message.
    EXPECT_EQ(reporter.calls.size(), 1);
}

// Closing without a button counts as no answer even though a valid name was typed: the name comes
// back empty and the e-mail is untouched, as with Cancel.
TEST_F(TypedNameWindowTest, AWindowClosedByTheProgramAnswersNothing)
{
    QString email = QStringLiteral("kept");
    const QString name = Ask(
        [](winRequestName& w) {
            Named<CPEditFieldBig>(&w, "fldName")->setText(QStringLiteral("Ann"));
            w.close();
        },
        email);
    EXPECT_TRUE(name.isEmpty());
    EXPECT_EQ(email, QStringLiteral("kept"));
}

} // namespace
