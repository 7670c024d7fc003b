/*
 * Stands in for a web page that ended or hangs, and turns the user's choice into signals. The kind
 * of window, fixed at construction, selects the title, the explanations and the second button; the
 * reason can change later and selects between two explanations. The notice does not load, end or
 * close anything itself: its buttons only emit signals for the owner to act on. Construction, a
 * new reason and a resize each lead to PlaceControls(), which measures the wrapped texts again.
 */
#include "ui/PageStoppedNotice.h"

#include "ui/PagePalette.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace {

// The texts stand in a column of at most this width, centred, this far below the top.
constexpr int kNoticeMostColumnWidth = 440;
// Kept free at both sides, and the least distance from the top.
constexpr int kNoticeMargin = 20;
constexpr int kNoticeTop = 60;
constexpr int kNoticeGap = 12;

} // namespace

const LocalizedText::Text PageStoppedNotice::kPageStopped_Title(
    u"PageStoppedNotice.kPageStopped_Title", u"The Quiz Page Has Stopped");
const LocalizedText::Text PageStoppedNotice::kPageStopped_Explain(u"PageStoppedNotice.kPageStopped_Explain",
    u"The web page of the quiz ended before its time: the computer may have run out of memory. Load "
    u"the page again to go on with the quiz; what you entered on it and did not submit may be gone. "
    u"Terminate Quiz ends the quiz.");
// The last sentence is a promise that PageAnswersAgain() keeps; change them together.
const LocalizedText::Text PageStoppedNotice::kPageStopped_NotAnsweringExplain(
    u"PageStoppedNotice.kPageStopped_NotAnsweringExplain",
    u"The web page of the quiz has not answered for a while: a script on it may be stuck. Load the "
    u"page again to go on with the quiz; what you entered on it and did not submit may be gone. "
    u"Terminate Quiz ends the quiz. Should the page answer again meanwhile, it comes back by itself.");
const LocalizedText::Text PageStoppedNotice::kPageStopped_LoadAgain(
    u"PageStoppedNotice.kPageStopped_LoadAgain", u"Load Page Again");
const LocalizedText::Text PageStoppedNotice::kPageStopped_TerminateQuiz(
    u"PageStoppedNotice.kPageStopped_TerminateQuiz", u"Terminate Quiz");
const LocalizedText::Text PageStoppedNotice::kPageStopped_PopUpTitle(
    u"PageStoppedNotice.kPageStopped_PopUpTitle", u"The Page Has Stopped");
const LocalizedText::Text PageStoppedNotice::kPageStopped_PopUpExplain(
    u"PageStoppedNotice.kPageStopped_PopUpExplain",
    u"The web page in this window ended before its time: the computer may have run out of memory. "
    u"Load the page again, or close the window; what you entered on the page and did not submit may "
    u"be gone.");
const LocalizedText::Text PageStoppedNotice::kPageStopped_PopUpNotAnsweringExplain(
    u"PageStoppedNotice.kPageStopped_PopUpNotAnsweringExplain",
    u"The web page in this window has not answered for a while: a script on it may be stuck. Load "
    u"the page again, or close the window; what you entered on the page and did not submit may be "
    u"gone. Should the page answer again meanwhile, it comes back by itself.");
const LocalizedText::Text PageStoppedNotice::kPageStopped_Close(
    u"PageStoppedNotice.kPageStopped_Close", u"Close");

PageStoppedNotice::PageStoppedNotice(QWidget* parent, Window window)
    : QWidget(parent)
    , myWindow(window)
{
    setObjectName(QStringLiteral("PageStopped"));
    // It stands where the white page stood.
    PagePalette::Apply(this);
    // A child widget does not paint its palette's window colour, here white, unless told to.
    setAutoFillBackground(true);

    myLblTitle = new QLabel(window == PopUpWindow ? kPageStopped_PopUpTitle() : kPageStopped_Title(), this);
    myLblTitle->setObjectName(QStringLiteral("lblPageStopped"));
    myLblTitle->setTextFormat(Qt::PlainText);
    QFont bold = myLblTitle->font();
    bold.setBold(true);
    myLblTitle->setFont(bold);
    myLblTitle->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    myLblTitle->setWordWrap(true);

    myLblExplain
        = new QLabel(window == PopUpWindow ? kPageStopped_PopUpExplain() : kPageStopped_Explain(), this);
    myLblExplain->setObjectName(QStringLiteral("lblPageStoppedExplain"));
    myLblExplain->setTextFormat(Qt::PlainText);
    myLblExplain->setWordWrap(true);

    myBtnLoadAgain = new QPushButton(kPageStopped_LoadAgain(), this);
    myBtnLoadAgain->setObjectName(QStringLiteral("btnLoadAgain"));
    myBtnLoadAgain->setDefault(true);
    // One signal passed on as another: the notice stays up after the click until it is hidden from
    // outside.
    connect(myBtnLoadAgain, &QPushButton::clicked, this, &PageStoppedNotice::LoadAgain);
    if (window == PopUpWindow) {
        myBtnLeave = new QPushButton(kPageStopped_Close(), this);
        myBtnLeave->setObjectName(QStringLiteral("btnClose"));
        connect(myBtnLeave, &QPushButton::clicked, this, &PageStoppedNotice::CloseWindow);
    } else {
        myBtnLeave = new QPushButton(kPageStopped_TerminateQuiz(), this);
        myBtnLeave->setObjectName(QStringLiteral("btnTerminateQuiz"));
        connect(myBtnLeave, &QPushButton::clicked, this, &PageStoppedNotice::TerminateQuiz);
    }
    // Places the controls for the size the notice starts with; resizeEvent() repeats this for
    // later sizes.
    PlaceControls();
}

// The title fits both reasons and stays. The explanations differ in length, and a new text brings
// no resize of the notice, so the controls are placed again here.
void PageStoppedNotice::SetReason(Reason reason)
{
    myReason = reason;
    if (myWindow == PopUpWindow)
        myLblExplain->setText(
            reason == NotAnswering ? kPageStopped_PopUpNotAnsweringExplain() : kPageStopped_PopUpExplain());
    else
        myLblExplain->setText(
            reason == NotAnswering ? kPageStopped_NotAnsweringExplain() : kPageStopped_Explain());
    PlaceControls();
}

void PageStoppedNotice::TakeFocus()
{
    myBtnLoadAgain->setFocus(Qt::OtherFocusReason);
}

void PageStoppedNotice::PageAnswersAgain(QWidget* page)
{
    // isHidden() asks about the notice itself. isVisible() would also be false while the whole
    // window is hidden, and the notice would then stay after the page had recovered.
    if (isHidden() || myReason != NotAnswering)
        return;
    // Asked before hide(), because hiding the widget that has the focus moves the focus elsewhere.
    // If the user was working outside the notice, the focus is left alone.
    const bool hadFocus = isAncestorOf(window()->focusWidget());
    hide();
    if (hadFocus)
        page->setFocus(Qt::OtherFocusReason);
}

void PageStoppedNotice::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceControls();
}

void PageStoppedNotice::PlaceControls()
{
    // A notice 800 wide gives a column of 440 starting at 180; one 300 wide gives 260 starting at
    // 20. Below 40 the column is 0.
    const int column = std::max(0, std::min(kNoticeMostColumnWidth, width() - 2 * kNoticeMargin));
    const int left = (width() - column) / 2;
    const int titleHeight = myLblTitle->heightForWidth(column);
    const int explainHeight = myLblExplain->heightForWidth(column);
    const QSize load = myBtnLoadAgain->sizeHint();
    const QSize leave = myBtnLeave->sizeHint();
    // A small window (a pop-up's) moves the texts up rather than cut the buttons off.
    const int contents
        = titleHeight + kNoticeGap + explainHeight + 2 * kNoticeGap + std::max(load.height(), leave.height());
    // With contents of 200, a height of 480 leaves room for 260 and the top stays at 60; a height
    // of 260 moves it up to 40, which keeps 20 free below the buttons. At 200 the result would be
    // -20, and the top margin of 20 wins.
    int top = std::clamp(height() - kNoticeMargin - contents, kNoticeMargin, kNoticeTop);
    myLblTitle->setGeometry(left, top, column, titleHeight);
    top += titleHeight + kNoticeGap;
    myLblExplain->setGeometry(left, top, column, explainHeight);
    top += explainHeight + 2 * kNoticeGap;
    // The pair is centred in the column, the leaving button first. With widths of 100 and 120 it
    // takes 232, so in a column of 440 it starts 104 in, and Load Page Again starts 112 further
    // on. A pair wider than the column starts at the column's left edge.
    const int buttonsWidth = load.width() + kNoticeGap + leave.width();
    const int buttonsLeft = left + std::max(0, column - buttonsWidth) / 2;
    myBtnLeave->setGeometry(buttonsLeft, top, leave.width(), leave.height());
    myBtnLoadAgain->setGeometry(buttonsLeft + leave.width() + kNoticeGap, top, load.width(), load.height());
}
