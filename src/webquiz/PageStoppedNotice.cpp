/*
 * Shows a title, an explanation and two buttons where the quiz page stood, and reports the buttons
 * through the signals LoadAgain and TerminateQuiz. The notice itself neither loads nor ends
 * anything: its owner must connect to those signals. SetReason changes the explanation, and
 * PlaceControls works out the positions anew whenever the text or the size changes.
 */
#include "webquiz/PageStoppedNotice.h"

#include "ui/PagePalette.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace {

// The texts stand in a column of at most this width, centred, this far below the top.
constexpr int kMostColumnWidth = 440;
// The least space left at each side of the column while the notice is wide enough for it.
constexpr int kMargin = 20;
constexpr int kTop = 60;
constexpr int kGap = 12;

} // namespace

const LocalizedText::Text PageStoppedNotice::kPageStopped_Title(
    u"PageStoppedNotice.kPageStopped_Title", u"The Quiz Page Has Stopped");
const LocalizedText::Text PageStoppedNotice::kPageStopped_Explain(u"PageStoppedNotice.kPageStopped_Explain",
    u"The web page of the quiz ended before its time: the computer may have run out of memory. Load "
    u"the page again to go on with the quiz; what you entered on it and did not submit may be gone. "
    u"Terminate Quiz ends the quiz.");
const LocalizedText::Text PageStoppedNotice::kPageStopped_NotAnsweringExplain(
    u"PageStoppedNotice.kPageStopped_NotAnsweringExplain",
    u"The web page of the quiz has not answered for a while: a script on it may be stuck. Load the "
    u"page again to go on with the quiz; what you entered on it and did not submit may be gone. "
    u"Terminate Quiz ends the quiz. Should the page answer again meanwhile, it comes back by itself.");
const LocalizedText::Text PageStoppedNotice::kPageStopped_LoadAgain(
    u"PageStoppedNotice.kPageStopped_LoadAgain", u"Load Page Again");
const LocalizedText::Text PageStoppedNotice::kPageStopped_TerminateQuiz(
    u"PageStoppedNotice.kPageStopped_TerminateQuiz", u"Terminate Quiz");

PageStoppedNotice::PageStoppedNotice(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PageStopped"));
    // It stands where the white page stood.
    PagePalette::Apply(this);
    // A child widget does not paint its background by default; without this, what lies behind the
    // notice would show through.
    setAutoFillBackground(true);

    myLblTitle = new QLabel(kPageStopped_Title(), this);
    myLblTitle->setObjectName(QStringLiteral("lblPageStopped"));
    myLblTitle->setTextFormat(Qt::PlainText);
    QFont bold = myLblTitle->font();
    bold.setBold(true);
    myLblTitle->setFont(bold);
    myLblTitle->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    myLblTitle->setWordWrap(true);

    myLblExplain = new QLabel(kPageStopped_Explain(), this);
    myLblExplain->setObjectName(QStringLiteral("lblPageStoppedExplain"));
    myLblExplain->setTextFormat(Qt::PlainText);
    myLblExplain->setWordWrap(true);

    // Made before the Terminate button, so it comes first in the Tab order although it stands to
    // the right.
    myBtnLoadAgain = new QPushButton(kPageStopped_LoadAgain(), this);
    myBtnLoadAgain->setObjectName(QStringLiteral("btnLoadAgain"));
    myBtnLoadAgain->setDefault(true);
    myBtnTerminate = new QPushButton(kPageStopped_TerminateQuiz(), this);
    myBtnTerminate->setObjectName(QStringLiteral("btnTerminateQuiz"));
    // Signal joined to signal: a click is passed straight on as the notice's own.
    connect(myBtnLoadAgain, &QPushButton::clicked, this, &PageStoppedNotice::LoadAgain);
    connect(myBtnTerminate, &QPushButton::clicked, this, &PageStoppedNotice::TerminateQuiz);
    PlaceControls();
}

void PageStoppedNotice::SetReason(Reason reason)
{
    myReason = reason;
    myLblExplain->setText(
        reason == NotAnswering ? kPageStopped_NotAnsweringExplain() : kPageStopped_Explain());
    // The two explanations differ in length and may wrap to different heights, so the buttons
    // below must move with them.
    PlaceControls();
}

void PageStoppedNotice::TakeFocus()
{
    myBtnLoadAgain->setFocus(Qt::OtherFocusReason);
}

void PageStoppedNotice::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceControls();
}

// Works from the top down: each label's height at the column's width sets where the next control
// begins, so the order of the steps matters.
void PageStoppedNotice::PlaceControls()
{
    // At width 800 the column is 440 and starts at 180; at 300 it is 260 and starts at 20. Below
    // 40 it is 0, never negative.
    const int column = std::max(0, std::min(kMostColumnWidth, width() - 2 * kMargin));
    const int left = (width() - column) / 2;
    int top = kTop;
    myLblTitle->setGeometry(left, top, column, myLblTitle->heightForWidth(column));
    top += myLblTitle->height() + kGap;
    myLblExplain->setGeometry(left, top, column, myLblExplain->heightForWidth(column));
    top += myLblExplain->height() + 2 * kGap;
    const QSize load = myBtnLoadAgain->sizeHint();
    const QSize terminate = myBtnTerminate->sizeHint();
    const int buttonsWidth = load.width() + kGap + terminate.width();
    // Centres the pair in the column: buttons of 100 and 120 take 232 with the gap, so in a column
    // of 440 they start 104 in. Where the column is narrower than the pair, they start at its left
    // edge.
    const int buttonsLeft = left + std::max(0, column - buttonsWidth) / 2;
    myBtnTerminate->setGeometry(buttonsLeft, top, terminate.width(), terminate.height());
    myBtnLoadAgain->setGeometry(buttonsLeft + terminate.width() + kGap, top, load.width(), load.height());
}
