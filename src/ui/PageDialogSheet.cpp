/*
 * Puts a page's question over that page and gathers one answer to it. The constructor builds only
 * the controls that the kind and the offer call for; the others stay null, and TakeFocus(), the
 * readers of the answer and PlaceBox() test for that. Button clicks, Return in the field and keys
 * that reach the sheet end in Answer(), which stores the result, hides the sheet and emits
 * Answered(). A resize of the page reaches eventFilter(), which resizes the sheet, and
 * resizeEvent() then has PlaceBox() work out the positions again.
 */
#include "ui/PageDialogSheet.h"

#include "util/LangConstants.h"
#include "util/LocalizedText.h"
#include "util/PlaceholderText.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

namespace {

const LocalizedText::Text kPageDialog_SiteSays(u"PageDialogSheet.kPageDialog_SiteSays", u"%x says:");
const LocalizedText::Text kPageDialog_PageSays(u"PageDialogSheet.kPageDialog_PageSays", u"This page says:");
const LocalizedText::Text kPageDialog_StopDialogs(
    u"PageDialogSheet.kPageDialog_StopDialogs", u"Don't let this page show more dialogs");

// The padding counts in it: at full width the controls get 440 - 2 * 12 = 416.
constexpr int kWidestBox = 440;
// Between the sheet's edges and the box.
constexpr int kMargin = 16;
// Between the box's edges and its controls.
constexpr int kPadding = 12;
// Between one control and the next, and between the two buttons.
constexpr int kGap = 8;
// A button with a longer text grows beyond this.
constexpr int kShortestButton = 80;
constexpr int kTallestMessage = 240;

QString shortened(const QString& message)
{
    // Counted in QString's 16-bit units: a message of 4000 stays whole, one of 4001 becomes its
    // first 4000 and the ellipsis.
    if (message.size() <= PageDialogSheet::kLongestMessage)
        return message;
    return message.left(PageDialogSheet::kLongestMessage) + QChar(0x2026);
}

} // namespace

PageDialogSheet::PageDialogSheet(QWidget* page, Kind kind, const QString& site, const QString& message,
    const QString& suggestedAnswer, bool offerToStop)
    : QWidget(page)
    , myKind(kind)
{
    setObjectName(QStringLiteral("PageDialog"));
    setAttribute(Qt::WA_NoMousePropagation);
    // The page's clicks stop here; the wheel too.
    setFocusPolicy(Qt::NoFocus);

    myBox = new QFrame(this);
    myBox->setObjectName(QStringLiteral("box"));
    myBox->setFrameShape(QFrame::StyledPanel);
    myBox->setFrameShadow(QFrame::Raised);
    // A dialog keeps the desktop's colours, also over a page that has the page's own.
    myBox->setPalette(QApplication::palette());
    // A child widget paints no background by itself, and the sheet's dimming would show through
    // the box.
    myBox->setAutoFillBackground(true);

    auto* who = myLblSite
        = new QLabel(site.isEmpty() ? kPageDialog_PageSays()
                                    : PlaceholderText::Fill(kPageDialog_SiteSays(), { { u"%x", site } }),
            myBox);
    who->setObjectName(QStringLiteral("lblSite"));
    who->setTextFormat(Qt::PlainText);
    // A long host name wraps rather than be cut.
    who->setWordWrap(true);
    QFont bold = who->font();
    bold.setBold(true);
    who->setFont(bold);

    // Made without a parent: setWidget() below hands it to the scroll area, which owns it from
    // then on.
    auto* text = myLblMessage = new QLabel(shortened(message));
    text->setObjectName(QStringLiteral("lblMessage"));
    // Left to itself a label guesses the format, and a message with tags in it could be laid out
    // as rich text.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A long message scrolls; a short one takes the lines it needs.
    auto* scroller = myMessageArea = new QScrollArea(myBox);
    scroller->setFrameShape(QFrame::NoFrame);
    // The label takes the width of the viewport and wraps there.
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setWidget(text);
    scroller->setFocusPolicy(Qt::NoFocus);

    if (kind == Prompt) {
        myFldAnswer = new QLineEdit(suggestedAnswer, myBox);
        myFldAnswer->setObjectName(QStringLiteral("fldAnswer"));
        myFldAnswer->setAccessibleName(shortened(message));
        // Typing replaces the suggested answer at once.
        myFldAnswer->selectAll();
        connect(myFldAnswer, &QLineEdit::returnPressed, this, [this] { Answer(true); });
    }
    if (offerToStop) {
        myChkStopDialogs = new QCheckBox(kPageDialog_StopDialogs(), myBox);
        myChkStopDialogs->setObjectName(QStringLiteral("chkStopDialogs"));
    }

    // Tab follows the order of creation, so Cancel, which stands to the left of OK, is reached
    // before it.
    if (kind != Alert) {
        myBtnCancel = new QPushButton(LangConstants::kGeneral_Cancel(), myBox);
        myBtnCancel->setObjectName(QStringLiteral("btnCancel"));
        // With the focus on Cancel, Return has to press Cancel. A button is auto-default by itself
        // only in a QDialog; without it the key could rise to keyPressEvent(), which answers OK.
        myBtnCancel->setAutoDefault(true);
        connect(myBtnCancel, &QPushButton::clicked, this, [this] { Answer(false); });
    }
    myBtnOK = new QPushButton(LangConstants::kGeneral_OK(), myBox);
    myBtnOK->setObjectName(QStringLiteral("btnOK"));
    myBtnOK->setAutoDefault(true);
    // The sheet is no QDialog, which would press its default button on Return; keyPressEvent()
    // does that here.
    myBtnOK->setDefault(true);
    connect(myBtnOK, &QPushButton::clicked, this, [this] { Answer(true); });
    setAccessibleName(who->text());
    setAccessibleDescription(text->text());

    // Qt does not resize a child with its parent, so the sheet watches the page for it.
    page->installEventFilter(this);
    // The sheet is still hidden here. Qt delivers the resize event before the first showing, and
    // PlaceBox() runs then.
    setGeometry(page->rect());
    raise();
}

void PageDialogSheet::TakeFocus()
{
    if (myFldAnswer != nullptr)
        myFldAnswer->setFocus(Qt::OtherFocusReason);
    else
        myBtnOK->setFocus(Qt::OtherFocusReason);
}

// Does not depend on Accepted(): a cancelled prompt still returns what stands in its field. An
// alert or confirm gives a null string.
QString PageDialogSheet::AnswerText() const
{
    return myFldAnswer != nullptr ? myFldAnswer->text() : QString();
}

// False where no offer was made. A tick counts with Cancel as well as with OK.
bool PageDialogSheet::StopChosen() const
{
    return myChkStopDialogs != nullptr && myChkStopDialogs->isChecked();
}

// The first answer counts and later ones are dropped, so Answered() is emitted once even if one
// Return arrives both from the field and through keyPressEvent(). The result is stored before the
// signal, since its receivers read it, and the sheet is hidden by then.
void PageDialogSheet::Answer(bool accepted)
{
    if (myAnswered)
        return;
    myAnswered = true;
    myAccepted = accepted;
    hide();
    emit Answered();
}

// The page already has its new size when its resize event is sent. The event is not consumed, so
// the page still handles it.
bool PageDialogSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

// The sheet takes no focus itself; keys come here when the focused control leaves them unaccepted.
// Escape gives true for an alert and false for a confirm or prompt. Other keys go to QWidget,
// which leaves them to rise to the parent.
void PageDialogSheet::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        Answer(myKind == Alert);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Answer(true);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void PageDialogSheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // An alpha of 64 out of 255 is about a quarter black: white beneath it shows as grey 191.
    painter.fillRect(rect(), QColor(0, 0, 0, 64));
}

void PageDialogSheet::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceBox();
}

void PageDialogSheet::PlaceBox()
{
    // The box is as wide as the sheet allows up to its widest, centred near the sheet's top; its
    // controls stand in one column in it, each as tall as its text needs at that width (measured
    // in the font that paints it), the message no taller than kTallestMessage, where it scrolls.
    const int width = std::max(0, std::min(kWidestBox, this->width() - 2 * kMargin));
    // A sheet 800 wide gives a box of 440 and controls of 416; one 300 wide gives 268 and 244.
    // Below 32 the box's width is 0, and the controls are still measured at a width of 1.
    const int inner = std::max(1, width - 2 * kPadding);
    int top = kPadding;
    // Moves top past the control and one gap, so the calls below must come in the order the
    // controls stand in.
    const auto place = [&top, inner](QWidget* control, int height) {
        control->setGeometry(kPadding, top, inner, height);
        top += height + kGap;
    };
    place(myLblSite, myLblSite->heightForWidth(inner));
    // The scroll bar's width is taken off even if no bar appears. Measured at the full width, a
    // text that then got a bar would wrap into more lines than counted.
    const int textWidth = std::max(1, inner - myMessageArea->verticalScrollBar()->sizeHint().width());
    place(myMessageArea, std::min(kTallestMessage, myLblMessage->heightForWidth(textWidth)));
    if (myFldAnswer != nullptr)
        place(myFldAnswer, myFldAnswer->sizeHint().height());
    if (myChkStopDialogs != nullptr)
        place(myChkStopDialogs, myChkStopDialogs->sizeHint().height());

    // The buttons run from right to left. With inner at 416 the edge is 428: an OK of 80 starts at
    // 348, and Cancel ends one gap before it, at 340.
    int right = kPadding + inner;
    int buttonsHeight = 0;
    for (QPushButton* button : { myBtnOK, myBtnCancel }) {
        if (button == nullptr)
            continue;
        const QSize wanted = button->sizeHint();
        const int buttonWidth = std::max(kShortestButton, wanted.width());
        button->setGeometry(right - buttonWidth, top, buttonWidth, wanted.height());
        right -= buttonWidth + kGap;
        buttonsHeight = std::max(buttonsHeight, wanted.height());
    }
    // The box ends at the sheet's lower margin at the latest: a sheet 600 high allows it 568.
    const int height = std::min(top + buttonsHeight + kPadding, std::max(0, this->height() - 2 * kMargin));
    myBox->setGeometry((this->width() - width) / 2, kMargin, width, height);
}
