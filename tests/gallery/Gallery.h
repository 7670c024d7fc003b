#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QWidget;
class QuestionContainer;
class Quiz;
class questionRecord;
class studentRecord;

// The gallery shows the program's controls and windows with sample content, one page at a time,
// so they can be looked at as a student sees them; scripts/screenshots.sh renders every page into
// build/screenshots/. A new window is added as a page: a function that makes the page (in a file
// of its own beside the others) and a line in GalleryPages().
struct GalleryPage
{
    // The page's name on the command line and of its screenshot ("controls" gives controls.png).
    QString name;
    QString description;
    // Makes the page: a new top-level window at its design size, owned by the caller, not shown.
    std::function<QWidget*()> make;
    // The screenshot shows the whole screen, not only the page's window (the kiosk's shields).
    bool wholeScreen = false;
    // For a page that goes on by itself after it shows (a test handed in and graded): whether it
    // has got where its picture is taken. Every page also waits until its windows and web views
    // are shown and painted.
    std::function<bool(QWidget* page)> ready = nullptr;
};

// Every page, in the order they are listed and rendered.
QList<GalleryPage> GalleryPages();

// The pages of the control foundation.
QWidget* MakeControlsPage();
QWidget* MakeListsPage();
QWidget* MakeLinksPage();
// Controls whose texts mix scripts beside a character no installed font has.
QWidget* MakeScriptsPage();
QWidget* MakePicturesPage();

// The pages of the browser window and the kiosk lock-down.
QWidget* MakeBrowserPage();
QWidget* MakeBrowserWidePage();
QWidget* MakeKioskPage();

// The pages of the Internet quiz window.
QWidget* MakeWebQuizPage();
QWidget* MakeWebQuizFullScreenPage();
QWidget* MakeWebQuizPopUpPage();
// Whether the quiz page's pop-up shows: it does once its page has loaded.
bool WebQuizPopUpShown(QWidget* page);
// A web page's prompt, shown on its page.
QWidget* MakePageDialogPage();

// The pages of the question panels.
QWidget* MakeQuestionChoicesPage();
QWidget* MakeQuestionTypedPage();
QWidget* MakeQuestionLongPage();
QWidget* MakeQuestionMediaPage();
QWidget* MakeReviewChoicesPage();
QWidget* MakeReviewTypedPage();

// Whether a test window of the results pages has handed its answers in and shows the score, with
// the graded answers when the teacher's switch is on.
bool TestResultsShown(QWidget* page);
bool GradedResultsShown(QWidget* page);

// The pages of the application shell.
QWidget* MakeStartWindowPage();
QWidget* MakeStartWindowLongPage();
QWidget* MakeAboutPage();
QWidget* MakeErrorDialogPage();
// The pages of the test window.
QWidget* MakeTestWindowPage();
QWidget* MakeTestWindowLongPage();
QWidget* MakeTestPage20();
QWidget* MakeTestLockedPage();
QWidget* MakeTestEveryTypePage();
QWidget* MakeTestLoadingPage();
// The pages of the session and sign-in windows.
QWidget* MakeSignInConnectingPage();
QWidget* MakeSignInChooseQuizPage();
QWidget* MakeSignInTypedNamePage();
QWidget* MakeSignInTypedNameTranslatedPage();
QWidget* MakeSignInClassListPage();
QWidget* MakeSignInDirectoryListPage();
QWidget* MakeSignInDirectoryPromptPage();
QWidget* MakeSignInDirectoryPromptNoPasswordPage();
QWidget* MakeSignInSendingPage();
QWidget* MakeTestWaitingPage();
QWidget* MakeTestGradedPage();
QWidget* MakeTestGradedWordBankPage();
QWidget* MakeTestScoreOnlyPage();

// Building the question pages: panels stacked on a white page, each under a note.
namespace GalleryQuestions {
struct PanelSample
{
    std::shared_ptr<questionRecord> question;
    QString note;
    // Runs on the panel once it is initialised (to set answers, or turn it into a review).
    std::function<void(QuestionContainer&)> prepare;
    // The panel's width; 0 for the page's.
    int width = 0;
};
// A new question of the quiz with its text and points.
std::shared_ptr<questionRecord> AddQuestion(Quiz& quiz, int32_t type, const QString& text, double points);
// The page: one panel per sample, numbered from 1, the quiz kept alive with the page.
QWidget* StackPanels(const QString& title, const QList<PanelSample>& samples,
    const std::shared_ptr<Quiz>& quiz, const std::shared_ptr<studentRecord>& student, int panelWidth = 640);
} // namespace GalleryQuestions

// Sample texts shared by the pages: ordinary and long ones, to see how controls cope.
namespace GallerySamples {
QString LongSentence();
QString LongQuizName();
} // namespace GallerySamples

// Places a new control of the page at its exact geometry, as the program's windows do.
template <typename Control> Control* Place(QWidget* parent, int left, int top, int width, int height)
{
    auto* control = new Control(parent);
    control->setGeometry(left, top, width, height);
    return control;
}

// A small italic note on a page that says what the sample below it shows.
QWidget* Note(QWidget* parent, int left, int top, int width, const QString& text);
