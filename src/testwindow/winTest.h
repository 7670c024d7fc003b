#pragma once

#include "questionview/QuestionPanelHost.h"
#include "testwindow/QuestionColumn.h"
#include "ui/FrameworkWindow.h"
#include "util/CooperativeSteps.h"
#include "util/LocalizedText.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class CPEditFieldBig;
class CPListboxSmall;
class CPPushButton;
class CPStaticTextBig;
class Canvas;
class QAction;
class QMenuBar;
class QMessageBox;
class QPainter;
class QScrollBar;
class QTimer;
class QuestionContainer;
class QuizInfoBlock;
class Quiz;
class ShadowFrame;
class StudentEntry;
class TestPageLoader;
class TestSession;
class questionRecord;
class studentRecord;

// The window in which the student takes a local-network quiz: one scrollable page (the canvas
// Canvas1) holding the quiz header, the panels of the quiz's attachments and questions and the
// Done and Stop buttons, the scroll bar beside it, and the word bank beside that.
//
// The page's question panels exist only in and near the view (two screens above and below it), and
// where they hold the keyboard, the word bank's field or a playing movie: the page knows where
// every question's panel stands and how high it is without the panel (QuestionColumn, measured by
// the loader without making the panels, QuestionContainer::MeasuredHeight), makes a panel when it
// comes near the view and lets it go, its answer saved into the student record, when it is far.
// Tab and the screen reader's walk still meet every question in page order.
//
// Window coordinates are those of the window's content area (the widget named "ContentArea"),
// which lies below the window's own menu bar (the shared TestMenuBar's menus in a bar of its own
// named "TestMenuBar", hidden while the window fills the screen): the controls' Left and Top, the
// window's Top and Height, and the page positions all count from its top-left corner. Controls
// standing on the page are children of Canvas1 and move with it when it scrolls; a control's
// window position is read and set through WindowLeft, WindowTop and SetWindowPosition, whatever
// its parent.
//
// The window closes only through CloseMyself (the window itself at its quiz's end, or the quiz
// session's failure path); every other close is refused.
class winTest : public FrameworkWindow, public QuestionPanelHost
{
    Q_OBJECT

public:
    // A new window, shown at once.
    explicit winTest(QWidget* parent = nullptr);
    ~winTest() override;

    // A window made ahead of its quiz (while it downloads), exactly as a new one is but hidden and
    // out of the program's window list, so that nothing counts it until ShowMadeAhead: no
    // placement, menu or quit refusal meets it. Whoever made it deletes it if it is not shown.
    static winTest* MakeAhead();
    // Shows a window made ahead as a new one shows itself; ShowFor follows as for a new one.
    void ShowMadeAhead();

    static constexpr int32_t kContentWidth = 656;
    static constexpr int32_t kContentHeight = 500;

    // Closes the window as the program does (this window at its quiz's end, or the quiz session's
    // failure path): the one close the window lets through. True when it closed.
    bool CloseMyself();

    // The loader that builds the page, stepped by the event loop; running while the page is built
    // and its estimated heights measured. Public so that tests and the gallery can wait for the
    // whole page.
    TestPageLoader* TestLoadThread1() const { return myLoader.get(); }

    // --- The window's content area: its Top on the screen and its Height ---
    int32_t ContentTop() const;
    int32_t ContentHeight() const;
    // Places the content area's top at top (screen coordinates) and gives it height; the menu bar
    // stays above it.
    void SetContentTop(int32_t top);
    void SetContentHeight(int32_t height);

    // A control's place in window coordinates, whatever its parent.
    int32_t WindowLeft(const QWidget* control) const;
    int32_t WindowTop(const QWidget* control) const;
    void SetWindowPosition(QWidget* control, int32_t left, int32_t top);
    // Makes control a child of newParent (the page canvas or the content area), keeping its window
    // position.
    void Reparent(QWidget* control, QWidget* newParent);

    // --- The question panels ---
    // The questions placed on the page so far (every question once the page is loaded), in page
    // order.
    int32_t QuestionPanelCount() const { return myColumn.Count(); }
    // The panel of the question at page position index (from 0) while it is made; null while it
    // is not (far from the view) or not placed yet.
    QuestionContainer* QuestionPanel(int32_t index) const { return myPanels.value(index, nullptr); }
    // The panels made now, in page order.
    QList<QuestionContainer*> MadeQuestionPanels() const { return myPanels.values(); }
    // A placed question's panel's page top (its window top at scroll value 0) and height, known
    // whether its panel is made or not.
    int64_t QuestionPanelTop(int32_t index) const { return myColumn.Top(index); }
    int32_t QuestionPanelHeight(int32_t index) const { return myColumn.Height(index); }
    // Whether every question is placed and the page's end (Done and Stop below the last
    // question) stands; the estimated heights may still be being measured, the loader running.
    bool IsPlaced() const { return myPagePlaced; }
    // Where every placed question stands, how high, and whether exactly.
    const QuestionColumn& PageColumn() const { return myColumn; }
    // A placed question's name for a screen reader, whether its panel is made or not.
    QString QuestionAccessibleName(int32_t index) const;
    // Scrolls the page so that the placed question's panel stands in view (its top first when it
    // is taller than the view), as the page follows the keyboard, and returns the panel (null
    // outside the placed questions).
    QuestionContainer* ShowQuestion(int32_t index);

    // --- State read by the page's entries for a screen reader (TestPageAccessibility) ---
    // The page (Canvas1), which scrolls under the window's fixed parts.
    QWidget* Page() const;
    // How far the page is scrolled down.
    int32_t LastScrollValue() const { return mLastScrollValue; }

    // --- State read only by tests: what the window holds and has done, which no control shows ---
    const std::shared_ptr<Quiz>& TheQuiz() const { return myTheQuiz; }
    const std::shared_ptr<studentRecord>& TheStudent() const { return myTheStudent; }
    // The quiz's questions in page order.
    QList<std::shared_ptr<questionRecord>> Questions() const;
    bool HasEnded() const { return HasEndedQuiz; }
    int32_t PageLeft() const { return mPageLeft; }
    int32_t LastTop() const { return mLastTop; }
    int32_t WordBankDownRow() const { return mWordBankDownRow; }
    const QStringList& DesktopFilesAtStart() const { return StartingDesktopFiles; }
    bool Preview() const { return IsPreview; }

    // --- Operations ---
    // Starts the test: lays the window out, fills the header, settles the order of the questions,
    // opens the loading window and starts the loader; returns while the page is being built. The
    // window holds the session that downloaded the quiz until it closes: Done and Stop send the
    // results through it, and its close ends it. Without one (a preview) nothing is sent.
    void ShowFor(std::shared_ptr<Quiz> quiz, std::shared_ptr<studentRecord> student, bool preview,
        std::shared_ptr<StudentEntry> entry, std::shared_ptr<TestSession> session = nullptr);
    // The session the window holds; public so that tests can check which one it was handed.
    const std::shared_ptr<TestSession>& Session() const { return mySession; }
    // The page keys: Home, End, Page Up, Page Down, and Up and Down outside an essay area. A key
    // that takes the control with the keyboard out of view leaves the keyboard on the page itself;
    // the page stays where the key put it.
    bool HandleKey(const QString& key, bool inTextArea) override;
    // Scrolls the page so that the control (on the page) stands
    // whole inside the visible page with kFocusMargin to spare, its top first where it is taller
    // than that; a parked panel comes onto the page. The page follows the focus this way whenever
    // it moves from one control of the window to another (Tab, Shift+Tab, a click once the button
    // is released, a shortcut), but not when the window gets its focus back.
    void KeepInView(QWidget* control) override;
    static constexpr int32_t kFocusMargin = 20;
    void SetLastSelectedField(CPEditFieldBig* field) override;
    void UpdateWordBank(const QString& oldText, const QString& newText) override;
    void PanelHeightChanged(QuestionContainer* panel) override;
    // The teacher's switch of the graded answers: on the graded page it shows the question panels
    // (on) or the wait text (off); before the graded page it changes nothing.
    void SetDoShowResults(bool visible);
    // Whether the window holds answers that have not gone out: from the moment it opens until
    // its results were sent (never in a preview). The session keeps such a window open when it
    // fails, and sends the answers again from it.
    bool HoldsUnsentAnswers() const;
    // Quitting the program is refused while the window is open, during the test and on the
    // results page, until the window closes itself or the session's failure path closes it.
    bool RefusesQuit() const override { return !myAmClosingMyself; }
    // Once the answers went out, the refusal no longer says that Done sends them.
    QString QuitRefusalExplanation() const override;
    // The session tells that the answers were not sent (a failed upload, or a failure while the
    // test goes on); the window keeps them and offers to send them again.
    void ResultsNotSent();
    // The session lost its connection during the test and could not make it again: a notice over
    // the window says that the answers are kept and how to send them. It holds nothing up: the
    // student goes on answering while it stands, and Done sends the answers over a new connection.
    void ConnectionLost(const QString& title, const QString& explanation);
    // Moves the page by 20 pixels per wheel notch, within the scroll range.
    void Scroll(int32_t notches);
    void EndPreview();

    // The menu update's step for this window: Done and Cancel follow the page's buttons.
    void Event_EnableMenuItems();

    // --- Texts ---
    static const LocalizedText::Text kTestWindow_Stop;
    // The word bank's name for a screen reader.
    static const LocalizedText::Text kTestWindow_WordBank;
    static const LocalizedText::Text kTestWindow_Wait;
    static const LocalizedText::Text kTestWindow_LoadError;
    static const LocalizedText::Text kTestWindow_LoadErrorExplain;
    static const LocalizedText::Text kTestWindow_TimeExpired;
    static const LocalizedText::Text kTestWindow_TimeExpiredExplain;
    static const LocalizedText::Text kTestWindow_UnansweredQuestions;
    static const LocalizedText::Text kTestWindow_UnansweredQuestionsExplain;
    static const LocalizedText::Text kTestWindow_UnansweredDone;
    static const LocalizedText::Text kTestWindow_UnansweredGoBack;
    static const LocalizedText::Text kTestWindow_StopQuizExplainPellidor;
    static const LocalizedText::Text kTestWindow_StopQuizContinue;
    static const LocalizedText::Text kTestWindow_StopQuizStop;
    static const LocalizedText::Text kTestWindow_NotSent;
    static const LocalizedText::Text kTestWindow_NotSentExplain;
    static const LocalizedText::Text kTestWindow_NotSentSendAgain;
    static const LocalizedText::Text kTestWindow_NotSentClose;
    static const LocalizedText::Text kTestWindow_CloseUnsent;
    static const LocalizedText::Text kTestWindow_CloseUnsentExplain;
    static const LocalizedText::Text kTestWindow_QuitRefusedSent;

    // The screen the layouts use; tests give their own (full height and available area).
    struct ScreenArea
    {
        int32_t height = 0;
        QRect available;
    };
    static void SetScreenForTesting(std::optional<ScreenArea> screen);
    static ScreenArea MainScreen();

signals:
    // The page could not be built: the loading window is closed and the error has been shown;
    // whoever started the test leaves it through the quiz session's failure path (the window then
    // closes, which leaves kiosk mode).
    void LoadingFailed(const QString& reason);
    // The page is complete: the buttons are shown, the scroll range set, the countdown started.
    void LoadingFinished();
    // The quiz is over and the window closes on its own (not when the program quits): whoever
    // opened it shows a start window, the only window the student can go on from.
    void HandedBack();

public slots:
    // --- Event handlers, by the control and the event ---
    void QuizInfoBlock1_TimeExpired();
    void QuizInfoBlock1_DoneButton();
    void btnDone_Action();
    void btnStop_Action();
    void btnWaitDone_Action();
    void ScrollBar1_ValueChanged(int value);
    void ScrollBarAcross_ValueChanged(int value);
    bool _QuizDone_Action();
    bool _QuizCancel_Action();
    // The word bank: words drawn as links (pressed green, already an answer purple, unavailable
    // grey), a click on a word puts it into the answer field that last had the focus. By keyboard
    // the arrows choose a word (ringed while the list has the keyboard), and Return, Enter or
    // Space does with it what a click does.
    bool lstWordBank_CellTextPaint(QPainter* g, int32_t row, int32_t column, int32_t x, int32_t y);
    bool lstWordBank_CellBackgroundPaint(QPainter* g, int32_t row, int32_t column);
    void lstWordBank_CellMouseMove(int32_t row, int32_t column, int32_t x, int32_t y);
    bool lstWordBank_CellMouseDown(int32_t row, int32_t column, int32_t x, int32_t y);
    void lstWordBank_CellMouseDrag(int32_t row, int32_t column, int32_t x, int32_t y);
    void lstWordBank_CellMouseUp(int32_t row, int32_t column, int32_t x, int32_t y);
    void lstWordBank_Change();
    bool lstWordBank_KeyDown(const QString& key);

protected:
    // Window events.
    bool Event_KeyDown(const QString& key);
    bool Event_MouseWheel(int32_t x, int32_t y, int32_t deltaX, int32_t deltaY);
    bool Event_CancelClose() override;
    void Event_Close() override;

    // The two layouts.
    void ZoomFullScreen();
    void ZoomScreenHeight();

    // The end of the test: EndQuiz saves the answers, sends them and shows the score and the
    // graded page as the quiz allows; StopQuiz saves them with the time used, sends "STOP:" and
    // the results and closes; CloseQuiz is the window's own way to close, back to a start window.
    void EndQuiz();
    void StopQuiz();
    void CloseQuiz();

    void AddMenuHandlers();
    // CloseMyself's first step: the close that follows is let through. For a close that runs
    // without Qt's event delivery.
    void SetClosingMyself() { myAmClosingMyself = true; }

    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The window's introduction goes as the window is left once it was told (IntroduceQuiz).
    void changeEvent(QEvent* event) override;
    // Tab and Shift+Tab go through the page's controls in page order, making the panel of the
    // next question that can take the keyboard where it is not made.
    bool focusNextPrevChild(bool next) override;

private:
    winTest(QWidget* parent, bool showNow);
    // The end of construction that a new window does at once and one made ahead when it shows.
    void ShowAsNew();

    friend class TestPageLoader;

    // The page's limits: the buttons, when their row would end beyond kLastButtonBottom, are
    // parked at kParkedLeft, outside the page; the scrolling brings them in once they would end
    // above kBringInAbove. (Question panels are never parked: a panel is made only near the view.)
    static constexpr int32_t kLastButtonBottom = 32767;
    static constexpr int32_t kBringInAbove = 32000;
    static constexpr int32_t kParkedLeft = 10000;
    // The buttons' design places on the page, from its left edge.
    static constexpr int32_t kDoneLeft = 20;
    static constexpr int32_t kStopLeft = 112;
    static constexpr int32_t kWordBankWidth = 180;
    // A hostile quiz's page is cut off there: its coordinates, buttons and scroll range stay
    // within what a widget's coordinates hold.
    static constexpr int32_t kLargestPageBottom = 1 << 29;
    static constexpr int32_t kFullScreenPageTop = 40;

    void Layout();
    void CreateControls();
    void _CreateControls0();
    // The loader's run: the attachments' panels, the question panels, then LoaderFinished.
    CooperativeSteps TestLoadThread1_Run();
    // The page's first screen stands (or the whole page, when it is shorter): the loading window
    // goes, the keyboard goes to the first question's first answer unless the student put it
    // somewhere already, the countdown starts and Done and Stop work. Once per test.
    void FirstScreenStands();
    // The panel that measures the questions placed without panels of their own.
    QuestionContainer* NewMeasuringPanel();
    // Places the question at page position index by an estimate of its height, keeping the
    // orders the estimate drew; its panel is made at once where it stands in the view, soon where
    // near it.
    void PlaceEstimatedQuestion(
        int32_t index, int32_t height, const QList<int32_t>& choices, const QList<int32_t>& matches);
    // Every question is placed: the page's end stands, Done and Stop below it.
    void PagePlaced();
    // The student asked for the page's end while it is still placed: every question not placed
    // yet is placed at once at the mean height of those placed so far, and the page's end stands
    // below them; the loader then estimates them in page order (EstimateQuestionsPlacedForNow)
    // and measures them as it measures every estimate. Nothing before the first screen stands.
    void PlaceTheRestForNow();
    // Estimates the questions from `from` on that PlaceTheRestForNow placed, in page order, a few
    // milliseconds at a time, and moves what they change as measures are moved: what the student
    // sees stays where it is.
    CooperativeSteps EstimateQuestionsPlacedForNow(QuestionContainer& measuring, int32_t from);
    // Measures the questions placed by estimates exactly, outward from the view (below and above
    // it in turns), a few milliseconds at a time, and corrects their places.
    CooperativeSteps MeasureEstimatedQuestions(QuestionContainer& measuring);
    static constexpr qint64 kMeasuringBatchNs = 4'000'000;
    // Measures a question that only its panel can measure by making the panel in steps.
    CooperativeSteps MeasureByPanel(int32_t index);
    // Questions placed far from the view between two changes of the scroll range.
    static constexpr int32_t kScrollRangeEvery = 64;
    // The loader's turn while it places questions by their measures: placing takes about half
    // as long as in 4 ms turns while a student pages through the page.
    static constexpr qint64 kPlacingTurnNs = 24'000'000;
    // A page of at most this many questions is short: its panels near the view are made as its
    // placing ends.
    static constexpr int32_t kShortPage = 500;
    // The first question's first answer control, where it stands whole in view; null otherwise.
    QWidget* FirstAnswerOfFirstQuestion() const;
    // Ends the placing of the page (Done, Stop or the end of the time came first); the questions
    // not placed yet are answered from the record.
    void StopPlacing();
    void LoaderFinished();
    void LoaderFailed(const QString& reason);
    // Stops a loader that still runs, and closes its loading window.
    void StopLoading();
    void PlaceMenuBarAndContent();
    void FocusChanged(QWidget* old, QWidget* now);
    void FocusAfterRelease();
    // Gives the keyboard to the page itself (where the page keys and Space scroll it and Tab goes
    // to its first control) from a control of the window that had it, before that control is
    // hidden or disabled: the keyboard would pass on to the next control, and the page follow it.
    void KeyboardToPage();
    // What a screen reader is told of the quiz (winTestReading.cpp). During the test the header
    // reads as one label named by the quiz's name, author and instructions, a Tab stop with a
    // focus mark before the first question; the window is described by the same words until it
    // is left after the page stood active with them, so a reader hears them once as the page
    // opens, before the first answer. Once the header is filled.
    void IntroduceQuiz();
    // The score header is the results' summary for a screen reader: named by the score lines it
    // shows, then the quiz's name and author, and the wait text while that shows, a Tab stop with
    // a focus mark while it has something to say. Done and the teacher's switch keep it up to
    // date.
    void SummarizeResults();
    // The keyboard goes to the results' summary, where a reader starts on the results page (the
    // page itself when the summary has nothing to say).
    void KeyboardToSummary();
    // After Done's question and the sending: the window takes the keyboard back if no window of the
    // program has it (the box or the sending window, which had it, closed while the window took
    // none).
    void TakeKeyboardBack();
    // Whether the control stands whole in the visible page (one taller than that: fills it).
    bool StandsInView(const QWidget* control) const;
    // After a page key: the keyboard leaves a control out of view for the page itself.
    void KeyboardToPageOutOfView();
    // Where Tab and Shift+Tab go from the page itself: the first (last) control, in page order,
    // that stands whole in view, or else the first below (last above) the view, whose question's
    // panel is made where it is not; null where none is.
    QWidget* ControlFromThePage(bool next);
    // --- The panels in and near the view (winTestPanels.cpp) ---
    // A new panel for the question at page position index, hidden on the page canvas at its page
    // place (below the column for the next one), with the orders it drew before.
    QuestionContainer* NewQuestionPanel(int32_t index);
    // Makes the panel of a placed question now, in one go (for the graded page, its review), and
    // puts it on the page; null when it cannot be made.
    QuestionContainer* MakePanel(int32_t index);
    // A made panel goes on the page at its place, shown as the page shows its panels.
    void AdoptPanel(int32_t index, QuestionContainer* panel);
    // A made panel goes: its answer into the student record (during the test), its orders kept.
    void ReleasePanel(int32_t index);
    // A panel made only to learn its height goes.
    void DiscardPanel(int32_t index, QuestionContainer* panel);
    // Makes the panels that come into the view and lets go of those far from it; the ones near the
    // view follow in the next turns of the event loop (MakePanelsNearView).
    void KeepPanelsNearView();
    // Makes the panels near the view that are not made yet, the nearest first, for a few
    // milliseconds; comes back in the next turn while some are left.
    void MakePanelsNearView();
    // The same for at most turnNs (and one panel more), or all of them.
    void MakePanelsNearViewFor(qint64 turnNs);
    // Puts every made panel at its page place as the page stands scrolled.
    void PlaceMadePanels();
    // The question at page position index stands at a new height: the page below it moves.
    void SetQuestionHeight(int32_t index, int32_t height);
    // Exact heights of questions placed by estimates, each pair a question's index and its
    // height: what stands below each moves, the view's offset with the changes above it, so that
    // nothing the student sees moves. A question whose panel is made keeps its panel's height; a
    // question standing in the view without its panel (its panel could not be made) keeps its
    // place. With exact false, better estimates of questions placed for now, which stay to be
    // measured.
    void CorrectEstimatedHeights(const std::vector<std::pair<int32_t, int32_t>>& heights, bool exact = true);
    // Before the view goes to the page's end: the questions of its last screen that are placed
    // by estimates get their panels, and with them their own heights, so that the last question
    // and Done stand whole in view at once. Only while the student answers on a placed page.
    void MeasureTheLastScreen();
    // The scroll value the page goes to for a wanted one: within the scroll range, and where it
    // reaches the page's end, that end once its last screen is measured.
    int32_t ScrollValueFor(int64_t wanted);
    // The scroll bar's action (a drag, a click, its menu), before its value is set: one that
    // takes the page to the bar's end takes it to the page's true end.
    void ScrollBar1_Action(int action);
    // One of the quiz's own media panels changed its height from previousHeight (its movie
    // opened): the panels and questions below it move.
    void QuizMediaPanelResized(QWidget* panel, int32_t previousHeight);
    // What stands on the page below page position `below` has moved by `change`: the made panels
    // and the buttons go to their places and the scroll range follows, and when the change was
    // above the view, the view moves with it, so that what the student sees stays where it is.
    void PageMovedBelow(int64_t below, int32_t change);
    // The same for changes in many places: change in all, changeAbove of it above the view.
    void PageMoved(int64_t changeAbove, int64_t change);
    // How far above and below the view panels stay made.
    int64_t RoomAroundView() const;
    // Whether a panel at page top and of height lies in the view with RoomAroundView to spare
    // above and below; in the view itself.
    bool NearView(int64_t top, int32_t height) const;
    bool InView(int64_t top, int32_t height) const;
    // Whether a made panel stays made however far from the view: it holds the keyboard, the word
    // bank's field or a playing movie.
    bool Pinned(const QuestionContainer* panel) const;
    // The page position of the made panel that holds the widget, or -1.
    int32_t PanelIndexHolding(const QWidget* widget) const;
    // Where a control stands among the questions for the keyboard: its panel's page position,
    // -1 before the questions (the header, the attachments), the number of questions for Done,
    // Stop and the wait text's Done.
    int32_t PagePlace(const QWidget* widget) const;
    // The page's controls that take the keyboard, in page order: the header's and the
    // attachments' (and whatever else of the window comes before the panels), the made panels',
    // then Done, Stop and the wait text's Done.
    QList<QWidget*> FocusOrder() const;
    // A placed question whose panel may take the keyboard once made.
    bool MayTakeFocus(int32_t index) const;
    // The question's panel height, one-line answers and the like for the page's scroll range as
    // the loader places the questions.
    void SetScrollRangeSoFar();
    // Every question's answer as its panel would save it: the made panels' from their controls,
    // the others' from the record.
    void SaveEveryAnswer();
    // The one-line answers of the questions whose panels are not made, for the word bank, kept
    // up to date as panels are made and let go.
    void CountStoredOneLineAnswer(int32_t index, int32_t change);
    void CountStoredOneLineAnswers();
    // The keyboard goes through the page in its order: the header's and the panels' controls, then
    // Done and Stop.
    void PutButtonsLastInTabOrder();
    // The Done warning and the Stop question; overruled when the end of the time closed it (or
    // the window went) before the student answered.
    bool AskDuringTest(const QString& message, const QString& explanation, const QString& actionCaption,
        const QString& cancelCaption, bool& overruled);
    // Sends the results through the session; on a failure keeps the answers and offers to send
    // them again. True when they went out.
    bool SendTheResults();
    void OfferToSendAgain();
    // The teacher's machine has every answer: nothing is left to send, and the notice of a lost
    // connection, which said the answers were kept for sending, goes.
    void AnswersDelivered();
    // A notice tells of a situation while it lasts: the lost connection's goes once the answers
    // are delivered or the window closes.
    void CloseConnectionLost();
    void ConnectWordBank();
    // Gathers, sorts and lists the quiz's words beside the page in steps of their own.
    void StartWordBank();
    CooperativeSteps FillWordBank(std::shared_ptr<const Quiz> quiz);
    // The word bank's row of the word, letter case aside (the rows stand in that order); -1 for
    // none.
    int32_t WordBankRow(const QString& word) const;
    // Whether a cell event of the word bank acts: on a cell, the list enabled, words clickable.
    bool WordBankActive(int32_t row, int32_t column) const;
    int32_t WordWidth(int32_t row, int32_t column) const;
    // Puts the word of the row into the answer field that last had the focus, in place of its
    // answer, and gives that field the keyboard, the word selected.
    void EnterWord(int32_t row, int32_t column);
    // Whether some question's one-line answer is the word (letter case aside).
    bool WordInUse(const QString& word);
    // The score header and the graded page, or the close when the quiz shows no results.
    void ShowResults();
    // The graded page's reviews, which hold the correct answers: made by the loader's run once the
    // results may be shown (StartReviews), let go with their places when the teacher's switch
    // takes them back (DropReviews), the page then holding the summary and the wait text only.
    void StartReviews();
    void DropReviews();
    // The loader's run on the graded page: every question's review made, measured and placed.
    CooperativeSteps GradedPage_Run();
    // The graded page's buttons below its last panel, whose bottom is q, and its scroll range.
    void FinishGradedPage(int32_t q);
    void SetGradedScrollRange(int64_t bottom);

    // State, as the other parts of the window read and write it.
    // Where every placed question's panel stands, and the orders its panel drew.
    QuestionColumn myColumn;
    // The panels made, by page position.
    QMap<int32_t, QuestionContainer*> myPanels;
    // Makes the panels near the view between turns of the event loop.
    QTimer* myNearViewTimer = nullptr;
    // Whether made panels show on the graded page (the teacher's switch).
    bool myPanelsShown = true;
    // The loader is building the graded page's review of the panels.
    bool myReviewing = false;
    // The one-line answers (case-folded) of the questions whose panels are not made, with their
    // counts; counted when the word bank first asks.
    QHash<QString, int32_t> myStoredOneLineAnswers;
    bool myStoredOneLineAnswersCounted = false;
    std::shared_ptr<TestSession> mySession;
    bool myAmClosingMyself = false;
    std::shared_ptr<Quiz> myTheQuiz;
    std::shared_ptr<studentRecord> myTheStudent;
    int32_t mLastScrollValue = 0;
    bool HasEndedQuiz = false;
    // The page's order of the questions, as their numbers in the quiz: a long quiz has tens of
    // thousands, each held by the quiz already.
    QList<int32_t> myQuestionOrder;
    int32_t mPageLeft = 0;
    int32_t mLastTop = 0;
    int32_t mWordBankDownRow = -1;
    QPointer<CPEditFieldBig> mLastSelectedField;
    std::shared_ptr<StudentEntry> myTheStudentEntry;
    QList<QWidget*> myResourceContainers;
    QStringList StartingDesktopFiles;
    bool IsPreview = false;
    bool myLockedDown = false;
    // Eighths of a degree of wheel turn not yet taken as a whole notch.
    int32_t myWheelRemainder = 0;
    bool myQuestionOpen = false;
    bool myQuestionOverruled = false;
    bool mySending = false;
    bool myResultsSent = false;
    bool myAnswersUnsent = false;
    bool myStopped = false;
    bool myGradedPageShown = false;
    QPointer<QMessageBox> myConnectionLostNotice;
    // A control that took the focus from a press: the page follows it once the button is up.
    class ReleaseWatch;
    QPointer<QWidget> myFocusAfterRelease;
    // While the keyboard moves into view after a page key, the page does not follow it.
    bool myKeepingPageStill = false;
    // The page's first screen stood (FirstScreenStands ran); every question is placed.
    bool myFirstScreenStood = false;
    // The window was active with its introduction since the page stood.
    bool myIntroductionTold = false;
    bool myPagePlaced = false;
    ReleaseWatch* myReleaseWatch = nullptr;

    QMenuBar* myMenuBar = nullptr;
    QWidget* myContent = nullptr;
    Canvas* myCanvas1 = nullptr;
    QuizInfoBlock* myQuizInfoBlock1 = nullptr;
    CPPushButton* myBtnDone = nullptr;
    CPPushButton* myBtnStop = nullptr;
    CPStaticTextBig* myLblWait = nullptr;
    CPPushButton* myBtnWaitDone = nullptr;
    // The drop shadow around the page in full screen.
    std::unique_ptr<ShadowFrame> myShadowFrame;
    QScrollBar* myScrollBar1 = nullptr;
    // Sideways through a locked-down page wider than the screen; hidden where the page fits.
    QScrollBar* myScrollBarAcross = nullptr;
    // The page's left edge with the sideways scroll bar at its start.
    int32_t mPageLeftUnscrolled = 0;
    std::unique_ptr<TestPageLoader> myLoader;
    CPListboxSmall* myLstWordBank = nullptr;
    // Fills the word bank while the page is built: a list of a million words takes seconds.
    std::unique_ptr<TestPageLoader> myWordBankLoader;
};
