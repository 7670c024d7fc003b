/*
 * Drives the three modal windows that ask for a name, a class list, a directory list and a
 * directory prompt, and checks what they answer. GetName and ShowFor block until the window ends,
 * so a test first queues its steps with Answer and then makes the blocking call; the steps run
 * inside it and have to end the window. The class list answers with one string, the name and
 * password joined by a semicolon, while the directory windows fill two strings of the caller and
 * return whether the user confirmed. Pending deletions are flushed between windows so that one is
 * gone before the next opens.
 */
#include "SignInTestSupport.h"
#include "session/LoginInformation.h"
#include "signin/winRequestNameLDAPList.h"
#include "signin/winRequestNameLDAPPrompt.h"
#include "signin/winRequestNameList.h"
#include "support/Named.h"
#include "ui/CPEditFieldBig.h"
#include "ui/CPListbox.h"
#include "ui/CPPushButton.h"
#include "ui/CPStaticText.h"
#include "util/LangConstants.h"
#include "util/gui/GeneralWindows.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QTest>

namespace {

class PasswordWindowsTest : public SignInWindowTest
{
protected:
    void SetUp() override
    {
        SignInWindowTest::SetUp();
        parent.setGeometry(100, 100, 322, 112);
        // The windows under test open as sheets of this parent, so it is on screen before any of
        // them.
        parent.show();
    }

    // Runs action from the event loop once the window of the class is up and active.
    template <typename Window> static void Answer(std::function<void(Window&)> action)
    {
        // The action is copied into the lambda, because Answer returns before the event loop gets
        // to run it.
        WhileModal([action] {
            Window* open = FrontWindow<Window>();
            ASSERT_NE(open, nullptr);
            ASSERT_TRUE(open->isVisible());
            open->activateWindow();
            // Not every platform reports the activation; the answer does not depend on it.
            static_cast<void>(QTest::qWaitForWindowActive(open));
            action(*open);
        });
    }

    // Chooses a row of the list with the pointer: pressed and released on it.
    static void ClickRow(CPListbox* list, int row)
    {
        // visualRect is in the viewport's coordinates, so the click has to go to the viewport and
        // not to the list itself.
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }

    static void Paste(QLineEdit* field, const QString& text)
    {
        // Goes through the clipboard and the field's own paste, so that whatever the field does to
        // pasted text is part of the test; setText would skip that path.
        QGuiApplication::clipboard()->setText(text);
        field->setFocus();
        field->paste();
    }

    // A password field: masked, no input-method suggestions.
    static void ExpectPasswordField(const QLineEdit* field)
    {
        EXPECT_EQ(field->echoMode(), QLineEdit::Password);
        // The hints are flags, so each is tested alone and a field may carry others as well.
        EXPECT_TRUE(field->inputMethodHints() & Qt::ImhHiddenText);
        EXPECT_TRUE(field->inputMethodHints() & Qt::ImhSensitiveData);
        EXPECT_TRUE(field->inputMethodHints() & Qt::ImhNoPredictiveText);
    }

    static LoginInformation ClassList()
    {
        LoginInformation info;
        info.NameMode = 2;
        // The two lists run in parallel by row: Ann (0) and Cy (2) need a password, Bo (1) does
        // not. The tests below rely on these row numbers.
        info.ListOfStudentNames = { QStringLiteral("Ann"), QStringLiteral("Bo"), QStringLiteral("Cy") };
        info.ListHasPassword = { true, false, true };
        return info;
    }

    static LoginInformation Directory(bool requiresPassword)
    {
        LoginInformation info;
        info.NameMode = 4;
        info.LDAPRequiresAuthentication = requiresPassword;
        // Two rows show the same name on purpose. Only the entry at the same row of ListOfLdapDns
        // tells them apart, so both lists must keep the same order and length.
        info.ListOfStudentNames
            = { QStringLiteral("Ann Lee"), QStringLiteral("Ann Lee"), QStringLiteral("Bo") };
        info.ListOfLdapDns = { QStringLiteral("uid=alee,ou=7"), QStringLiteral("uid=alee2,ou=8"),
            QStringLiteral("uid=bo,ou=7") };
        return info;
    }

    QWidget parent;
};

// ---- Class list ------------------------------------------------------------------------------

TEST_F(PasswordWindowsTest, ClassListLaysOutAtTheDesignSize)
{
    struct Case
    {
        int language;
        int height;
    };
    const QString cancel = QStringLiteral("Abbrechen und zurück");
    for (const Case& c : { Case { 0, 306 }, Case { 1, 322 }, Case { 3, 306 } }) {
        SCOPED_TRACE(c.language);
        // Installed before the window is made, so that its controls are built with these texts,
        // and kept alive until the end of the pass.
        InstalledTranslation translation(
            LanguageTexts(c.language, { { QStringLiteral("LangConstants.kGeneral_Cancel"), cancel } }));
        winRequestNameList* window = new winRequestNameList;
        // Opened without GetName, so there is no modal loop and the controls can be checked
        // directly from the test body.
        window->OpenWindow();
        EXPECT_EQ(window->size(), QSize(300, c.height));
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Choose Name"));
        // These controls stand at the same place in each language tried, even where the window is
        // taller.
        const Placed controls[] = {
            { "lblWelcome", QRect(20, 14, 98, 20) },
            { "elaChooseName", QRect(20, 40, 259, 16) },
            { "lblPassword", QRect(19, 232, 68, 20) },
            { "fldPassword", QRect(90, 232, 191, 22) },
            { "btnBegin", QRect(200, 266, 80, 20) },
        };
        for (const Placed& p : controls)
            EXPECT_EQ(window->findChild<QWidget*>(QString::fromLatin1(p.name))->geometry(), p.geometry)
                << p.name;
        // The list takes up the extra height: in language 1 the window is 322 high, 16 more than
        // 306, and the list grows from 194 to 210.
        EXPECT_EQ(Named<CPListbox>(window, "lstName")->geometry(), QRect(20, 60, 260, 194 + c.height - 306));
        const QRect cancelButton = Named<CPPushButton>(window, "btnCancel")->geometry();
        // The edge at 188 leaves a gap of 12 before btnBegin at 200. A longer label therefore
        // widens the button to the left, and at the plain width of 80 it starts at 108.
        EXPECT_EQ(cancelButton.x() + cancelButton.width(), 188) << "Cancel keeps its right edge";
        EXPECT_EQ(cancelButton.width(),
            c.language == 0 ? 80 : General::IdealWidth(Named<CPPushButton>(window, "btnCancel"), QString()));
        // Hidden until a name that needs a password is chosen. A hidden control keeps its
        // geometry, which is why its place could be checked above.
        EXPECT_TRUE(Named<CPStaticTextBig>(window, "lblPassword")->isHidden());
        EXPECT_TRUE(Named<CPEditFieldBig>(window, "fldPassword")->isHidden());
        EXPECT_EQ(Named<CPListbox>(window, "lstName")->ColumnCount(), 5);
        // Only the first column is visible. The other four have no width and carry data for the
        // row, such as the password mark in column 4.
        EXPECT_EQ(Named<CPListbox>(window, "lstName")->ColumnWidths(), QStringLiteral("100%,0,0,0,0"));
        EXPECT_TRUE(Named<CPPushButton>(window, "btnBegin")->IsDefaultButton());
        EXPECT_TRUE(Named<CPPushButton>(window, "btnCancel")->IsCancelButton());
        ExpectPasswordField(Named<CPEditFieldBig>(window, "fldPassword"));
        window->close();
        FlushDeletes();
    }
}

TEST_F(PasswordWindowsTest, ClassListShowsThePasswordRowForTheNamesThatNeedOne)
{
    winRequestNameList* window = new winRequestNameList;
    Answer<winRequestNameList>([](winRequestNameList& w) {
        CPListbox* list = Named<CPListbox>(&w, "lstName");
        ASSERT_EQ(list->ListCount(), 3);
        EXPECT_EQ(list->ListIndex(), -1) << "no row is selected when the sheet is shown";
        // Column 4 holds "1" for a name that needs a password and is empty otherwise.
        EXPECT_EQ(list->Cell(0, 4), QStringLiteral("1"));
        EXPECT_EQ(list->Cell(1, 4), QString());
        EXPECT_EQ(list->height(), 194);

        ClickRow(list, 0);
        EXPECT_EQ(list->ListIndex(), 0);
        // The list gives up 34 pixels for the password row. It starts at 60, so at 194 high it
        // ends at 254 and would cover the field at 232; at 160 it ends at 220.
        EXPECT_EQ(list->height(), 160);
        EXPECT_FALSE(Named<CPEditFieldBig>(&w, "fldPassword")->isHidden());
        EXPECT_FALSE(Named<CPStaticTextBig>(&w, "lblPassword")->isHidden());
        // A click on a name that needs a password takes the keyboard to the field, so the typing
        // below needs no further step.
        EXPECT_TRUE(Named<CPEditFieldBig>(&w, "fldPassword")->hasFocus());
        QTest::keyClicks(Named<CPEditFieldBig>(&w, "fldPassword"), QStringLiteral("secret"));

        // Another name that needs one keeps the text, selected.
        list->SetListIndex(2);
        EXPECT_EQ(list->height(), 160);
        EXPECT_EQ(Named<CPEditFieldBig>(&w, "fldPassword")->text(), QStringLiteral("secret"));
        EXPECT_EQ(Named<CPEditFieldBig>(&w, "fldPassword")->selectionLength(), 6);

        // A name without one hides the row; the hidden text stays until a password name returns.
        list->SetListIndex(1);
        EXPECT_EQ(list->height(), 194);
        EXPECT_TRUE(Named<CPEditFieldBig>(&w, "fldPassword")->isHidden());
        EXPECT_EQ(Named<CPEditFieldBig>(&w, "fldPassword")->text(), QStringLiteral("secret"));
        // Bringing the row back after it was hidden empties the field, so the text typed before Bo
        // was chosen is not taken over. Going straight from Ann to Cy above kept it.
        list->SetListIndex(0);
        EXPECT_TRUE(Named<CPEditFieldBig>(&w, "fldPassword")->text().isEmpty());
        QTest::keyClicks(Named<CPEditFieldBig>(&w, "fldPassword"), QStringLiteral("pa;ss word"));
        QTest::keyClick(Named<CPEditFieldBig>(&w, "fldPassword"), Qt::Key_Return);
    });
    // The password is not escaped. It may hold semicolons itself, so only the first one in
    // "Ann;pa;ss word" divides the name from the password.
    EXPECT_EQ(window->GetName(ClassList(), &parent), QStringLiteral("Ann;pa;ss word"));
}

TEST_F(PasswordWindowsTest, ClassListAnswers)
{
    // The answer function drives the open window to its end; expected is what GetName then
    // returns: a name, a name and password joined by a semicolon, or nothing.
    struct Case
    {
        const char* name;
        std::function<void(winRequestNameList&)> answer;
        QString expected;
    };
    const Case cases[] = {
        { "a name without a password",
            [](winRequestNameList& w) {
                Named<CPListbox>(&w, "lstName")->SetListIndex(1);
                Named<CPPushButton>(&w, "btnBegin")->Push();
            },
            QStringLiteral("Bo") },
        { "a name whose password was typed, then a name without one",
            [](winRequestNameList& w) {
                Named<CPListbox>(&w, "lstName")->SetListIndex(0);
                Named<CPEditFieldBig>(&w, "fldPassword")->setText(QStringLiteral("secret"));
                // The typed text is still in the hidden field at this point, so the answer has to
                // depend on the chosen row and not on whether the field is empty.
                Named<CPListbox>(&w, "lstName")->SetListIndex(1);
                Named<CPPushButton>(&w, "btnBegin")->Push();
            },
            QStringLiteral("Bo") },
        { "a password name with the field left empty",
            [](winRequestNameList& w) {
                // An empty password adds no semicolon: the answer is "Ann", in the same form as
                // for a name that needs none.
                Named<CPListbox>(&w, "lstName")->SetListIndex(0);
                Named<CPPushButton>(&w, "btnBegin")->Push();
            },
            QStringLiteral("Ann") },
        { "a double-click while the password row is hidden",
            [](winRequestNameList& w) {
                Named<CPListbox>(&w, "lstName")->SetListIndex(1);
                Named<CPListbox>(&w, "lstName")->SetListIndex(0);
                emit Named<CPListbox>(&w, "lstName")->DoubleClick();
            },
            QStringLiteral("Ann") },
        { "a double-click with the row shown takes the typed password",
            [](winRequestNameList& w) {
                Named<CPListbox>(&w, "lstName")->SetListIndex(0);
                Named<CPEditFieldBig>(&w, "fldPassword")->setText(QStringLiteral("pw"));
                // The signal is emitted directly instead of clicking twice, and has the same
                // effect as btnBegin.
                emit Named<CPListbox>(&w, "lstName")->DoubleClick();
            },
            QStringLiteral("Ann;pw") },
        { "Begin with no row selected",
            [](winRequestNameList& w) {
                // Without a row a double-click leaves the window open, whereas btnBegin ends it
                // with an empty answer, the same one that Cancel gives.
                emit Named<CPListbox>(&w, "lstName")->DoubleClick();
                EXPECT_TRUE(w.isVisible());
                Named<CPPushButton>(&w, "btnBegin")->Push();
            },
            QString() },
        { "Cancel whatever is selected and typed",
            [](winRequestNameList& w) {
                Named<CPListbox>(&w, "lstName")->SetListIndex(0);
                Named<CPEditFieldBig>(&w, "fldPassword")->setText(QStringLiteral("secret"));
                Named<CPPushButton>(&w, "btnCancel")->Push();
            },
            QString() },
        { "Escape",
            [](winRequestNameList& w) {
                Named<CPListbox>(&w, "lstName")->SetListIndex(1);
                QTest::keyClick(Named<CPListbox>(&w, "lstName"), Qt::Key_Escape);
            },
            QString() },
        { "a pasted password loses its line ends only",
            [](winRequestNameList& w) {
                Named<CPListbox>(&w, "lstName")->SetListIndex(2);
                // The leading blank, the colon and the comma survive and only the carriage return
                // and line feed go, so the answer for Cy is "Cy; a:b,c".
                Paste(Named<CPEditFieldBig>(&w, "fldPassword"), QStringLiteral(" a:b,c\r\n"));
                EXPECT_EQ(Named<CPEditFieldBig>(&w, "fldPassword")->text(), QStringLiteral(" a:b,c"));
                Named<CPPushButton>(&w, "btnBegin")->Push();
            },
            QStringLiteral("Cy; a:b,c") },
        { "closed by the program",
            [](winRequestNameList& w) {
                Named<CPListbox>(&w, "lstName")->SetListIndex(1);
                // A close from the program has to end the modal loop too, and counts as a cancel
                // although a name is selected.
                w.close();
            },
            QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<winRequestNameList> window = new winRequestNameList;
        // The names come in with GetName; a newly made window has none.
        EXPECT_EQ(Named<CPListbox>(window, "lstName")->ListCount(), 0);
        // Guarded, because the field may be destroyed along with its window before GetName
        // returns.
        QPointer<CPEditFieldBig> password = Named<CPEditFieldBig>(window, "fldPassword");
        Answer<winRequestNameList>(c.answer);
        EXPECT_EQ(window->GetName(ClassList(), &parent), c.expected);
        EXPECT_EQ(FrontWindow<winRequestNameList>(), nullptr);
        // If the field is already gone there is nothing to read; if it still waits for deletion,
        // it must no longer hold the password.
        if (password) {
            EXPECT_TRUE(password->text().isEmpty()) << "the password is cleared before the window goes";
        }
        FlushDeletes();
    }
}

TEST_F(PasswordWindowsTest, AnEmptyClassListReturnsNothing)
{
    winRequestNameList* window = new winRequestNameList;
    Answer<winRequestNameList>([](winRequestNameList& w) {
        EXPECT_EQ(Named<CPListbox>(&w, "lstName")->ListCount(), 0);
        // Return ends the window even with no row to choose, as btnBegin does, so GetName comes
        // back with an empty string.
        QTest::keyClick(Named<CPListbox>(&w, "lstName"), Qt::Key_Return);
    });
    EXPECT_EQ(window->GetName(LoginInformation(), &parent), QString());
}

// ---- Directory list --------------------------------------------------------------------------

TEST_F(PasswordWindowsTest, DirectoryListLaysOutWithOrWithoutThePasswordRow)
{
    for (const bool requiresPassword : { true, false }) {
        SCOPED_TRACE(requiresPassword);
        winRequestNameLDAPList* window = new winRequestNameLDAPList;
        Answer<winRequestNameLDAPList>([requiresPassword](winRequestNameLDAPList& w) {
            // The size is the same with and without the password row; only the list changes its
            // height.
            EXPECT_EQ(w.size(), QSize(340, 314));
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Untitled"));
            const Placed controls[] = {
                { "elaWelcome1", QRect(20, 14, 300, 20) },
                { "elaExplain1", QRect(20, 38, 300, 18) },
                { "lblPassword", QRect(20, 240, 72, 20) },
                { "fldPassword", QRect(95, 239, 225, 22) },
                { "btnOK", QRect(240, 274, 80, 20) },
                { "btnCancel", QRect(148, 274, 80, 20) },
            };
            for (const Placed& p : controls)
                EXPECT_EQ(w.findChild<QWidget*>(QString::fromLatin1(p.name))->geometry(), p.geometry)
                    << p.name;
            // Again a difference of 34. At 201 high the list ends at 261, above the buttons at
            // 274; at 167 it ends at 227, above the field at 239.
            EXPECT_EQ(Named<CPListbox>(&w, "lstStudents")->geometry(),
                QRect(20, 60, 300, requiresPassword ? 167 : 201));
            EXPECT_EQ(Named<CPEditFieldBig>(&w, "fldPassword")->isHidden(), !requiresPassword);
            EXPECT_EQ(Named<CPStaticTextBig>(&w, "lblPassword")->isHidden(), !requiresPassword);
            EXPECT_EQ(Named<CPStaticTextSmall>(&w, "elaExplain1")->text(),
                QStringLiteral("Choose your name to begin your assessment."));
            EXPECT_TRUE(Named<CPStaticTextBig>(&w, "elaWelcome1")->font().bold());
            EXPECT_TRUE(Named<CPPushButton>(&w, "btnOK")->IsDefaultButton());
            EXPECT_TRUE(Named<CPPushButton>(&w, "btnCancel")->IsCancelButton());
            ExpectPasswordField(Named<CPEditFieldBig>(&w, "fldPassword"));
            // Ends the modal loop; without it ShowFor below would not return.
            Named<CPPushButton>(&w, "btnCancel")->Push();
        });
        QString user;
        QString password;
        EXPECT_FALSE(window->ShowFor(Directory(requiresPassword), &parent, user, password));
        FlushDeletes();
    }
}

TEST_F(PasswordWindowsTest, DirectoryListAnswersTheChosenDistinguishedName)
{
    // Here ok is the return value of ShowFor, while user and password are what the caller's
    // strings hold afterwards, whether the window wrote them or left them alone.
    struct Case
    {
        const char* name;
        bool requiresPassword;
        std::function<void(winRequestNameLDAPList&)> answer;
        bool ok;
        QString user;
        QString password;
    };
    const Case cases[] = {
        { "the second of two equal display names", true,
            [](winRequestNameLDAPList& w) {
                EXPECT_EQ(Named<CPListbox>(&w, "lstStudents")->ListIndex(), -1);
                EXPECT_EQ(Named<CPListbox>(&w, "lstStudents")->Cell(1, 0), QStringLiteral("Ann Lee"));
                // Row 1 is the second "Ann Lee". The expected "uid=alee2,ou=8" shows that the
                // answer is looked up by row, since a search by name would find "uid=alee,ou=7"
                // first.
                ClickRow(Named<CPListbox>(&w, "lstStudents"), 1);
                EXPECT_TRUE(Named<CPEditFieldBig>(&w, "fldPassword")->hasFocus());
                QTest::keyClicks(Named<CPEditFieldBig>(&w, "fldPassword"), QStringLiteral(" s3cret "));
                QTest::keyClick(Named<CPEditFieldBig>(&w, "fldPassword"), Qt::Key_Return);
            },
            true, QStringLiteral("uid=alee2,ou=8"), QStringLiteral(" s3cret ") },
        { "without a password", false,
            [](winRequestNameLDAPList& w) {
                Named<CPListbox>(&w, "lstStudents")->SetListIndex(0);
                // With no password asked for, the field stays hidden and choosing a name must not
                // send the keyboard there.
                EXPECT_FALSE(Named<CPEditFieldBig>(&w, "fldPassword")->hasFocus());
                Named<CPPushButton>(&w, "btnOK")->Push();
            },
            true, QStringLiteral("uid=alee,ou=7"), QString() },
        { "OK and Return do nothing without a row", true,
            [](winRequestNameLDAPList& w) {
                // Unlike btnBegin in the class list, btnOK needs a row: the window stays open
                // until one is chosen.
                Named<CPPushButton>(&w, "btnOK")->Push();
                QTest::keyClick(Named<CPListbox>(&w, "lstStudents"), Qt::Key_Return);
                EXPECT_TRUE(w.isVisible());
                Named<CPListbox>(&w, "lstStudents")->SetListIndex(2);
                // The password is left empty although one is asked for. The window accepts that
                // and hands back an empty string.
                Named<CPPushButton>(&w, "btnOK")->Push();
            },
            true, QStringLiteral("uid=bo,ou=7"), QString() },
        { "Cancel", true,
            [](winRequestNameLDAPList& w) {
                Named<CPListbox>(&w, "lstStudents")->SetListIndex(0);
                Named<CPEditFieldBig>(&w, "fldPassword")->setText(QStringLiteral("secret"));
                // Escape works with the keyboard in the list, as btnCancel would, and drops the
                // chosen row and the typed password.
                QTest::keyClick(Named<CPListbox>(&w, "lstStudents"), Qt::Key_Escape);
            },
            false, QStringLiteral("before"), QStringLiteral("before") },
        { "closed by the program", true,
            [](winRequestNameLDAPList& w) {
                Named<CPListbox>(&w, "lstStudents")->SetListIndex(0);
                w.close();
            },
            false, QStringLiteral("before"), QStringLiteral("before") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        winRequestNameLDAPList* window = new winRequestNameLDAPList;
        QPointer<CPEditFieldBig> field = Named<CPEditFieldBig>(window, "fldPassword");
        Answer<winRequestNameLDAPList>(c.answer);
        // A starting text that no answer produces, so that strings left alone can be told from
        // strings set to empty.
        QString user = QStringLiteral("before");
        QString password = QStringLiteral("before");
        EXPECT_EQ(window->ShowFor(Directory(c.requiresPassword), &parent, user, password), c.ok);
        EXPECT_EQ(user, c.user);
        // A null QString equals an empty one, so QString() in a case matches either.
        EXPECT_EQ(password, c.password);
        if (field) {
            EXPECT_TRUE(field->text().isEmpty());
        }
        EXPECT_EQ(FrontWindow<winRequestNameLDAPList>(), nullptr);
        FlushDeletes();
    }
}

TEST_F(PasswordWindowsTest, AnEmptyDirectoryListEndsOnlyByCancel)
{
    winRequestNameLDAPList* window = new winRequestNameLDAPList;
    Answer<winRequestNameLDAPList>([](winRequestNameLDAPList& w) {
        // With no names there is no row to choose, so btnOK cannot end the window and the step
        // below has to cancel it.
        Named<CPPushButton>(&w, "btnOK")->Push();
        EXPECT_TRUE(w.isVisible());
        Named<CPPushButton>(&w, "btnCancel")->Push();
    });
    QString user;
    QString password;
    EXPECT_FALSE(window->ShowFor(LoginInformation(), &parent, user, password));
}

// ---- Directory prompt ------------------------------------------------------------------------

TEST_F(PasswordWindowsTest, DirectoryPromptLaysOutWithOrWithoutThePasswordRow)
{
    for (const bool requiresPassword : { true, false }) {
        SCOPED_TRACE(requiresPassword);
        winRequestNameLDAPPrompt* window = new winRequestNameLDAPPrompt;
        Answer<winRequestNameLDAPPrompt>([requiresPassword](winRequestNameLDAPPrompt& w) {
            // This window shrinks when there is no password row, by 169 - 135 = 34, where the
            // directory list keeps its size and stretches the list.
            EXPECT_EQ(w.size(), QSize(340, requiresPassword ? 169 : 135));
            const Placed controls[] = {
                { "elaWelcome", QRect(20, 14, 300, 20) },
                { "elaExplain", QRect(20, 36, 300, 18) },
                { "elaUsername", QRect(20, 66, 80, 20) },
                { "fldUsername", QRect(104, 65, 216, 22) },
                { "elaPassword", QRect(20, 96, 80, 20) },
                { "fldPassword", QRect(104, 95, 216, 22) },
            };
            for (const Placed& p : controls)
                EXPECT_EQ(w.findChild<QWidget*>(QString::fromLatin1(p.name))->geometry(), p.geometry)
                    << p.name;
            // The buttons move up by the same 34, from 130 to 96. That puts them where the
            // password row lies, at 95 and 96, so the row has to be hidden then.
            const int buttonsTop = requiresPassword ? 130 : 96;
            EXPECT_EQ(Named<CPPushButton>(&w, "btnOK")->geometry(), QRect(240, buttonsTop, 80, 20));
            EXPECT_EQ(Named<CPPushButton>(&w, "btnCancel")->geometry(), QRect(148, buttonsTop, 80, 20));
            EXPECT_EQ(Named<CPStaticTextSmall>(&w, "elaExplain")->text(),
                requiresPassword ? QStringLiteral("Enter your username and password to log in.")
                                 : QStringLiteral("Enter your username to log in."));
            EXPECT_EQ(Named<CPStaticTextBig>(&w, "elaUsername")->text(), QStringLiteral("User Name:"));
            EXPECT_EQ(Named<CPEditFieldBig>(&w, "fldPassword")->isHidden(), !requiresPassword);
            EXPECT_EQ(Named<CPStaticTextBig>(&w, "elaPassword")->isHidden(), !requiresPassword);
            ExpectPasswordField(Named<CPEditFieldBig>(&w, "fldPassword"));
            EXPECT_EQ(Named<CPEditFieldBig>(&w, "fldUsername")->echoMode(), QLineEdit::Normal);
            Named<CPPushButton>(&w, "btnCancel")->Push();
        });
        QString user;
        QString password;
        // The prompt has no names to show, so it takes just the flag and not a LoginInformation.
        EXPECT_FALSE(window->ShowFor(requiresPassword, &parent, user, password));
        FlushDeletes();
    }
}

// The directory's sheets keep the design's title, "Untitled", which a sheet does not show: a
// screen reader announces them by names of their own (as the class list's and the typed name's
// windows are titled), and the list's keyboard starts on the names, the password following them.
TEST_F(PasswordWindowsTest, DirectoryWindowsHaveNamesAReaderCanSayAndStartOnTheirFirstField)
{
    // Reads the name as a screen reader gets it. Without an accessible interface the result is
    // empty, so the comparison fails instead of using a null pointer.
    const auto nameRead = [](QWidget* window) {
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(window);
        return reader != nullptr ? reader->text(QAccessible::Name) : QString();
    };
    winRequestNameLDAPList* list = new winRequestNameLDAPList;
    Answer<winRequestNameLDAPList>([&](winRequestNameLDAPList& w) {
        EXPECT_EQ(nameRead(&w), winRequestNameList::kChooseName_ListTItle());
        // Asks the window and not the application, so the check holds even where the platform did
        // not make the window active.
        EXPECT_EQ(w.focusWidget(), Named<CPListbox>(&w, "lstStudents"));
        // Tab goes on from the names to the password.
        QTest::keyClick(Named<CPListbox>(&w, "lstStudents"), Qt::Key_Tab);
        // No name has been chosen yet. With a password required for the whole directory the field
        // is shown from the start, so Tab can reach it at once.
        EXPECT_TRUE(Named<CPEditFieldBig>(&w, "fldPassword")->hasFocus());
        Named<CPPushButton>(&w, "btnCancel")->Push();
    });
    QString user;
    QString password;
    EXPECT_FALSE(list->ShowFor(Directory(true), &parent, user, password));
    FlushDeletes();

    winRequestNameLDAPPrompt* prompt = new winRequestNameLDAPPrompt;
    Answer<winRequestNameLDAPPrompt>([&](winRequestNameLDAPPrompt& w) {
        EXPECT_EQ(nameRead(&w), LangConstants::kChooseName_TypeTitle());
        // The prompt has no list, so the keyboard starts on the user name.
        EXPECT_EQ(w.focusWidget(), Named<CPEditFieldBig>(&w, "fldUsername"));
        Named<CPPushButton>(&w, "btnCancel")->Push();
    });
    EXPECT_FALSE(prompt->ShowFor(true, &parent, user, password));
    FlushDeletes();
}

TEST_F(PasswordWindowsTest, DirectoryPromptAnswers)
{
    // As for the directory list: ok is the return value, and the two strings are what the caller
    // is left with, "before" if the window did not write them.
    struct Case
    {
        const char* name;
        bool requiresPassword;
        std::function<void(winRequestNameLDAPPrompt&)> answer;
        bool ok;
        QString user;
        QString password;
    };
    const Case cases[] = {
        { "user and password as typed, blanks kept", true,
            [](winRequestNameLDAPPrompt& w) {
                QTest::keyClicks(Named<CPEditFieldBig>(&w, "fldUsername"), QStringLiteral(" alee "));
                Named<CPEditFieldBig>(&w, "fldPassword")->setFocus();
                // The semicolon and the comma stay in the password, though the user name field
                // drops both.
                QTest::keyClicks(Named<CPEditFieldBig>(&w, "fldPassword"), QStringLiteral(" p;w, "));
                QTest::keyClick(Named<CPEditFieldBig>(&w, "fldPassword"), Qt::Key_Return);
            },
            true, QStringLiteral(" alee "), QStringLiteral(" p;w, ") },
        { "both empty", true, [](winRequestNameLDAPPrompt& w) { Named<CPPushButton>(&w, "btnOK")->Push(); },
            true, QString(), QString() },
        { "the user name loses separators and control characters", false,
            [](winRequestNameLDAPPrompt& w) {
                // The colon, the semicolon and the comma are dropped while typing, which leaves
                // "alee" of the seven characters.
                QTest::keyClicks(Named<CPEditFieldBig>(&w, "fldUsername"), QStringLiteral("a:l;e,e"));
                EXPECT_EQ(Named<CPEditFieldBig>(&w, "fldUsername")->text(), QStringLiteral("alee"));
                // Pasted text is filtered in the same way: the semicolon, the line end and the tab
                // go, and the remaining "xy" is added after "alee".
                Paste(Named<CPEditFieldBig>(&w, "fldUsername"), QStringLiteral(";x\r\ny\t"));
                EXPECT_EQ(Named<CPEditFieldBig>(&w, "fldUsername")->text(), QStringLiteral("aleexy"));
                Named<CPPushButton>(&w, "btnOK")->Push();
            },
            true, QStringLiteral("aleexy"), QString() },
        { "Cancel leaves the caller's texts", true,
            [](winRequestNameLDAPPrompt& w) {
                Named<CPEditFieldBig>(&w, "fldUsername")->setText(QStringLiteral("alee"));
                Named<CPEditFieldBig>(&w, "fldPassword")->setText(QStringLiteral("secret"));
                // Escape typed in a field cancels the window; both texts set above are discarded.
                QTest::keyClick(Named<CPEditFieldBig>(&w, "fldUsername"), Qt::Key_Escape);
            },
            false, QStringLiteral("before"), QStringLiteral("before") },
        { "closed by the program", true,
            [](winRequestNameLDAPPrompt& w) {
                Named<CPEditFieldBig>(&w, "fldPassword")->setText(QStringLiteral("secret"));
                w.close();
            },
            false, QStringLiteral("before"), QStringLiteral("before") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        winRequestNameLDAPPrompt* window = new winRequestNameLDAPPrompt;
        QPointer<CPEditFieldBig> field = Named<CPEditFieldBig>(window, "fldPassword");
        Answer<winRequestNameLDAPPrompt>(c.answer);
        QString user = QStringLiteral("before");
        QString password = QStringLiteral("before");
        EXPECT_EQ(window->ShowFor(c.requiresPassword, &parent, user, password), c.ok);
        EXPECT_EQ(user, c.user);
        EXPECT_EQ(password, c.password);
        if (field) {
            // Holds for confirmed and cancelled windows alike: the password does not stay behind
            // in the field.
            EXPECT_TRUE(field->text().isEmpty());
        }
        EXPECT_EQ(FrontWindow<winRequestNameLDAPPrompt>(), nullptr);
        FlushDeletes();
    }
}

} // namespace

namespace {

// The arrow keys move through the names and leave the keyboard on them, where a screen reader
// says each name, whether it needs a password or not; a click on a name, Return on it, or Tab takes
// the keyboard on to the password field once it shows. The class list (Ann and Cy need a
// password, Bo none) and the directory's list (a password for every name) alike.
TEST_F(PasswordWindowsTest, ArrowsStayInTheNamesAndAChoiceGoesOnToThePassword)
{
    struct Case
    {
        const char* name;
        // The keys typed in the list (Key_unknown: a click on the row instead).
        QList<Qt::Key> keys;
        // The row to click once the keys are typed, or -1 for no click.
        int clickedRow;
        // The row that must be selected at the end; inField tells whether the keyboard must then
        // be in fldPassword or still in the list.
        int row;
        bool inField;
    };
    // The lists open with no row selected, so the first Down lands on row 0. Three times Down and
    // one Up pass through 0, 1 and 2 and end on 1. No case ends in the field on row 1, since Bo
    // needs no password in the class list and the two windows would differ there.
    const Case cases[] = {
        { "Down to a name that needs a password", { Qt::Key_Down }, -1, 0, false },
        { "Down, Down", { Qt::Key_Down, Qt::Key_Down }, -1, 1, false },
        { "Down to the third, then Up", { Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up }, -1, 1,
            false },
        { "End", { Qt::Key_End }, -1, 2, false },
        { "Down, then Return", { Qt::Key_Down, Qt::Key_Return }, -1, 0, true },
        { "Down, then Enter", { Qt::Key_Down, Qt::Key_Enter }, -1, 0, true },
        { "Down, then Tab", { Qt::Key_Down, Qt::Key_Tab }, -1, 0, true },
        { "a click on the third", {}, 2, 2, true },
        { "Down, then a click on the name chosen", { Qt::Key_Down }, 0, 0, true },
    };
    // Takes the window as a plain QWidget and the list separately, so that the same steps serve
    // both window classes.
    const auto walk = [](const Case& c, QWidget& w, CPListbox* list) {
        list->setFocus();
        // Each key goes to whatever has the keyboard at that moment, as with a real keyboard, and
        // not always to the list.
        for (const Qt::Key key : c.keys)
            QTest::keyClick(QApplication::focusWidget(), key);
        // In the last case the clicked row is already selected, so the selection does not change
        // and the move to the field has to come from the click itself.
        if (c.clickedRow >= 0)
            ClickRow(list, c.clickedRow);
        // Return on a name that needs a password must only move on to the field, although the
        // windows have a default button.
        EXPECT_TRUE(w.isVisible()) << "nothing ended the sheet";
        EXPECT_EQ(list->ListIndex(), c.row);
        QWidget* expected = c.inField ? static_cast<QWidget*>(Named<CPEditFieldBig>(&w, "fldPassword"))
                                      : static_cast<QWidget*>(list);
        // On a failure the name of the control that does have the keyboard is printed.
        EXPECT_EQ(QApplication::focusWidget(), expected)
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                            : "none");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            SCOPED_TRACE("class list");
            winRequestNameList* window = new winRequestNameList;
            Answer<winRequestNameList>([&](winRequestNameList& w) {
                walk(c, w, Named<CPListbox>(&w, "lstName"));
                Named<CPPushButton>(&w, "btnCancel")->Push();
            });
            // The returned name is of no interest, because walk has made the checks and the window
            // was cancelled.
            window->GetName(ClassList(), &parent);
            FlushDeletes();
        }
        {
            SCOPED_TRACE("directory list");
            winRequestNameLDAPList* window = new winRequestNameLDAPList;
            Answer<winRequestNameLDAPList>([&](winRequestNameLDAPList& w) {
                walk(c, w, Named<CPListbox>(&w, "lstStudents"));
                Named<CPPushButton>(&w, "btnCancel")->Push();
            });
            QString user;
            QString password;
            window->ShowFor(Directory(true), &parent, user, password);
            FlushDeletes();
        }
    }
}

TEST_F(PasswordWindowsTest, ThePasswordLabelsAcceleratorMovesTheFocusToTheField)
{
    winRequestNameList* list = new winRequestNameList;
    Answer<winRequestNameList>([](winRequestNameList& w) {
        // Ann needs a password, so this shows the row; a hidden field could not take the focus.
        Named<CPListbox>(&w, "lstName")->SetListIndex(0);
        // Puts the keyboard back on the list, so that the field can only have it later through the
        // accelerator.
        Named<CPListbox>(&w, "lstName")->setFocus();
        // Sent to the window, not to a control: Alt+P belongs to the label, which passes the focus
        // on to its field.
        QTest::keyClick(&w, Qt::Key_P, Qt::AltModifier);
        EXPECT_TRUE(Named<CPEditFieldBig>(&w, "fldPassword")->hasFocus());
        Named<CPPushButton>(&w, "btnCancel")->Push();
    });
    list->GetName(ClassList(), &parent);
    FlushDeletes();

    winRequestNameLDAPPrompt* prompt = new winRequestNameLDAPPrompt;
    Answer<winRequestNameLDAPPrompt>([](winRequestNameLDAPPrompt& w) {
        // The prompt shows its password row from the start, so it is enough to begin in the other
        // field.
        Named<CPEditFieldBig>(&w, "fldUsername")->setFocus();
        QTest::keyClick(&w, Qt::Key_P, Qt::AltModifier);
        EXPECT_TRUE(Named<CPEditFieldBig>(&w, "fldPassword")->hasFocus());
        Named<CPPushButton>(&w, "btnCancel")->Push();
    });
    QString user;
    QString password;
    prompt->ShowFor(true, &parent, user, password);
}

} // namespace
