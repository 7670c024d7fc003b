#include "testwindow/winTest.h"

#include "app/winMainWindow.h"
#include "questions/resource.h"
#include "questionview/MovieContainer.h"
#include "questionview/PictureZoomWindow.h"
#include "questionview/QuestionContainer.h"
#include "questionview/ResourceContainer.h"
#include "quiz/Quiz.h"
#include "students/studentRecord.h"
#include "testwindow/QuizInfoBlock.h"
#include "testwindow/TestMenuBar.h"
#include "testwindow/TestPageLoader.h"
#include "testwindow/TestSession.h"
#include "testwindow/winTestProgress.h"
#include "ui/BundleResources.h"
#include "ui/CPEditFieldBig.h"
#include "ui/CPListboxSmall.h"
#include "ui/CPPushButton.h"
#include "ui/CPStaticTextBig.h"
#include "ui/Canvas.h"
#include "ui/ControlText.h"
#include "ui/EdgeLocks.h"
#include "ui/GeneralDesktopChecks.h"
#include "ui/KeyText.h"
#include "ui/Kiosk.h"
#include "ui/LabelFit.h"
#include "util/General.h"
#include "util/LangConstants.h"
#include "util/LocalizedText.h"
#include "util/PlaceholderText.h"
#include "util/StaticRandom.h"
#include "util/Val.h"
#include "util/gui/GeneralWindows.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <exception>
#include <utility>

namespace {

// The page's limits: a question panel whose top would lie beyond kParkPanelsBeyond, and the
// buttons when their row would end beyond kLastButtonBottom, are parked at kParkedLeft, outside
// the page; the scrolling brings them in once they would end above kBringInAbove.
constexpr int32_t kParkPanelsBeyond = 30000;
constexpr int32_t kLastButtonBottom = 32767;
constexpr int32_t kBringInAbove = 32000;
constexpr int32_t kParkedLeft = 10000;
constexpr int32_t kParkedTop = 10;
constexpr int32_t kWordBankWidth = 180;
constexpr int32_t kFullScreenPageTop = 40;

std::optional<winTest::ScreenArea>& screenForTesting()
{
    static std::optional<winTest::ScreenArea> screen;
    return screen;
}

Canvas* shadowCanvas(QWidget* content, const char* name, int left, int top, int width, int height)
{
    auto* canvas = new Canvas(content);
    canvas->setObjectName(QLatin1String(name));
    canvas->setGeometry(left, top, width, height);
    canvas->hide();
    return canvas;
}

CPPushButton* pageButton(QWidget* page, const char* name, const QString& caption, int left, int width)
{
    auto* button = new CPPushButton(caption, page);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(left, 460, width, 20);
    button->setAutoDefault(false);
    button->hide();
    return button;
}

void drawScaled(QPainter* g, const QWidget* canvas, const BundlePicture& picture)
{
    // A picture that cannot be loaded leaves its edge blank.
    if (g != nullptr && picture)
        g->drawImage(QRect(0, 0, canvas->width(), canvas->height()), *picture);
}

} // namespace

winTest::winTest(QWidget* parent)
    : FrameworkWindow(DocumentWindow, MainScreenPlacement, parent)
{
    setObjectName(QStringLiteral("winTest"));
    // The window holds up to hundreds of panels: they go with it once it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
    AddMenuHandlers();
    OpenControls(this);
    show();
}

winTest::~winTest()
{
    // The loader's work refers to the window's panels: it goes first, with its loading window.
    StopLoading();
    myLoader.reset();
    // A window destroyed without being closed does not leave the desktop locked down.
    if (myLockedDown) {
        myLockedDown = false;
        try {
            Kiosk::ExitKioskMode();
        } catch (...) { }
    }
}

void winTest::StopLoading()
{
    if (!myLoader->IsRunning())
        return;
    myLoader->Stop();
    if (winTestProgress* loading = winTestProgress::Find())
        loading->close();
}

winTest* winTest::Find()
{
    for (int i = 0; i < WindowCount(); ++i)
        if (auto* w = qobject_cast<winTest*>(Window(i)))
            return w;
    return nullptr;
}

CPEditFieldBig* winTest::LastSelectedField() const
{
    return mLastSelectedField;
}

// ---- Construction --------------------------------------------------------------------------------

void winTest::Layout()
{
    setWindowTitle(LangConstants::kGeneral_Brelvox());
    // A title bar without close, minimise or zoom buttons.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    myMenuBar = TestMenuBar::Get()->AttachTo(this);
    myContent = new QWidget(this);
    myContent->setObjectName(QStringLiteral("ContentArea"));
    myContent->setAutoFillBackground(true);
    QPalette white = myContent->palette();
    white.setColor(QPalette::Window, Qt::white);
    myContent->setPalette(white);
    setPalette(white);
    setAutoFillBackground(true);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    SetContentHeight(kContentHeight);
}

void winTest::CreateControls()
{
    _CreateControls0();
}

void winTest::_CreateControls0()
{
    myCanvas1 = new Canvas(myContent);
    myCanvas1->setObjectName(QStringLiteral("Canvas1"));
    myCanvas1->setGeometry(0, 0, 640, 500);
    myCanvas1->setFocusPolicy(Qt::NoFocus);

    myQuizInfoBlock1 = new QuizInfoBlock(myCanvas1);
    myQuizInfoBlock1->setGeometry(0, 0, QuizInfoBlock::kDesignWidth, QuizInfoBlock::kDesignHeight);
    connect(myQuizInfoBlock1, &QuizInfoBlock::TimeExpired, this, &winTest::QuizInfoBlock1_TimeExpired);
    connect(myQuizInfoBlock1, &QuizInfoBlock::DoneButton, this, &winTest::QuizInfoBlock1_DoneButton);

    myBtnDone = pageButton(myCanvas1, "btnDone", LangConstants::kGeneral_Done(), 20, 80);
    connect(myBtnDone, &CPPushButton::Action, this, &winTest::btnDone_Action);
    myBtnStop = pageButton(myCanvas1, "btnStop", kTestWindow_Stop(), 112, 136);
    connect(myBtnStop, &CPPushButton::Action, this, &winTest::btnStop_Action);

    myLblWait = new CPStaticTextBig(myCanvas1);
    myLblWait->setObjectName(QStringLiteral("lblWait"));
    myLblWait->setGeometry(16, 237, 608, 20);
    myLblWait->setTextFormat(Qt::PlainText);
    myLblWait->setText(kTestWindow_Wait());
    ControlText::SetBold(myLblWait, true);
    ControlText::SetTextColor(myLblWait, Qt::black);
    myLblWait->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    myLblWait->setWordWrap(false);
    myLblWait->setAutoFillBackground(true);
    myLblWait->hide();

    myBtnWaitDone = pageButton(myCanvas1, "btnWaitDone", LangConstants::kGeneral_Done(), 21, 90);
    connect(myBtnWaitDone, &CPPushButton::Action, this, &winTest::btnWaitDone_Action);

    myCanLeft = shadowCanvas(myContent, "canLeft", -50, 54, 10, 100);
    connect(myCanLeft, &Canvas::Paint, this, &winTest::canLeft_Paint);
    myCanRight = shadowCanvas(myContent, "canRight", 675, 72, 10, 100);
    connect(myCanRight, &Canvas::Paint, this, &winTest::canRight_Paint);
    myCanBottomRight = shadowCanvas(myContent, "canBottomRight", 664, 512, 21, 17);
    connect(myCanBottomRight, &Canvas::Open, this, &winTest::canBottomRight_Open);
    myCanBottomLeft = shadowCanvas(myContent, "canBottomLeft", -13, 512, 18, 17);
    connect(myCanBottomLeft, &Canvas::Open, this, &winTest::canBottomLeft_Open);
    myCanTopLeft = shadowCanvas(myContent, "canTopLeft", -37, -29, 18, 14);
    connect(myCanTopLeft, &Canvas::Open, this, &winTest::canTopLeft_Open);
    myCanTopRight = shadowCanvas(myContent, "canTopRight", 645, -37, 21, 14);
    connect(myCanTopRight, &Canvas::Open, this, &winTest::canTopRight_Open);

    myScrollBar1 = new QScrollBar(Qt::Vertical, myContent);
    myScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    myScrollBar1->setGeometry(640, 0, 16, 500);
    myScrollBar1->setRange(0, 100);
    myScrollBar1->setValue(0);
    myScrollBar1->setSingleStep(20);
    myScrollBar1->setPageStep(500);
    myScrollBar1->setTracking(true);
    myScrollBar1->setFocusPolicy(Qt::StrongFocus);
    // The page keys and the wheel are the window's, also while the scroll bar has the focus.
    myScrollBar1->installEventFilter(this);
    connect(myScrollBar1, &QScrollBar::valueChanged, this, &winTest::ScrollBar1_ValueChanged);

    myCanTop = shadowCanvas(myContent, "canTop", 185, -45, 63, 10);
    connect(myCanTop, &Canvas::Paint, this, &winTest::canTop_Paint);
    myCanBottom = shadowCanvas(myContent, "canBottom", 251, 512, 63, 13);
    connect(myCanBottom, &Canvas::Paint, this, &winTest::canBottom_Paint);

    myLoader = std::make_unique<TestPageLoader>();

    myLstWordBank = new CPListboxSmall(myContent);
    myLstWordBank->setObjectName(QStringLiteral("lstWordBank"));
    myLstWordBank->setGeometry(697, 14, 150, 466);
    myLstWordBank->SetColumnCount(1);
    myLstWordBank->SetHasHeading(false);
    myLstWordBank->SetDefaultRowHeight(18);
    ControlText::SetTextSize(myLstWordBank, 11);
    myLstWordBank->setSelectionMode(QAbstractItemView::SingleSelection);
    myLstWordBank->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    myLstWordBank->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    myLstWordBank->setAttribute(Qt::WA_MacShowFocusRect, false);
    myLstWordBank->setEnabled(false);
    myLstWordBank->hide();
    ConnectWordBank();
}

void winTest::AddMenuHandlers()
{
    AddMenuHandler(QStringLiteral("QuizDone"), [this] { _QuizDone_Action(); });
    AddMenuHandler(QStringLiteral("QuizCancel"), [this] { _QuizCancel_Action(); });
}

// ---- The content area below the menu bar ------------------------------------------------------------

void winTest::PlaceMenuBarAndContent()
{
    const int32_t barHeight = myMenuBar->isHidden() ? 0 : myMenuBar->sizeHint().height();
    myMenuBar->setGeometry(0, 0, width(), barHeight);
    myContent->setGeometry(0, barHeight, width(), std::max(0, height() - barHeight));
}

void winTest::resizeEvent(QResizeEvent* event)
{
    FrameworkWindow::resizeEvent(event);
    PlaceMenuBarAndContent();
}

int32_t winTest::ContentTop() const
{
    return geometry().top() + myContent->y();
}

int32_t winTest::ContentHeight() const
{
    return myContent->height();
}

void winTest::SetContentTop(int32_t top)
{
    const int32_t barHeight = myMenuBar->isHidden() ? 0 : myMenuBar->sizeHint().height();
    QRect r = geometry();
    r.moveTop(top - barHeight);
    setGeometry(r);
}

void winTest::SetContentHeight(int32_t height)
{
    const int32_t barHeight = myMenuBar->isHidden() ? 0 : myMenuBar->sizeHint().height();
    // The window cannot be resized by the student: its size is fixed at what the layout gives it.
    setFixedSize(kContentWidth, height + barHeight);
    PlaceMenuBarAndContent();
}

int32_t winTest::WindowLeft(const QWidget* control) const
{
    return control->mapTo(myContent, QPoint(0, 0)).x();
}

int32_t winTest::WindowTop(const QWidget* control) const
{
    return control->mapTo(myContent, QPoint(0, 0)).y();
}

void winTest::SetWindowPosition(QWidget* control, int32_t left, int32_t top)
{
    QWidget* parent = control->parentWidget();
    const QPoint origin = parent == myContent ? QPoint(0, 0) : parent->mapTo(myContent, QPoint(0, 0));
    control->move(left - origin.x(), top - origin.y());
}

void winTest::Reparent(QWidget* control, QWidget* newParent)
{
    const int32_t left = WindowLeft(control);
    const int32_t top = WindowTop(control);
    const bool hidden = control->isHidden();
    control->setParent(newParent);
    SetWindowPosition(control, left, top);
    control->setVisible(!hidden);
}

// ---- Placement and lock-down ----------------------------------------------------------------------

void winTest::SetScreenForTesting(std::optional<ScreenArea> screen)
{
    screenForTesting() = screen;
}

winTest::ScreenArea winTest::MainScreen()
{
    if (screenForTesting())
        return *screenForTesting();
    ScreenArea area;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        area.height = screen->geometry().height();
    area.available = MainScreenAvailableArea();
    return area;
}

void winTest::ZoomFullScreen()
{
    StartingDesktopFiles = General::SecurityPreTest();
    Kiosk::EnterKioskMode();
    myLockedDown = true;
    // The whole screen: the menu bar is hidden as the system's is in kiosk mode; its shortcuts
    // still work.
    myMenuBar->hide();
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    showFullScreen();
    // A desktop without a window manager has nobody to act on the full-screen request.
    if (const QScreen* screen = this->screen())
        setGeometry(screen->geometry());
    PlaceMenuBarAndContent();

    const ScreenArea screen = MainScreen();
    mPageLeft = ToInt32(screen.available.width() / 2.0 - myCanvas1->width() / 2.0);
    mLastTop = kFullScreenPageTop;
    myCanvas1->setGeometry(mPageLeft, mLastTop, myCanvas1->width(), screen.height - mLastTop - 24);
    // The header stands on the page canvas: it follows the canvas to the page's top-left corner.
    SetWindowPosition(myQuizInfoBlock1, mPageLeft, mLastTop);

    myScrollBar1->setGeometry(
        mPageLeft + myCanvas1->width(), mLastTop, myScrollBar1->width(), myCanvas1->height());
    myScrollBar1->setPageStep(myScrollBar1->height());
    const bool wordBank = !myLstWordBank->isHidden();
    if (wordBank)
        myLstWordBank->setGeometry(myScrollBar1->x() + myScrollBar1->width() + 10, mLastTop + 10,
            myLstWordBank->width(), myScrollBar1->height() - 20);
    int32_t r = myScrollBar1->x() + myScrollBar1->width();
    if (wordBank)
        r = myLstWordBank->x() + myLstWordBank->width() + 10;

    const int32_t pageBottom = myCanvas1->y() + myCanvas1->height();
    myCanLeft->setGeometry(
        mPageLeft - myCanLeft->width(), mLastTop + 6, myCanLeft->width(), myCanvas1->height() - 10);
    myCanRight->setGeometry(r, mLastTop + 6, myCanRight->width(), myCanLeft->height());
    myCanTop->setGeometry(
        mPageLeft + 8, mLastTop - myCanTop->height(), r - myCanvas1->x() - 17, myCanTop->height());
    myCanBottom->setGeometry(mPageLeft + 8, pageBottom, r - myCanvas1->x() - 17, myCanBottom->height());
    myCanTopLeft->move(mPageLeft + 8 - myCanTopLeft->width(), mLastTop + 6 - myCanTopLeft->height());
    myCanTopRight->move(r - 9, mLastTop + 6 - myCanTopRight->height());
    myCanBottomLeft->move(mPageLeft + 8 - myCanBottomLeft->width(), pageBottom - 4);
    myCanBottomRight->move(r - 9, pageBottom - 4);
    for (Canvas* shadow : { myCanLeft, myCanRight, myCanTop, myCanBottom, myCanTopLeft, myCanTopRight,
             myCanBottomLeft, myCanBottomRight })
        shadow->show();
}

void winTest::ZoomScreenHeight()
{
    const ScreenArea screen = MainScreen();
    SetContentHeight(screen.available.height() - 65);
    SetContentTop(screen.available.top() + 50);
    const int32_t height = ContentHeight();
    myCanvas1->resize(myCanvas1->width(), height);
    myScrollBar1->resize(myScrollBar1->width(), height);
    myScrollBar1->setPageStep(myScrollBar1->height());
    if (!myLstWordBank->isHidden())
        myLstWordBank->resize(myLstWordBank->width(), myScrollBar1->height() - 20);
}

void winTest::canLeft_Paint(QPainter* g)
{
    drawScaled(g, myCanLeft, BundleResources::ShadowLeft());
}

void winTest::canRight_Paint(QPainter* g)
{
    drawScaled(g, myCanRight, BundleResources::ShadowRight());
}

void winTest::canTop_Paint(QPainter* g)
{
    drawScaled(g, myCanTop, BundleResources::ShadowTop());
}

void winTest::canBottom_Paint(QPainter* g)
{
    drawScaled(g, myCanBottom, BundleResources::ShadowBottom());
}

void winTest::canBottomRight_Open()
{
    if (const BundlePicture picture = BundleResources::ShadowBottomRight())
        myCanBottomRight->SetBackdrop(*picture);
}

void winTest::canBottomLeft_Open()
{
    if (const BundlePicture picture = BundleResources::ShadowBottomLeft())
        myCanBottomLeft->SetBackdrop(*picture);
}

void winTest::canTopLeft_Open()
{
    if (const BundlePicture picture = BundleResources::ShadowTopLeft())
        myCanTopLeft->SetBackdrop(*picture);
}

void winTest::canTopRight_Open()
{
    if (const BundlePicture picture = BundleResources::ShadowTopRight())
        myCanTopRight->SetBackdrop(*picture);
}

// ---- Opening a quiz and building the page ----------------------------------------------------------

void winTest::ShowFor(std::shared_ptr<Quiz> quiz, std::shared_ptr<studentRecord> student, bool preview,
    std::shared_ptr<StudentEntry> entry, std::shared_ptr<TestSession> session)
{
    mySession = std::move(session);
    myTheQuiz = std::move(quiz);
    myTheStudent = std::move(student);
    myTheStudentEntry = std::move(entry);
    IsPreview = preview;

    const QStringList words = myTheQuiz->ReturnWordBank();
    if (!words.isEmpty()) {
        EdgeLocks::SetWidth(myQuizInfoBlock1, myQuizInfoBlock1->width() - kWordBankWidth);
        myLblWait->resize(myLblWait->width() - kWordBankWidth, myLblWait->height() + 20);
        myLblWait->setWordWrap(true);
        myCanvas1->resize(myCanvas1->width() - kWordBankWidth, myCanvas1->height());
        myScrollBar1->move(myScrollBar1->x() - kWordBankWidth, myScrollBar1->y());
        myLstWordBank->move(myScrollBar1->x() + myScrollBar1->width() + 10, myLstWordBank->y());
        myLstWordBank->show();
        for (const QString& word : words)
            myLstWordBank->AddRow(word);
    }

    if (myTheQuiz->hideDesktop && !IsPreview)
        ZoomFullScreen();
    else
        ZoomScreenHeight();

    if (!myLstWordBank->isHidden())
        myQuizInfoBlock1->DisplayLinear();
    myQuizInfoBlock1->Initialize(*myTheQuiz, myTheStudent.get());

    mLastTop += myQuizInfoBlock1->height() + 10;

    mQuestions.clear();
    for (qsizetype i = 1; i < myTheQuiz->Questions.size(); ++i)
        mQuestions.append(myTheQuiz->Questions.at(i));
    if (myTheQuiz->giveRandomOrder) {
        QList<int32_t> order;
        for (int32_t i = 0; i < mQuestions.size(); ++i)
            order.append(i);
        StaticRandom::Shuffle(order);
        QList<std::shared_ptr<questionRecord>> shuffled;
        for (int32_t i : std::as_const(order))
            shuffled.append(mQuestions.at(i));
        mQuestions = shuffled;
    }

    winTestProgress::Get()->show();
    winTestProgress::Get()->repaint();

    QPointer<winTest> self(this);
    myLoader->Start(TestLoadThread1_Run(), [self](const QString& reason) {
        if (self)
            self->LoaderFailed(reason);
    });
}

CooperativeSteps winTest::TestLoadThread1_Run()
{
    // The quiz's own attachments, above the questions; never parked.
    for (qsizetype i = 0; i < myTheQuiz->Resources.size(); ++i) {
        const std::shared_ptr<resource> attachment = myTheQuiz->Resources.at(i);
        QWidget* panel = nullptr;
        const int32_t top = mLastTop - mLastScrollValue;
        if (attachment->type == 2) {
            auto* movie = new MovieContainer(myContent);
            movie->setGeometry(mPageLeft, top, MovieContainer::kInitialWidth, MovieContainer::kInitialHeight);
            EdgeLocks::SetWidth(movie, myCanvas1->width());
            movie->Initialize(*attachment);
            panel = movie;
        } else {
            auto* media = new ResourceContainer(myContent);
            media->setGeometry(
                mPageLeft, top, ResourceContainer::kInitialWidth, ResourceContainer::kInitialHeight);
            EdgeLocks::SetWidth(media, myCanvas1->width());
            media->Initialize(*attachment, myTheQuiz->hideDesktop);
            panel = media;
        }
        Reparent(panel, myCanvas1);
        panel->show();
        myResourceContainers.append(panel);
        mLastTop += panel->height();
        co_yield CooperativeSteps::Turn {};
    }

    // The questions, numbered from 1 in page order.
    bool parking = false;
    for (qsizetype i = 0; i < mQuestions.size(); ++i) {
        if (mLastTop > kParkPanelsBeyond)
            parking = true;
        auto* panel = new QuestionContainer(myContent);
        panel->setObjectName(QStringLiteral("QuestionContainer_%1").arg(i + 1));
        if (parking) {
            panel->move(kParkedLeft, kParkedTop);
            panel->DestinationTop = mLastTop;
        } else {
            // At its page top, wherever the page stands scrolled.
            panel->move(mPageLeft, mLastTop - mLastScrollValue);
        }
        panel->SetWidth(myCanvas1->width());
        co_await panel->InitializeSteps(static_cast<int32_t>(i + 1), mQuestions.at(i), myTheStudent);
        if (!parking)
            Reparent(panel, myCanvas1);
        panel->show();
        myContainers.append(panel);
        mLastTop += panel->height();
        co_yield CooperativeSteps::Turn {};
    }

    LoaderFinished();
}

void winTest::LoaderFinished()
{
    const int32_t rowTop = mLastTop + 10;
    const bool parkButtons = rowTop + myBtnDone->height() + 20 > kLastButtonBottom;
    if (parkButtons)
        SetWindowPosition(myBtnDone, kParkedLeft, WindowTop(myBtnDone));
    else
        SetWindowPosition(myBtnDone, WindowLeft(myBtnDone), rowTop - mLastScrollValue);
    myBtnDone->show();
    if (!myTheQuiz->requireToFinish) {
        myBtnStop->show();
        if (parkButtons)
            SetWindowPosition(myBtnStop, kParkedLeft, WindowTop(myBtnStop));
        else
            SetWindowPosition(myBtnStop, WindowLeft(myBtnStop), WindowTop(myBtnDone));
    }
    mLastTop = rowTop + myBtnDone->height() + 20;

    int32_t maximum = mLastTop - myScrollBar1->height();
    if (myTheQuiz->hideDesktop && !IsPreview)
        maximum -= kFullScreenPageTop;
    myScrollBar1->setMaximum(std::max(maximum, 0));

    if (winTestProgress* loading = winTestProgress::Find())
        loading->close();
    repaint();
    myQuizInfoBlock1->StartTimer();
    emit LoadingFinished();
}

void winTest::LoaderFailed(const QString& reason)
{
    if (winTestProgress* loading = winTestProgress::Find())
        loading->close();
    General::MessageBox(kTestWindow_LoadError(),
        PlaceholderText::Fill(kTestWindow_LoadErrorExplain(), { { u"%x", reason } }), true, this);
    myLoadFailure = reason;
    // No Done or Stop will ever show: the window closes (leaving kiosk mode), and whoever started
    // the test ends the session through its failure path.
    QPointer<winTest> self(this);
    emit LoadingFailed(reason);
    if (self && isVisible()) {
        AmClosingMyself = true;
        close();
    }
}

// ---- Scrolling and keys ---------------------------------------------------------------------------

void winTest::ScrollBar1_ValueChanged(int value)
{
    General::FreezeUpdate(this);
    myCanvas1->scroll(0, mLastScrollValue - value);
    mLastScrollValue = value;
    for (qsizetype n = myContainers.size() - 1; n >= 0; --n) {
        QuestionContainer* c = myContainers.at(n);
        if (c->DestinationTop == -1)
            break;
        if (c->DestinationTop - value + c->height() < kBringInAbove) {
            c->setParent(myCanvas1);
            SetWindowPosition(c, mPageLeft, c->DestinationTop - value);
            c->show();
            c->DestinationTop = -1;
        }
    }
    if (WindowLeft(myBtnDone) == kParkedLeft && !myContainers.isEmpty()) {
        QuestionContainer* last = myContainers.last();
        const int32_t lastTop = WindowTop(last);
        if (last->DestinationTop == -1
            && lastTop + last->height() + 10 + myBtnDone->height() + 20 < kBringInAbove) {
            SetWindowPosition(myBtnDone, mPageLeft + 20, lastTop + last->height() + 10);
            if (!myBtnStop->isHidden())
                SetWindowPosition(
                    myBtnStop, WindowLeft(myBtnDone) + myBtnDone->width() + 8, WindowTop(myBtnDone));
        }
    }
    General::UnfreezeUpdate(this);
}

void winTest::Scroll(int32_t notches)
{
    const int64_t wanted = static_cast<int64_t>(myScrollBar1->value()) + 20LL * notches;
    myScrollBar1->setValue(static_cast<int>(
        std::max<int64_t>(std::min<int64_t>(wanted, myScrollBar1->maximum()), myScrollBar1->minimum())));
}

bool winTest::HandleKey(const QString& key, bool inTextArea)
{
    QScrollBar* bar = myScrollBar1;
    switch (KeyCode(key)) {
    case 1:
        bar->setValue(0);
        return true;
    case 4:
        bar->setValue(bar->maximum());
        return true;
    case 11:
        bar->setValue(std::max(bar->value() - bar->pageStep(), 0));
        return true;
    case 12:
        bar->setValue(std::min(bar->value() + bar->pageStep(), bar->maximum()));
        return true;
    case 30:
        if (inTextArea)
            return false;
        bar->setValue(std::max(bar->value() - bar->singleStep(), 0));
        return true;
    case 31:
        if (inTextArea)
            return false;
        bar->setValue(std::min(bar->value() + bar->singleStep(), bar->maximum()));
        return true;
    default:
        return false;
    }
}

bool winTest::Event_KeyDown(const QString& key)
{
    return HandleKey(key, false);
}

bool winTest::Event_MouseWheel(int32_t, int32_t, int32_t, int32_t deltaY)
{
    Scroll(deltaY);
    return true;
}

void winTest::keyPressEvent(QKeyEvent* event)
{
    if (!IsModifierKey(event) && Event_KeyDown(KeyText(event))) {
        event->accept();
        return;
    }
    FrameworkWindow::keyPressEvent(event);
}

void winTest::wheelEvent(QWheelEvent* event)
{
    // Notches toward the end of the page are positive; a wheel turned away from the student
    // moves toward the top.
    // Fine-grained wheels and touchpads send parts of a notch: they add up to whole ones.
    myWheelRemainder -= event->angleDelta().y();
    const int32_t notches = myWheelRemainder / 120;
    myWheelRemainder -= notches * 120;
    const QPoint position = event->position().toPoint();
    if (notches != 0)
        Event_MouseWheel(position.x(), position.y(), -event->angleDelta().x() / 120, notches);
    event->accept();
}

bool winTest::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == myScrollBar1) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (!IsModifierKey(key) && Event_KeyDown(KeyText(key)))
                return true;
        } else if (event->type() == QEvent::Wheel) {
            wheelEvent(static_cast<QWheelEvent*>(event));
            return true;
        }
    }
    return FrameworkWindow::eventFilter(watched, event);
}

// ---- Menus ---------------------------------------------------------------------------------------

QAction* winTest::EditMenu() const
{
    return TestMenuBar::Get()->Item(QStringLiteral("EditMenu"));
}
QAction* winTest::EditSelectAll() const
{
    return TestMenuBar::Get()->Item(QStringLiteral("EditSelectAll"));
}
QAction* winTest::UntitledMenu0() const
{
    return TestMenuBar::Get()->Item(QStringLiteral("UntitledMenu0"));
}
QAction* winTest::EditClear() const
{
    return TestMenuBar::Get()->Item(QStringLiteral("EditClear"));
}
QAction* winTest::EditPaste() const
{
    return TestMenuBar::Get()->Item(QStringLiteral("EditPaste"));
}
QAction* winTest::EditCopy() const
{
    return TestMenuBar::Get()->Item(QStringLiteral("EditCopy"));
}
QAction* winTest::EditCut() const
{
    return TestMenuBar::Get()->Item(QStringLiteral("EditCut"));
}
QAction* winTest::UntitledMenu1() const
{
    return TestMenuBar::Get()->Item(QStringLiteral("UntitledMenu1"));
}
QAction* winTest::EditUndo() const
{
    return TestMenuBar::Get()->Item(QStringLiteral("EditUndo"));
}
QAction* winTest::kGeneral_QuizMenu() const
{
    return TestMenuBar::Get()->Item(QStringLiteral("kGeneral_QuizMenu"));
}
QAction* winTest::QuizCancel() const
{
    return TestMenuBar::Get()->Item(QStringLiteral("QuizCancel"));
}
QAction* winTest::QuizDone() const
{
    return TestMenuBar::Get()->Item(QStringLiteral("QuizDone"));
}

void winTest::Event_EnableMenuItems()
{
    if (!myBtnStop->isHidden() && myBtnStop->isEnabled())
        QuizCancel()->setEnabled(true);
    if (!myBtnDone->isHidden() && myBtnDone->isEnabled())
        QuizDone()->setEnabled(true);
    // On the results page waiting for the teacher, the wait text's Done stands for the page's.
    if (!myBtnWaitDone->isHidden() && myBtnWaitDone->isEnabled())
        QuizDone()->setEnabled(true);
}

bool winTest::_QuizDone_Action()
{
    // A parked button is still visible: the command works wherever the page stands.
    if (!myBtnDone->isHidden() && myBtnDone->isEnabled())
        myBtnDone->Push();
    else if (!myBtnWaitDone->isHidden() && myBtnWaitDone->isEnabled())
        myBtnWaitDone->Push();
    return false;
}

bool winTest::_QuizCancel_Action()
{
    if (!myBtnStop->isHidden() && myBtnStop->isEnabled())
        myBtnStop->Push();
    return false;
}

// ---- Closing -------------------------------------------------------------------------------------

bool winTest::Event_CancelClose()
{
    return !AmClosingMyself;
}

void winTest::Event_Close()
{
    // The loader stops at its next step and touches none of the panels that go with the window.
    StopLoading();
    // The session ends with the window that holds it: the answers go with the window.
    if (const std::shared_ptr<TestSession> session = std::exchange(mySession, nullptr))
        session->Closed();
    if (myLockedDown) {
        myLockedDown = false;
        // The desktop is cleaned whatever leaving the lock-down reports; the failure is reported
        // after that (the application's error dialog).
        std::exception_ptr leavingFailed;
        try {
            Kiosk::ExitKioskMode();
        } catch (...) {
            leavingFailed = std::current_exception();
        }
        General::SecurityPostTest(StartingDesktopFiles);
        if (leavingFailed)
            std::rethrow_exception(leavingFailed);
    }
}

// ---- Ending the test ------------------------------------------------------------------------------

bool winTest::AskDuringTest(const QString& message, const QString& explanation, const QString& actionCaption,
    const QString& cancelCaption, bool& overruled)
{
    QPointer<winTest> self(this);
    myQuestionOpen = true;
    myQuestionOverruled = false;
    // Locked down the question stands alone over the full-screen window; otherwise a sheet.
    const bool answer = General::AskQuestion(
        message, explanation, actionCaption, cancelCaption, true, myLockedDown ? nullptr : this);
    if (!self) {
        overruled = true;
        return false;
    }
    myQuestionOpen = false;
    overruled = myQuestionOverruled;
    return answer;
}

void winTest::btnDone_Action()
{
    // Nothing to end before a quiz was shown, nor while the results are being sent.
    if (!myTheQuiz || mySending)
        return;
    if (HasEndedQuiz) {
        if (myAnswersUnsent)
            OfferToSendAgain();
        else
            CloseQuiz();
        return;
    }
    if (IsPreview) {
        EndQuiz();
        return;
    }
    int32_t unanswered = 0;
    for (qsizetype i = 0; i < myContainers.size(); ++i) {
        if (myContainers.at(i)->IsUnanswered())
            ++unanswered;
    }
    if (unanswered == 0) {
        EndQuiz();
        return;
    }
    QPointer<winTest> self(this);
    bool overruled = false;
    const bool endAnyway = AskDuringTest(kTestWindow_UnansweredQuestions(),
        PlaceholderText::Fill(
            kTestWindow_UnansweredQuestionsExplain(), { { u"%x", QString::number(unanswered) } }),
        kTestWindow_UnansweredDone(), kTestWindow_UnansweredGoBack(), overruled);
    // The time may have run out meanwhile and ended the test, or the session closed the window.
    if (!self || overruled || HasEndedQuiz || !endAnyway)
        return;
    EndQuiz();
}

void winTest::QuizInfoBlock1_TimeExpired()
{
    if (!myTheQuiz || HasEndedQuiz)
        return;
    // The time decides: a Done warning or Stop question still open is closed as cancelled.
    if (myQuestionOpen) {
        myQuestionOverruled = true;
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    }
    QPointer<winTest> self(this);
    General::MessageBox(kTestWindow_TimeExpired(), kTestWindow_TimeExpiredExplain(), true, this);
    if (!self || HasEndedQuiz)
        return;
    EndQuiz();
}

void winTest::btnStop_Action()
{
    if (!myTheQuiz || mySending || HasEndedQuiz)
        return;
    if (IsPreview) {
        StopQuiz();
        return;
    }
    QPointer<winTest> self(this);
    bool overruled = false;
    const bool goOn = AskDuringTest(kTestWindow_UnansweredQuestions(), kTestWindow_StopQuizExplainPellidor(),
        kTestWindow_StopQuizContinue(), kTestWindow_StopQuizStop(), overruled);
    if (!self || overruled || HasEndedQuiz || goOn)
        return;
    StopQuiz();
}

void winTest::QuizInfoBlock1_DoneButton()
{
    if (HasEndedQuiz && !mySending)
        CloseQuiz();
}

void winTest::btnWaitDone_Action()
{
    if (!mySending)
        CloseQuiz();
}

void winTest::EndPreview()
{
    myBtnDone->Push();
}

void winTest::StopQuiz()
{
    myQuizInfoBlock1->StopTimer();
    if (IsPreview) {
        CloseQuiz();
        return;
    }
    for (qsizetype i = 0; i < myContainers.size(); ++i)
        myContainers.at(i)->SaveAnswer(*myTheStudent);
    // Only a countdown that ran used time; without one the time used stays as it was.
    if (myTheQuiz->timeLimit > 0 && myQuizInfoBlock1->CountdownStarted()) {
        const int64_t limit = static_cast<int64_t>(myTheQuiz->timeLimit) * (myTheQuiz->period == 1 ? 60 : 1);
        const int64_t used = limit - myQuizInfoBlock1->TimeLimitLeft();
        myTheStudent->TimeLimitAlreadyUsed = static_cast<int32_t>(std::clamp<int64_t>(used, 0, INT32_MAX));
    }
    myStopped = true;
    if (mySession)
        mySession->Stop();
    if (!SendTheResults())
        return;
    CloseQuiz();
}

bool winTest::SendTheResults()
{
    QPointer<winTest> self(this);
    // Held for the call: the window may go while the results are on their way.
    const std::shared_ptr<TestSession> session = mySession;
    mySending = true;
    const bool sent = session && session->SendResults();
    if (!self)
        return false;
    mySending = false;
    if (sent) {
        myAnswersUnsent = false;
        myResultsSent = true;
        return true;
    }
    // The answers are not thrown away: the window keeps them and offers to send them again.
    HasEndedQuiz = true;
    myAnswersUnsent = true;
    myBtnStop->hide();
    if (!myLstWordBank->isHidden())
        myLstWordBank->setEnabled(false);
    OfferToSendAgain();
    return false;
}

void winTest::OfferToSendAgain()
{
    QPointer<winTest> self(this);
    QWidget* parent = myLockedDown ? nullptr : this;
    while (myAnswersUnsent) {
        const bool again = General::AskQuestion(kTestWindow_NotSent(), kTestWindow_NotSentExplain(),
            kTestWindow_NotSentSendAgain(), kTestWindow_NotSentClose(), true, parent);
        if (!self)
            return;
        if (again) {
            const std::shared_ptr<TestSession> session = mySession;
            mySending = true;
            const bool sent = session && session->ResendResults();
            if (!self)
                return;
            mySending = false;
            if (!sent)
                continue;
            myAnswersUnsent = false;
            myResultsSent = true;
            if (myStopped)
                CloseQuiz();
            else
                ShowResults();
            return;
        }
        // Closing loses the answers: Return goes back to the window.
        const bool close
            = General::AskDestructiveQuestion(kTestWindow_CloseUnsent(), kTestWindow_CloseUnsentExplain(),
                kTestWindow_NotSentClose(), kTestWindow_UnansweredGoBack(), parent);
        if (!self)
            return;
        if (close)
            CloseQuiz();
        // Back to the window: its Done button offers the choice again.
        return;
    }
}

bool winTest::HoldsUnsentAnswers() const
{
    return myTheQuiz && !IsPreview && !myResultsSent && !AmClosingMyself;
}

void winTest::ResultsNotSent()
{
    // During the test nothing changes: Done sends the answers again through the session. An
    // upload that failed while the window waited for it is offered again when that wait returns.
    if (HasEndedQuiz && !mySending)
        myAnswersUnsent = true;
}

void winTest::ConnectionLost(const QString& title, const QString& explanation)
{
    // One notice at a time: a later loss replaces it.
    if (myConnectionLostNotice)
        myConnectionLostNotice->close();
    auto* notice = new QMessageBox(this);
    notice->setObjectName(QStringLiteral("ConnectionLostNotice"));
    notice->setAttribute(Qt::WA_DeleteOnClose);
    notice->setWindowModality(Qt::NonModal);
    notice->setWindowTitle(title);
    notice->setIcon(QMessageBox::Warning);
    notice->setTextFormat(Qt::PlainText);
    notice->setText(title);
    notice->setInformativeText(explanation);
    for (QLabel* label : notice->findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    notice->addButton(LangConstants::kGeneral_OK(), QMessageBox::AcceptRole);
    myConnectionLostNotice = notice;
    // Over the window it belongs to, also over a start window that came back meanwhile.
    show();
    raise();
    notice->show();
    notice->raise();
}

QMessageBox* winTest::ConnectionLostNotice() const
{
    return myConnectionLostNotice;
}

void winTest::EndQuiz()
{
    HasEndedQuiz = true;
    myQuizInfoBlock1->StopTimer();
    for (qsizetype i = 0; i < myContainers.size(); ++i) {
        QuestionContainer* panel = myContainers.at(i);
        panel->StopMovies();
        if (!IsPreview)
            panel->SaveAnswer(*myTheStudent);
    }
    if (IsPreview) {
        CloseQuiz();
        return;
    }
    // The word bank cannot change an answer any more.
    if (!myLstWordBank->isHidden())
        myLstWordBank->setEnabled(false);
    if (!SendTheResults())
        return;
    ShowResults();
}

void winTest::ShowResults()
{
    if (!myTheQuiz->showStudentsResults) {
        CloseQuiz();
        return;
    }
    if (!myLstWordBank->isHidden())
        myLstWordBank->setEnabled(false);
    myScrollBar1->setValue(0);
    myQuizInfoBlock1->InitializeScore(*myTheStudent);
    // The scroll value is 0: window positions are page positions.
    int32_t q = WindowTop(myQuizInfoBlock1) + myQuizInfoBlock1->height();
    const bool visible = mySession && mySession->ResultsShown();

    if (myTheQuiz->onlyShowScore) {
        while (!myResourceContainers.isEmpty())
            delete myResourceContainers.takeLast();
        while (!myContainers.isEmpty())
            delete myContainers.takeLast();
        update();
    } else {
        // The wait text stands below the score header however tall it grew, with its Done button
        // under it; while it shows, that button is the page's only Done (the page's own would
        // stand below the hidden panels, over or beside the wait text). A wait text wider than its
        // line in the desktop's font wraps and grows, and its Done button moves down with it.
        LabelFit::WrapAndGrow(myLblWait);
        SetWindowPosition(myLblWait, WindowLeft(myLblWait), std::max(WindowTop(myLblWait), q + 20));
        SetWindowPosition(
            myBtnWaitDone, WindowLeft(myBtnWaitDone), WindowTop(myLblWait) + myLblWait->height() + 20);
        myLblWait->setVisible(!visible);
        myBtnWaitDone->setVisible(!visible);
        myBtnDone->setVisible(visible);
        for (QWidget* panel : std::as_const(myResourceContainers)) {
            SetWindowPosition(panel, WindowLeft(panel), q);
            panel->setVisible(visible);
            q += panel->height();
        }
        bool parking = false;
        for (qsizetype i = 0; i < myContainers.size(); ++i) {
            QuestionContainer* panel = myContainers.at(i);
            if (q > kParkPanelsBeyond)
                parking = true;
            if (parking) {
                if (panel->DestinationTop == -1)
                    Reparent(panel, myContent);
                SetWindowPosition(panel, kParkedLeft, kParkedTop);
                panel->DestinationTop = q;
            } else {
                // A panel that loading parked comes onto the page in full, not just its top.
                if (panel->DestinationTop != -1) {
                    Reparent(panel, myCanvas1);
                    panel->DestinationTop = -1;
                }
                SetWindowPosition(panel, mPageLeft, q);
            }
            panel->setVisible(visible);
            panel->InitializeAnswer(*myTheStudent);
            q += panel->height();
        }
    }

    if (mLastTop + 10 + myBtnDone->height() + 20 > kLastButtonBottom)
        SetWindowPosition(myBtnDone, kParkedLeft, WindowTop(myBtnDone));
    else
        SetWindowPosition(myBtnDone, WindowLeft(myBtnDone), q + 10);
    myBtnStop->hide();

    const int32_t bottom = q + 10 + myBtnDone->height() + 20;
    int32_t maximum = bottom - ContentHeight();
    if (myTheQuiz->hideDesktop)
        maximum += kFullScreenPageTop;
    myScrollBar1->setMaximum(std::max(maximum, 0));
    myScrollBar1->setEnabled(visible);
    myGradedPageShown = true;
}

void winTest::SetDoShowResults(bool visible)
{
    if (!myTheQuiz || !myTheQuiz->showStudentsResults || myTheQuiz->onlyShowScore)
        return;
    // While the student still answers the switch changes nothing; the session keeps it, and the
    // graded page starts in its latest state.
    if (!myGradedPageShown)
        return;
    myLblWait->setVisible(!visible);
    myBtnWaitDone->setVisible(!visible);
    myBtnDone->setVisible(visible);
    for (qsizetype i = 0; i < myContainers.size(); ++i)
        myContainers.at(i)->setVisible(visible);
    myScrollBar1->setEnabled(visible);
}

void winTest::CloseQuiz()
{
    hide();
    winMainWindow::Shared()->show();
    AmClosingMyself = true;
    close();
}

// ---- The word bank -------------------------------------------------------------------------------

namespace {

const QColor kWordUnavailable(0xB2, 0xB2, 0xB2);
const QColor kWordPressed(0x00, 0x7E, 0x00);
const QColor kWordUsed(0x7E, 0x00, 0x70);
const QColor kWordFree(0x00, 0x00, 0xFF);

} // namespace

void winTest::ConnectWordBank()
{
    CPListboxSmall* list = myLstWordBank;
    connect(list, &CellEventsListbox::CellTextPaint, this,
        [this](QPainter* g, int32_t row, int32_t column, int32_t x, int32_t y, bool& handled) {
            handled = lstWordBank_CellTextPaint(g, row, column, x, y);
        });
    connect(list, &CellEventsListbox::CellBackgroundPaint, this,
        [this](QPainter* g, int32_t row, int32_t column, bool& handled) {
            handled = lstWordBank_CellBackgroundPaint(g, row, column);
        });
    connect(list, &CellEventsListbox::CellMouseMove, this, &winTest::lstWordBank_CellMouseMove);
    connect(list, &CellEventsListbox::CellMouseDrag, this, &winTest::lstWordBank_CellMouseDrag);
    connect(list, &CellEventsListbox::CellMouseUp, this, &winTest::lstWordBank_CellMouseUp);
    connect(list, &CellEventsListbox::CellMouseDown, this,
        [this](int32_t row, int32_t column, int32_t x, int32_t y, bool& follow) {
            follow = lstWordBank_CellMouseDown(row, column, x, y);
        });
    connect(list, &CellEventsListbox::Change, this, &winTest::lstWordBank_Change);
    connect(list, &CellEventsListbox::KeyDown, this,
        [this](const QString& key, bool& handled) { handled = lstWordBank_KeyDown(key); });
}

bool winTest::WordBankActive(int32_t row, int32_t column) const
{
    return row != -1 && column != -1 && myLstWordBank->isEnabled() && myTheQuiz && myTheQuiz->wbClicking;
}

int32_t winTest::WordWidth(int32_t row, int32_t column) const
{
    // Measured anew each time, in the list's own font.
    QImage picture(1, 1, QImage::Format_ARGB32);
    QPainter g(&picture);
    g.setFont(myLstWordBank->font());
    return g.fontMetrics().horizontalAdvance(myLstWordBank->Cell(row, column));
}

bool winTest::WordInUse(const QString& word) const
{
    // The panels are counted again at every step: the loader may add some meanwhile.
    for (qsizetype i = 0; i < myContainers.size(); ++i) {
        const CPEditFieldBig* field = myContainers.at(i)->fldAnswer();
        if (field != nullptr && field->text().compare(word, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool winTest::lstWordBank_CellTextPaint(QPainter* g, int32_t row, int32_t column, int32_t x, int32_t y)
{
    if (!myTheQuiz || !myTheQuiz->wbClicking)
        return false;
    if (row >= myLstWordBank->ListCount())
        return false;
    const QString word = myLstWordBank->Cell(row, column);
    QColor color = kWordFree;
    if (!myLstWordBank->isEnabled())
        color = kWordUnavailable;
    else if (row == mWordBankDownRow)
        color = kWordPressed;
    else if (WordInUse(word))
        color = kWordUsed;
    QFont font = g->font();
    font.setUnderline(true);
    g->setFont(font);
    g->setPen(color);
    g->drawText(x, y, word);
    return true;
}

bool winTest::lstWordBank_CellBackgroundPaint(QPainter*, int32_t, int32_t)
{
    // No background and no selection highlight.
    return true;
}

void winTest::lstWordBank_CellMouseMove(int32_t row, int32_t column, int32_t x, int32_t)
{
    QWidget* surface = myLstWordBank->viewport();
    if (!WordBankActive(row, column)) {
        surface->setCursor(Qt::ArrowCursor);
        return;
    }
    surface->setCursor(x <= WordWidth(row, column) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

bool winTest::lstWordBank_CellMouseDown(int32_t row, int32_t column, int32_t x, int32_t)
{
    if (!WordBankActive(row, column)) {
        mWordBankDownRow = -1;
        return false;
    }
    if (x <= WordWidth(row, column)) {
        mWordBankDownRow = row;
        myLstWordBank->InvalidateCell(row, column);
    }
    return true;
}

void winTest::lstWordBank_CellMouseDrag(int32_t row, int32_t column, int32_t x, int32_t y)
{
    if (!WordBankActive(row, column))
        return;
    const int32_t before = mWordBankDownRow;
    const bool onWord
        = x >= 0 && x <= WordWidth(row, column) && y >= 0 && y <= myLstWordBank->DefaultRowHeight();
    mWordBankDownRow = onWord ? row : -1;
    if (mWordBankDownRow != before)
        myLstWordBank->InvalidateCell(row, column);
}

void winTest::lstWordBank_CellMouseUp(int32_t row, int32_t column, int32_t x, int32_t y)
{
    if (!WordBankActive(row, column)) {
        mWordBankDownRow = -1;
        return;
    }
    const bool onWord
        = x >= 0 && x <= WordWidth(row, column) && y >= 0 && y <= myLstWordBank->DefaultRowHeight();
    if (onWord && mLastSelectedField) {
        QPointer<CPEditFieldBig> field = mLastSelectedField;
        const QString old = field->text();
        // The whole answer is replaced by the word.
        field->setText(myLstWordBank->Cell(row, column));
        if (field) {
            field->setFocus();
            field->selectAll();
        }
        for (int32_t r = 0; r < myLstWordBank->ListCount(); ++r) {
            if (myLstWordBank->Cell(r, 0).compare(old, Qt::CaseInsensitive) == 0) {
                myLstWordBank->InvalidateCell(r, 0);
                break;
            }
        }
    }
    mWordBankDownRow = -1;
    myLstWordBank->InvalidateCell(row, column);
}

void winTest::lstWordBank_Change()
{
    if (myLstWordBank->ListIndex() != -1)
        myLstWordBank->SetListIndex(-1);
}

bool winTest::lstWordBank_KeyDown(const QString& key)
{
    return HandleKey(key, false);
}

void winTest::SetLastSelectedField(CPEditFieldBig* field)
{
    mLastSelectedField = field;
    myLstWordBank->setEnabled(field != nullptr && !HasEndedQuiz);
}

void winTest::UpdateWordBank(const QString& oldText, const QString& newText)
{
    if (!myLstWordBank->isEnabled())
        return;
    for (int32_t r = 0; r < myLstWordBank->ListCount(); ++r) {
        const QString word = myLstWordBank->Cell(r, 0);
        if (word.compare(oldText, Qt::CaseInsensitive) == 0
            || word.compare(newText, Qt::CaseInsensitive) == 0)
            myLstWordBank->InvalidateCell(r, 0);
    }
}

// ---- Texts ---------------------------------------------------------------------------------------

QString winTest::kTestWindow_Stop(const QString& language)
{
    return LocalizedText::Lookup(
        QStringLiteral("winTest.kTestWindow_Stop"), QStringLiteral("Stop Taking Quiz"), language);
}

QString winTest::kTestWindow_Wait(const QString& language)
{
    return LocalizedText::Lookup(QStringLiteral("winTest.kTestWindow_Wait"),
        QStringLiteral(
            "You must wait for other students to finish the quiz before you can see your results."),
        language);
}

QString winTest::kTestWindow_LoadError(const QString& language)
{
    return LocalizedText::Lookup(
        QStringLiteral("winTest.kTestWindow_LoadError"), QStringLiteral("Error Loading Quiz"), language);
}

QString winTest::kTestWindow_LoadErrorExplain(const QString& language)
{
    return LocalizedText::Lookup(QStringLiteral("winTest.kTestWindow_LoadErrorExplain"),
        QStringLiteral("The quiz could not be shown (%x). The quiz session will now end."), language);
}

QString winTest::kTestWindow_TimeExpired(const QString& language)
{
    return LocalizedText::Lookup(
        QStringLiteral("winTest.kTestWindow_TimeExpired"), QStringLiteral("Time Limit Expired"), language);
}

QString winTest::kTestWindow_TimeExpiredExplain(const QString& language)
{
    return LocalizedText::Lookup(QStringLiteral("winTest.kTestWindow_TimeExpiredExplain"),
        QStringLiteral("The time limit for this assessment has expired. The assessment will now close."),
        language);
}

QString winTest::kTestWindow_UnansweredQuestions(const QString& language)
{
    return LocalizedText::Lookup(QStringLiteral("winTest.kTestWindow_UnansweredQuestions"),
        QStringLiteral("Unanswered Questions Warning"), language);
}

QString winTest::kTestWindow_UnansweredQuestionsExplain(const QString& language)
{
    return LocalizedText::Lookup(QStringLiteral("winTest.kTestWindow_UnansweredQuestionsExplain"),
        QStringLiteral("There are %x questions in this quiz that have not yet been answered."), language);
}

QString winTest::kTestWindow_UnansweredDone(const QString& language)
{
    return LocalizedText::Lookup(
        QStringLiteral("winTest.kTestWindow_UnansweredDone"), QStringLiteral("End Quiz Anyway"), language);
}

QString winTest::kTestWindow_UnansweredGoBack(const QString& language)
{
    return LocalizedText::Lookup(
        QStringLiteral("winTest.kTestWindow_UnansweredGoBack"), QStringLiteral("Go Back"), language);
}

QString winTest::kTestWindow_StopQuizExplainPellidor(const QString& language)
{
    return LocalizedText::Lookup(QStringLiteral("winTest.kTestWindow_StopQuizExplainPellidor"),
        QStringLiteral("Are you sure you want to stop taking the quiz? Your results will be saved, and you "
                       "can restart your quiz at a later time."),
        language);
}

QString winTest::kTestWindow_StopQuizContinue(const QString& language)
{
    return LocalizedText::Lookup(QStringLiteral("winTest.kTestWindow_StopQuizContinue"),
        QStringLiteral("Continue Taking Quiz"), language);
}

QString winTest::kTestWindow_StopQuizStop(const QString& language)
{
    return LocalizedText::Lookup(
        QStringLiteral("winTest.kTestWindow_StopQuizStop"), QStringLiteral("Stop Quiz"), language);
}

QString winTest::kTestWindow_NotSent(const QString& language)
{
    return LocalizedText::Lookup(
        QStringLiteral("winTest.kTestWindow_NotSent"), QStringLiteral("Results Not Sent"), language);
}

QString winTest::kTestWindow_NotSentExplain(const QString& language)
{
    return LocalizedText::Lookup(QStringLiteral("winTest.kTestWindow_NotSentExplain"),
        QStringLiteral("Your answers could not be sent to your teacher. They are kept in this window, and "
                       "you can try to send them again."),
        language);
}

QString winTest::kTestWindow_NotSentSendAgain(const QString& language)
{
    return LocalizedText::Lookup(
        QStringLiteral("winTest.kTestWindow_NotSentSendAgain"), QStringLiteral("Send Again"), language);
}

QString winTest::kTestWindow_NotSentClose(const QString& language)
{
    return LocalizedText::Lookup(
        QStringLiteral("winTest.kTestWindow_NotSentClose"), QStringLiteral("Close Quiz"), language);
}

QString winTest::kTestWindow_CloseUnsent(const QString& language)
{
    return LocalizedText::Lookup(
        QStringLiteral("winTest.kTestWindow_CloseUnsent"), QStringLiteral("Answers Not Sent"), language);
}

QString winTest::kTestWindow_CloseUnsentExplain(const QString& language)
{
    return LocalizedText::Lookup(QStringLiteral("winTest.kTestWindow_CloseUnsentExplain"),
        QStringLiteral(
            "Your answers were not sent to your teacher. If you close the quiz now, they are lost."),
        language);
}
