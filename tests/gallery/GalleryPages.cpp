/*
 * Builds the table of gallery pages and supplies the sample texts and the caption label that the
 * page builders use. Each entry pairs a short key and a description with a function that makes the
 * page, so reading the table creates no widget; a page exists only once its function is called.
 * Some entries add a flag, and some of those add a second function as well. The sample texts are
 * plain values, while a caption belongs to the widget it is placed on.
 */
#include "Gallery.h"

#include <QLabel>

// Returns a fresh list by value on each call, in the order written here. The makers are named
// without parentheses, so they are stored as functions and not run. MakeKioskPage shows why that
// matters: its window locks the desktop when it opens, which must not happen just because the list
// was read.
QList<GalleryPage> GalleryPages()
{
    // The members are filled by position: key, description, maker, flag, second function. An entry
    // that stops after the maker leaves the last two to GalleryPage's defaults. An entry that
    // needs the second function must write the flag first, even when it is false, as
    // "test-waiting" does with false, TestResultsShown; "webquiz-popup" gives true and then
    // WebQuizPopUpShown. The keys are all different, and a new entry should keep it so, or a
    // lookup by key could not tell two pages apart.
    return {
        { QStringLiteral("controls"),
            QStringLiteral("The CP controls on Mac OS X and under the font rule of older systems"),
            MakeControlsPage },
        { QStringLiteral("lists"),
            QStringLiteral("Lists: quiz list, columns and heading, word bank, long lists"), MakeListsPage },
        { QStringLiteral("links"), QStringLiteral("Link labels and the application icon"), MakeLinksPage },
        { QStringLiteral("scripts"),
            QStringLiteral(
                "A label, a field, a list and an essay mixing scripts, with a character no font has"),
            MakeScriptsPage },
        { QStringLiteral("pictures"),
            QStringLiteral("The Resources pictures: icon, page shadow, number badge and review marks"),
            MakePicturesPage },
        { QStringLiteral("browser"),
            QStringLiteral("The plain browser window as it opens, with a page from a loopback server"),
            MakeBrowserPage },
        { QStringLiteral("browser-wide"),
            QStringLiteral("The browser window made larger: the page follows its size"),
            MakeBrowserWidePage },
        { QStringLiteral("kiosk"),
            QStringLiteral("The whole screen in kiosk mode: the shield, and the program's window above it"),
            MakeKioskPage, true },
        { QStringLiteral("webquiz"),
            QStringLiteral("The Internet quiz window with a quiz page from a loopback quiz site"),
            MakeWebQuizPage },
        { QStringLiteral("webquiz-fullscreen"),
            QStringLiteral(
                "A quiz page that asks for the lock-down: full screen with the page's drop shadow"),
            MakeWebQuizFullScreenPage, true },
        { QStringLiteral("webquiz-popup"),
            QStringLiteral("The locked-down quiz page with a reading it opened in a pop-up window over it"),
            MakeWebQuizPopUpPage, true, WebQuizPopUpShown },
        { QStringLiteral("page-dialog"),
            QStringLiteral("A web page's prompt as a sheet on its page, offering to stop the page's dialogs"),
            MakePageDialogPage },
        { QStringLiteral("question-choices"),
            QStringLiteral(
                "Question panels: multiple choice, styled choices, true/false, multiple select, survey"),
            MakeQuestionChoicesPage },
        { QStringLiteral("question-typed"),
            QStringLiteral("Question panels: fill in the blank, numeric, essay, one-line essay, matching"),
            MakeQuestionTypedPage },
        { QStringLiteral("question-long"),
            QStringLiteral(
                "Question panels with long texts, at the design width and narrower and wider pages"),
            MakeQuestionLongPage },
        { QStringLiteral("question-media"),
            QStringLiteral(
                "A long styled question with its point value, and a picture, link, text and movie"),
            MakeQuestionMediaPage },
        { QStringLiteral("review-choices"),
            QStringLiteral("Graded review: multiple choice, multiple select, true/false and survey marks"),
            MakeReviewChoicesPage },
        { QStringLiteral("review-typed"),
            QStringLiteral("Graded review: fill in, numeric, matching and essay answers"),
            MakeReviewTypedPage },
        { QStringLiteral("start-window"),
            QStringLiteral("The start window listing quizzes from two servers, one selected"),
            MakeStartWindowPage },
        { QStringLiteral("start-window-long"),
            QStringLiteral("The start window with many long quiz names and a long typed address"),
            MakeStartWindowLongPage },
        { QStringLiteral("about"), QStringLiteral("The About window"), MakeAboutPage },
        { QStringLiteral("error-dialog"), QStringLiteral("The unhandled-error dialog with a report"),
            MakeErrorDialogPage },
        { QStringLiteral("test-window"),
            QStringLiteral("A fresh test window: the header counting down above three questions"),
            MakeTestWindowPage },
        { QStringLiteral("test-window-long"),
            QStringLiteral("The test window with a long name, author and instructions and a word bank"),
            MakeTestWindowLongPage },
        { QStringLiteral("test-page-20"),
            QStringLiteral("A windowed page of twenty questions under a picture attachment"),
            MakeTestPage20 },
        { QStringLiteral("test-locked"),
            QStringLiteral("A locked-down test: the whole screen, the centred page in its shadow frame"),
            MakeTestLockedPage, true },
        { QStringLiteral("test-every-type"),
            QStringLiteral("The every-question-type sample, timed, with answers chosen and typed"),
            MakeTestEveryTypePage },
        { QStringLiteral("test-loading"), QStringLiteral("The loading window shown while the page is built"),
            MakeTestLoadingPage },
        { QStringLiteral("signin-connecting"),
            QStringLiteral("Connecting window while the quiz downloads (40%)"), MakeSignInConnectingPage },
        { QStringLiteral("signin-choose-quiz"),
            QStringLiteral("Quiz-choice window with a long quiz name selected"), MakeSignInChooseQuizPage },
        { QStringLiteral("signin-typed-name"),
            QStringLiteral("Typed-name window with a long name and the e-mail hint"),
            MakeSignInTypedNamePage },
        { QStringLiteral("signin-typed-name-fr"),
            QStringLiteral("Typed-name window in language 1: wider, Cancel fitted to its caption"),
            MakeSignInTypedNameTranslatedPage },
        { QStringLiteral("signin-class-list"),
            QStringLiteral("Class-list window with a name that needs a password chosen"),
            MakeSignInClassListPage },
        { QStringLiteral("signin-directory-list"),
            QStringLiteral("Directory list window with its password row"), MakeSignInDirectoryListPage },
        { QStringLiteral("signin-directory-prompt"),
            QStringLiteral("Directory prompt with user name and password"), MakeSignInDirectoryPromptPage },
        { QStringLiteral("signin-directory-prompt-nopw"),
            QStringLiteral("Directory prompt when the directory needs no password"),
            MakeSignInDirectoryPromptNoPasswordPage },
        { QStringLiteral("signin-sending"), QStringLiteral("Sending-progress window part way (58%)"),
            MakeSignInSendingPage },
        { QStringLiteral("test-waiting"),
            QStringLiteral(
                "After Done: the score header, the graded answers waiting for the teacher's switch"),
            MakeTestWaitingPage, false, TestResultsShown },
        { QStringLiteral("test-graded"),
            QStringLiteral("After Done with the teacher's switch on: the score header and the graded page"),
            MakeTestGradedPage, false, GradedResultsShown },
        { QStringLiteral("test-graded-word-bank"),
            QStringLiteral(
                "The graded page beside a word bank: the answers' rows wrap within the narrower page"),
            MakeTestGradedWordBankPage, false, GradedResultsShown },
        { QStringLiteral("test-score-only"), QStringLiteral("After Done in a quiz that shows only the score"),
            MakeTestScoreOnlyPage, false, TestResultsShown },
    };
}

namespace GallerySamples {

// The two literals are joined by the compiler, so the space that ends the first one keeps "is" and
// "not" apart. The text itself ends without a space or a line break: MakeQuestionMediaPage, which
// uses it twice in a row, puts its own space between the copies.
QString LongSentence()
{
    return QStringLiteral(
        "Choose your name from the list, then type the password your teacher gave you. If your name is "
        "not in the list, ask your teacher before you begin the quiz.");
}

// At 83 characters this is far wider than the list columns it is put in, such as the 150 pixel
// column on the lists page, so it shows what happens to a name that does not fit. It holds a
// colon, a comma and brackets as well as digits. Changing it changes each page that uses it, not
// just one.
QString LongQuizName()
{
    return QStringLiteral(
        "Unit 7 Review: Photosynthesis, Cellular Respiration and the Carbon Cycle (Period 3)");
}

} // namespace GallerySamples

// Puts a one-line caption on a gallery page, at a place given in the parent's own coordinates. The
// parent owns the label and deletes it, so callers may ignore the returned pointer, as the links
// and lists pages do. The label is not shown here: it appears together with its parent, so a note
// added to a page that is already visible would need its own show().
QWidget* Note(QWidget* parent, int left, int top, int width, const QString& text)
{
    auto* note = new QLabel(text, parent);
    // Without this QLabel guesses the format from the text, and a caption holding something like a
    // tag would be drawn as rich text with the tag missing.
    note->setTextFormat(Qt::PlainText);
    // The height is fixed at 16 and word wrap stays off, so a caption must fit its width on one
    // line; what runs past the right edge is cut off and does not push other controls down.
    note->setGeometry(left, top, width, 16);
    // font() gives back the label's font for reading only, so a copy is changed and then set.
    // Starting from the label's own font keeps its family.
    QFont font = note->font();
    // A size in pixels, not points, stays at 11 whatever the screen's resolution setting, and so
    // keeps fitting the 16 pixel height above.
    font.setPixelSize(11);
    font.setItalic(true);
    note->setFont(font);
    // In the page's own text colour: a note stands on pages of the desktop's colours and on white
    // test pages alike.
    return note;
}
