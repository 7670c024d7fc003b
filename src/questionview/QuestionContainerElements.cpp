#include "questionview/QuestionContainerElements.h"

#include "fonts/TextFonts.h"
#include "questionview/QuestionContainer.h"
#include "questionview/QuestionPanelHost.h"
#include "ui/ControlText.h"
#include "ui/EdgeLocks.h"
#include "ui/PagePanel.h"
#include "ui/PageWheelRule.h"
#include "ui/TextDirection.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <algorithm>
#include <cmath>

namespace QuestionContainerElements {

namespace {

// Where an element starts: its page of PagePanel1 and its design place there (the page panel's
// design place is 56, 90 on the panel).
struct StartingPlace
{
    int32_t page;
    int32_t left;
    int32_t top;
    int32_t width;
    int32_t height;
    bool lockedRight;
    // The element's text size at the design's interface font; 0 for the system's standard size.
    double textSize = 0;
};

// The design places on the panel, as the layout lists them.
// The matching rows' text size at the design's interface font.
constexpr double kMatchingTextSize = 11;
// The interface font's size the windows were laid out for, in pixels.
constexpr double kDesignInterfaceTextSize = 13;

constexpr StartingPlace kRadChoice { 0, 60, 94, 560, 20, true };
constexpr StartingPlace kChkChoice { 1, 60, 94, 560, 20, true };
constexpr StartingPlace kPopMatch { 4, 60, 94, 48, 18, false, kMatchingTextSize };
constexpr StartingPlace kLblMatch { 4, 116, 94, 173, 20, false, kMatchingTextSize };
constexpr StartingPlace kLblMatchList { 4, 316, 94, 300, 20, true, kMatchingTextSize };
constexpr StartingPlace kCanMCChoice { 0, 80, 114, 100, 20, false };
constexpr StartingPlace kCanMSChoice { 1, 80, 114, 100, 20, false };
constexpr StartingPlace kCanMatchCorrect { 4, 59, 94, 48, 18, false };
constexpr StartingPlace kCanAnsChoice { 6, 60, 90, 556, 34, false };

// The height of a button's first line, on which its indicator stands.
constexpr int kFirstLineHeight = 20;

// A text size of the design, grown in proportion to a larger interface font than the design's
// (a student's desktop may set one): the matching rows' letters and entries grow with the answer
// fields beside them rather than stay at the design's size. Never smaller than the design's.
double followingInterfaceFont(double designSize)
{
    const double interfaceSize = QFontInfo(QApplication::font()).pixelSize();
    return std::max(designSize, std::round(designSize * interfaceSize / kDesignInterfaceTextSize));
}

// The page an element of that array starts on. An element takes its text size from its page, made
// with it: a popup menu given a font of its own afterwards builds its whole list window at once,
// which made the matching rows the slowest part of a page.
QWidget* startingPage(QuestionContainer& panel, const StartingPlace& place)
{
    QWidget* page = panel.PagePanel1()->Page(place.page);
    if (place.textSize > 0) {
        const double size = followingInterfaceFont(place.textSize);
        if (ControlText::TextSize(page) != size)
            ControlText::SetTextSize(page, size);
    }
    return page;
}

// Puts a new element, made on its starting page, at its starting place, with its lock and its name
// in its array. The designed member (index 0) is made with its page, which may be after the panel
// got its width: it stands as if it had been made with the panel and followed its width since. A
// member added later starts at the design size, whatever the page's width.
template <typename Element>
void joinArray(Element* element, QList<Element*>& array, const char* arrayName, const StartingPlace& place)
{
    if (array.isEmpty()) {
        QuestionContainer::PlaceOnPage(
            element, place.left, place.top, place.width, place.height, place.lockedRight);
    } else {
        element->setGeometry(place.left - QuestionContainer::kPagePanelDesignLeft,
            place.top - QuestionContainer::kPagePanelDesignTop, place.width, place.height);
        if (place.lockedRight)
            EdgeLocks::SetLocks(element, EdgeLocks::StretchWidth);
    }
    element->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(arrayName)).arg(array.size()));
    array.append(element);
}

// The settings the matching labels share: small text in the page's colours, left-aligned,
// wrapping, opaque, not selectable.
void setUpMatchLabel(QLabel* label)
{
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    label->setAutoFillBackground(true);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
}

// The rectangle a wrapped caption is painted into: beside the indicator of the first line, from
// the top of the first line's text down to the button's bottom.
QRect wrappedCaptionRect(
    const QAbstractButton* button, const QStyleOptionButton& option, QStyle::SubElement contentsPlace)
{
    QStyleOptionButton firstLine = option;
    firstLine.rect = QRect(0, 0, button->width(), std::min(button->height(), kFirstLineHeight));
    const int left = button->style()->subElementRect(contentsPlace, &firstLine, button).left();
    const int top = std::max(0, (firstLine.rect.height() - button->fontMetrics().height()) / 2);
    return QRect(left, top, std::max(0, button->width() - left), std::max(0, button->height() - top));
}

// The height a button needs to show its whole caption, wrapped at its width in its own font, on
// a first line as high as the design's.
int32_t wrappedCaptionWidth(
    const QAbstractButton* button, const QStyleOptionButton& option, QStyle::SubElement contentsPlace)
{
    QStyleOptionButton firstLine = option;
    firstLine.rect = QRect(0, 0, button->width(), kFirstLineHeight);
    const int left = button->style()->subElementRect(contentsPlace, &firstLine, button).left();
    return std::max(0, button->width() - left);
}

int32_t wrappedCaptionHeight(const QAbstractButton* button, const QStyleOptionButton& option,
    QStyle::SubElement contentsPlace, const QString& caption)
{
    const int top = std::max(0, (kFirstLineHeight - button->fontMetrics().height()) / 2);
    const QRect area(0, 0, wrappedCaptionWidth(button, option, contentsPlace), QWIDGETSIZE_MAX);
    // In the font the button shows that caption in.
    const QFontMetrics shown(TextFonts::For(button->font(), caption));
    return top + shown.boundingRect(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, caption).height();
}

// Draws a radio button or check box with its caption wrapped at the button's width, the
// indicator beside the first line. The caption runs in its own direction, as a label shows it (a
// button lays its text out in the window's), standing beside the indicator either way.
void paintWrappedButton(QWidget* button, QStyleOptionButton option, const QString& caption,
    const QRect& textArea, QStyle::PrimitiveElement indicator, QStyle::SubElement indicatorPlace)
{
    QStylePainter painter(button);
    option.text.clear();
    QStyleOptionButton firstLine = option;
    firstLine.rect = QRect(0, 0, button->width(), std::min(button->height(), kFirstLineHeight));
    QStyleOptionButton mark = option;
    mark.rect = button->style()->subElementRect(indicatorPlace, &firstLine, button);
    painter.drawPrimitive(indicator, mark);
    if (caption.isEmpty())
        return;
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | TextDirection::DrawingFlags(caption);
    painter.drawItemText(
        textArea, flags, button->palette(), button->isEnabled(), caption, QPalette::WindowText);
    if (button->hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(button);
        focus.rect = painter.boundingRect(textArea, flags, caption).adjusted(-2, 0, 2, 0) & button->rect();
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace

// ---- The wrapping choice buttons ----

template <typename Button, QStyle::PrimitiveElement kIndicator, QStyle::SubElement kIndicatorArea,
    QStyle::SubElement kCaptionArea>
void WrappedChoice<Button, kIndicator, kIndicatorArea, kCaptionArea>::SetCaption(const QString& caption)
{
    myCaption = caption;
    ControlText::FitFontToText(this, caption);
    this->setAccessibleName(caption);
    this->update();
}

template <typename Button, QStyle::PrimitiveElement kIndicator, QStyle::SubElement kIndicatorArea,
    QStyle::SubElement kCaptionArea>
void WrappedChoice<Button, kIndicator, kIndicatorArea, kCaptionArea>::paintEvent(QPaintEvent*)
{
    QStyleOptionButton option;
    this->initStyleOption(&option);
    paintWrappedButton(this, option, myCaption, CaptionRect(), kIndicator, kIndicatorArea);
}

template <typename Button, QStyle::PrimitiveElement kIndicator, QStyle::SubElement kIndicatorArea,
    QStyle::SubElement kCaptionArea>
QRect WrappedChoice<Button, kIndicator, kIndicatorArea, kCaptionArea>::CaptionRect() const
{
    QStyleOptionButton option;
    this->initStyleOption(&option);
    return wrappedCaptionRect(this, option, kCaptionArea);
}

template <typename Button, QStyle::PrimitiveElement kIndicator, QStyle::SubElement kIndicatorArea,
    QStyle::SubElement kCaptionArea>
int32_t WrappedChoice<Button, kIndicator, kIndicatorArea, kCaptionArea>::CaptionHeightOf(
    const QString& caption) const
{
    QStyleOptionButton option;
    this->initStyleOption(&option);
    return wrappedCaptionHeight(this, option, kCaptionArea, caption);
}

template <typename Button, QStyle::PrimitiveElement kIndicator, QStyle::SubElement kIndicatorArea,
    QStyle::SubElement kCaptionArea>
int32_t WrappedChoice<Button, kIndicator, kIndicatorArea, kCaptionArea>::CaptionAreaWidth() const
{
    QStyleOptionButton option;
    this->initStyleOption(&option);
    return wrappedCaptionWidth(this, option, kCaptionArea);
}

template <typename Button, QStyle::PrimitiveElement kIndicator, QStyle::SubElement kIndicatorArea,
    QStyle::SubElement kCaptionArea>
bool WrappedChoice<Button, kIndicator, kIndicatorArea, kCaptionArea>::hitButton(const QPoint& at) const
{
    return this->rect().contains(at);
}

template <typename Button, QStyle::PrimitiveElement kIndicator, QStyle::SubElement kIndicatorArea,
    QStyle::SubElement kCaptionArea>
void WrappedChoice<Button, kIndicator, kIndicatorArea, kCaptionArea>::focusInEvent(QFocusEvent* event)
{
    Button::focusInEvent(event);
    if (myGotFocus)
        myGotFocus();
}

template class WrappedChoice<CPRadioButtonBig, QStyle::PE_IndicatorRadioButton,
    QStyle::SE_RadioButtonIndicator, QStyle::SE_RadioButtonContents>;
template class WrappedChoice<CPCheckBoxBig, QStyle::PE_IndicatorCheckBox, QStyle::SE_CheckBoxIndicator,
    QStyle::SE_CheckBoxContents>;

// ---- radChoice and chkChoice ----

radChoice::radChoice(QuestionContainer& panel)
    : RadioChoice(startingPage(panel, kRadChoice))
{
    joinArray(this, panel.myRadChoice, "radChoice", kRadChoice);
    setChecked(false);
    SetGotFocus([this, &panel] { panel.radChoice_GotFocus(this); });
    show();
}

chkChoice::chkChoice(QuestionContainer& panel)
    : CheckChoice(startingPage(panel, kChkChoice))
{
    joinArray(this, panel.myChkChoice, "chkChoice", kChkChoice);
    setChecked(false);
    SetGotFocus([this, &panel] { panel.chkChoice_GotFocus(this); });
    show();
}

// ---- popMatch ----

popMatch::popMatch(QuestionContainer& panel)
    : CPPopupMenuSmall(startingPage(panel, kPopMatch))
{
    joinArray(this, panel.myPopMatch, "popMatch", kPopMatch);
    PageWheelRule::Apply(this);
    connect(this, &popMatch::GotFocus, &panel, [this, &panel] { panel.popMatch_GotFocus(this); });
    connect(this, &QComboBox::currentIndexChanged, &panel, [this, &panel] { panel.popMatch_Change(this); });
    show();
}

void popMatch::focusInEvent(QFocusEvent* event)
{
    CPPopupMenuSmall::focusInEvent(event);
    emit GotFocus();
}

void popMatch::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Down:
        // Alt+Down opens the list.
        if ((event->modifiers() & Qt::AltModifier) != 0)
            break;
        [[fallthrough]];
    case Qt::Key_Up:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        // Left for the page, as the keys a closed menu does not take.
        event->ignore();
        return;
    default:
        break;
    }
    CPPopupMenuSmall::keyPressEvent(event);
}

void popMatch::showPopup()
{
    // The list opens beside the menu: over the question it answers, not over others below the
    // page's edge.
    if (QuestionPanelHost* host = QuestionPanelHost::Of(this))
        host->KeepInView(this);
    CPPopupMenuSmall::showPopup();
}

// ---- labels and canvases ----

lblMatch::lblMatch(QuestionContainer& panel)
    : CPStaticTextSmall(startingPage(panel, kLblMatch))
{
    setUpMatchLabel(this);
    joinArray(this, panel.myLblMatch, "lblMatch", kLblMatch);
    show();
}

lblMatchList::lblMatchList(QuestionContainer& panel)
    : CPStaticTextSmall(startingPage(panel, kLblMatchList))
{
    setUpMatchLabel(this);
    joinArray(this, panel.myLblMatchList, "lblMatchList", kLblMatchList);
    show();
}

canMCChoice::canMCChoice(QuestionContainer& panel)
    : ClickableCanvas(startingPage(panel, kCanMCChoice))
{
    joinArray(this, panel.myCanMCChoice, "canMCChoice", kCanMCChoice);
    show();
}

canMSChoice::canMSChoice(QuestionContainer& panel)
    : ClickableCanvas(startingPage(panel, kCanMSChoice))
{
    joinArray(this, panel.myCanMSChoice, "canMSChoice", kCanMSChoice);
    show();
}

canMatchCorrect::canMatchCorrect(QuestionContainer& panel)
    : Canvas(startingPage(panel, kCanMatchCorrect))
{
    setFocusPolicy(Qt::NoFocus);
    joinArray(this, panel.myCanMatchCorrect, "canMatchCorrect", kCanMatchCorrect);
    hide();
}

canAnsChoice::canAnsChoice(QuestionContainer& panel)
    : Canvas(startingPage(panel, kCanAnsChoice))
{
    setFocusPolicy(Qt::NoFocus);
    joinArray(this, panel.myCanAnsChoice, "canAnsChoice", kCanAnsChoice);
    show();
}

} // namespace QuestionContainerElements
