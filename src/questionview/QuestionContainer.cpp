#include "questionview/QuestionContainer.h"

#include "platform/RuntimeException.h"
#include "questions/questionRecord.h"
#include "questionview/QuestionAccessibility.h"
#include "questionview/QuestionContainerElements.h"
#include "questionview/QuestionPanelHost.h"
#include "ui/BundleResources.h"
#include "ui/CPEditFieldBig.h"
#include "ui/CPStaticText.h"
#include "ui/Canvas.h"
#include "ui/ControlText.h"
#include "ui/EdgeLocks.h"
#include "ui/PagePalette.h"
#include "ui/PagePanel.h"
#include "ui/PageWheelRule.h"
#include "ui/StaticText.h"
#include "ui/TextArea.h"
#include "util/LocalizedText.h"
#include "util/Val.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

namespace Elements = QuestionContainerElements;

namespace {

// The shadow and the face of the badge's number.
const QColor kBadgeShadow(0x44, 0x44, 0x44);
const QColor kBadgeNumber(0xFF, 0xFF, 0xFF);
// The text size of the essay area.
constexpr double kEssayTextSize = 11;

// A multi-line label that shows its own background (the page's): wrapping, not selectable.
void setUpPanelLabel(QLabel* label)
{
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    label->setAutoFillBackground(true);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
}

template <typename Element> Element* elementAt(const QList<Element*>& array, int32_t index)
{
    return index >= 0 && index < array.size() ? array.at(index) : nullptr;
}

} // namespace

QuestionContainer::QuestionContainer(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // The panel stands on the white test page: its texts, fields and buttons are painted for it,
    // whatever the desktop's colours.
    PagePalette::Apply(this);
    resize(kDesignWidth, kDesignHeight);
    QuestionAccessibility::Install();
    CreateControls();
}

QuestionContainer::~QuestionContainer() = default;

void QuestionContainer::CreateControls()
{
    // The frame every panel shows. The answer controls come with the page of PagePanel1 that
    // shows them (MakePage), the labels when they are first needed: a panel holds only what its
    // question's type uses.
    myCanQuestionNumber = new Canvas(this);
    myCanQuestionNumber->setObjectName(QStringLiteral("canQuestionNumber"));
    myCanQuestionNumber->setGeometry(kBadgeRight - kBadgeDesignWidth, 10, kBadgeDesignWidth, 24);
    myCanQuestionNumber->setFocusPolicy(Qt::NoFocus);
    myCanQuestionNumber->SetBackdrop(BadgePicture());
    connect(myCanQuestionNumber, &Canvas::Paint, this, &QuestionContainer::canQuestionNumber_Paint);
    connect(myCanQuestionNumber, &Canvas::Open, this, &QuestionContainer::canQuestionNumber_Open);

    myCanQuestion = new Canvas(this);
    myCanQuestion->setObjectName(QStringLiteral("canQuestion"));
    myCanQuestion->setGeometry(56, 10, 560, 72);
    EdgeLocks::SetLocks(myCanQuestion, EdgeLocks::StretchWidth);

    myPagePanel1 = new PagePanel(kPageCount, this);
    myPagePanel1->setObjectName(QStringLiteral("PagePanel1"));
    EdgeLocks::SetGeometry(
        myPagePanel1, kPagePanelDesignLeft, kPagePanelDesignTop, kPagePanelDesignWidth, 100);
    EdgeLocks::SetLocks(myPagePanel1, EdgeLocks::StretchWidth);
}

QWidget* QuestionContainer::MakePage(int32_t page)
{
    const bool made = myPagePanel1->HasPage(page);
    QWidget* onPage = myPagePanel1->Page(page);
    if (made || onPage == nullptr)
        return onPage;
    // The page's controls in the design's order, at their design places on the page as the panel
    // stands now.
    switch (page) {
    case kChoicesPage:
        new Elements::radChoice(*this);
        new Elements::canMCChoice(*this);
        break;
    case kMultipleSelectPage:
        new Elements::chkChoice(*this);
        new Elements::canMSChoice(*this);
        break;
    case kOneLinePage:
        myFldAnswer = new CPEditFieldBig(onPage);
        myFldAnswer->setObjectName(QStringLiteral("fldAnswer"));
        myFldAnswer->setAccessibleName(QuestionAccessibility::AnswerFieldName(mQuestionNumber));
        PlaceOnPage(myFldAnswer, 60, 94, 264, 22, false);
        myFldAnswer->setFrame(true);
        myFldAnswer->setMaxLength(std::numeric_limits<int>::max());
        myFldAnswer->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        connect(myFldAnswer, &SelectAllField::KeyDown, this,
            [this](const QString& key, bool& handled) { handled = fldAnswer_KeyDown(key); });
        connect(myFldAnswer, &SelectAllField::GotFocus, this, &QuestionContainer::fldAnswer_GotFocus);
        connect(myFldAnswer, &SelectAllField::TextChange, this, &QuestionContainer::fldAnswer_TextChange);
        break;
    case kEssayPage:
        myFldEssay = new TextArea(onPage);
        myFldEssay->setObjectName(QStringLiteral("fldEssay"));
        myFldEssay->setAccessibleName(QuestionAccessibility::AnswerFieldName(mQuestionNumber));
        ControlText::SetTextSize(myFldEssay, kEssayTextSize);
        PlaceOnPage(myFldEssay, 60, 94, 560, 96, true);
        PageWheelRule::Apply(myFldEssay);
        connect(myFldEssay, &TextArea::GotFocus, this, &QuestionContainer::fldEssay_GotFocus);
        connect(myFldEssay, &TextArea::KeyDown, this,
            [this](const QString& key, bool& handled) { handled = fldEssay_KeyDown(key); });
        connect(myFldEssay, &TextArea::MouseWheel, this,
            [this](int32_t x, int32_t y, int32_t deltaX, int32_t deltaY, bool& handled) {
                handled = fldEssay_MouseWheel(x, y, deltaX, deltaY);
            });
        break;
    case kMatchingPage:
        new Elements::popMatch(*this);
        new Elements::lblMatch(*this);
        new Elements::lblMatchList(*this);
        new Elements::canMatchCorrect(*this);
        break;
    case kTypedReviewPage:
        myCanAnswer = new Canvas(onPage);
        myCanAnswer->setObjectName(QStringLiteral("canAnswer"));
        myCanAnswer->setFocusPolicy(Qt::NoFocus);
        PlaceOnPage(myCanAnswer, 60, 94, 560, 22, true);
        break;
    case kChoiceReviewPage:
        new Elements::canAnsChoice(*this);
        break;
    case kUnknownTypePage:
        myLblCannotShow = new CPStaticTextBig(onPage);
        myLblCannotShow->setObjectName(QStringLiteral("lblCannotShow"));
        PlaceOnPage(myLblCannotShow, 60, 94, 560, 20, true);
        setUpPanelLabel(myLblCannotShow);
        myLblCannotShow->setText(kQuestionContainer_CannotShow());
        break;
    default:
        break;
    }
    return onPage;
}

void QuestionContainer::PrepareEveryKindOfControl()
{
    QuestionContainer panel;
    for (int32_t page = 0; page < kPageCount; ++page)
        panel.MakePage(page);
    panel.WrongAnswerExplanation();
    panel.QuestionLabel();
    panel.ensurePolished();
}

void QuestionContainer::ShowPage(int32_t page)
{
    MakePage(page);
    myPagePanel1->SetValue(page);
}

StaticText* QuestionContainer::WrongAnswerExplanation()
{
    if (myLblWrongAnswerExplanation == nullptr) {
        myLblWrongAnswerExplanation = new StaticText(this);
        myLblWrongAnswerExplanation->setObjectName(QStringLiteral("lblWrongAnswerExplanation"));
        // At its design place, its right edge as far from the panel's as designed.
        myLblWrongAnswerExplanation->setGeometry(56, 196, 564 + width() - kDesignWidth, 64);
        setUpPanelLabel(myLblWrongAnswerExplanation);
        EdgeLocks::SetLocks(myLblWrongAnswerExplanation, EdgeLocks::StretchWidth);
        myLblWrongAnswerExplanation->hide();
    }
    return myLblWrongAnswerExplanation;
}

CPStaticTextBig* QuestionContainer::QuestionLabel()
{
    if (myLblQuestion == nullptr) {
        myLblQuestion = new CPStaticTextBig(this);
        myLblQuestion->setObjectName(QStringLiteral("lblQuestion"));
        myLblQuestion->setGeometry(60, 14, 561, 20);
        setUpPanelLabel(myLblQuestion);
        myLblQuestion->hide();
    }
    return myLblQuestion;
}

void QuestionContainer::PlaceOnPage(
    QWidget* control, int32_t left, int32_t top, int32_t width, int32_t height, bool lockedRight)
{
    // The design places count on the 640-wide panel, whose page panel stands at 56, 90 and is 568
    // wide: a control locked to the right edge keeps its design distance to the page's right edge
    // however wide the page has become since.
    const QWidget* page = control->parentWidget();
    const int32_t grown = lockedRight && page != nullptr ? page->width() - kPagePanelDesignWidth : 0;
    control->setGeometry(left - kPagePanelDesignLeft, top - kPagePanelDesignTop, width + grown, height);
    if (lockedRight)
        EdgeLocks::SetLocks(control, EdgeLocks::StretchWidth);
}

bool QuestionContainer::event(QEvent* event)
{
    // The loading window is modal while the page is built. When it closes, Qt passes the news
    // that the window is no longer blocked to every widget inside it, one by one: tens of
    // thousands on a long page, in one turn of the event loop. Blocking is the window's own state
    // and nothing inside a panel acts on it, so the news stops at the panel.
    if (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked)
        return true;
    return QWidget::event(event);
}

void QuestionContainer::MakePictures()
{
    for (const Canvas* canvas : findChildren<Canvas*>())
        canvas->Backdrop();
}

void QuestionContainer::SetWidth(int32_t width)
{
    EdgeLocks::SetWidth(this, width);
}

// ---- Control arrays ----

Elements::radChoice* QuestionContainer::radChoice(int32_t index) const
{
    return elementAt(myRadChoice, index);
}

Elements::chkChoice* QuestionContainer::chkChoice(int32_t index) const
{
    return elementAt(myChkChoice, index);
}

Elements::popMatch* QuestionContainer::popMatch(int32_t index) const
{
    return elementAt(myPopMatch, index);
}

Elements::lblMatch* QuestionContainer::lblMatch(int32_t index) const
{
    return elementAt(myLblMatch, index);
}

Elements::lblMatchList* QuestionContainer::lblMatchList(int32_t index) const
{
    return elementAt(myLblMatchList, index);
}

Elements::canMatchCorrect* QuestionContainer::canMatchCorrect(int32_t index) const
{
    return elementAt(myCanMatchCorrect, index);
}

// ---- Texts ----

const LocalizedText::Text QuestionContainer::kQuestionContainer_PointValue(
    u"QuestionContainer.kQuestionContainer_PointValue", u"(%x points)");
const LocalizedText::Text QuestionContainer::kQuestionContainer_PointValueMS(
    u"QuestionContainer.kQuestionContainer_PointValueMS", u"(%x points per correct choice)");
const LocalizedText::Text QuestionContainer::kQuestionContainer_PointValueMT(
    u"QuestionContainer.kQuestionContainer_PointValueMT", u"(%x points per match)");
const LocalizedText::Text QuestionContainer::kQuestionContainer_AccessibleName(
    u"QuestionContainer.kQuestionContainer_AccessibleName", u"Question %x: %y");
const LocalizedText::Text QuestionContainer::kQuestionContainer_CannotShow(
    u"QuestionContainer.kQuestionContainer_CannotShow", u"This question cannot be shown.");

// ---- Building the panel ----

void QuestionContainer::Initialize(
    int32_t number, std::shared_ptr<questionRecord> question, std::shared_ptr<studentRecord> student)
{
    InitializeSteps(number, std::move(question), std::move(student)).RunToEnd();
}

CooperativeSteps QuestionContainer::InitializeSteps(
    int32_t number, std::shared_ptr<questionRecord> question, std::shared_ptr<studentRecord> student)
{
    if (!question)
        throw NilObjectException(QStringLiteral("QuestionContainer.Initialize: question is nil."));
    if (!student)
        throw NilObjectException(QStringLiteral("QuestionContainer.Initialize: student is nil."));
    mQuestionNumber = number;
    mQuestion = std::move(question);
    FitBadge();
    LoadQuestionField();
    co_await LoadResources();
    // The answer controls are made after the attachments' panels: the keyboard meets the
    // attachments first, as the page shows them.
    co_await LoadAnswerFields(std::move(student));
}

// ---- The number badge ----

QPoint QuestionContainer::BadgeNumberOrigin(
    const QFontMetricsF& metrics, const QString& text, const QSize& canvas)
{
    const double x = canvas.width() / 2.0 - metrics.horizontalAdvance(text) / 2.0;
    const double y = canvas.height() / 2.0 + metrics.ascent() / 2.0 - 2;
    return QPoint(ToInt32(x), ToInt32(y));
}

void QuestionContainer::canQuestionNumber_Paint(QPainter* g)
{
    const QString text = QString::number(mQuestionNumber);
    g->setFont(myCanQuestionNumber->font());
    const QPoint at = BadgeNumberOrigin(
        QFontMetricsF(myCanQuestionNumber->font(), myCanQuestionNumber), text, myCanQuestionNumber->size());
    g->setPen(kBadgeShadow);
    g->drawText(at + QPoint(1, 1), text);
    g->setPen(kBadgeNumber);
    g->drawText(at, text);
}

void QuestionContainer::canQuestionNumber_Open()
{
    myCanQuestionNumber->SetBackdrop(BadgePicture());
}

void QuestionContainer::FitBadge()
{
    // The badge grows to the left, into the page's margin, as far as its number needs (its right
    // edge stays beside the question's text); a number longer than the margin holds is drawn
    // smaller, a tenth at a time.
    const QString text = QString::number(mQuestionNumber);
    const int32_t most = kBadgeRight - kBadgeLeast;
    QFont font = myCanQuestionNumber->font();
    const auto advance = [&] { return QFontMetricsF(font, myCanQuestionNumber).horizontalAdvance(text); };
    double shown = advance();
    bool smaller = false;
    for (int step = 0; shown + 2 * kBadgePadding > most && step < 20; ++step) {
        if (font.pixelSize() > 0)
            font.setPixelSize(std::max(1, font.pixelSize() - std::max(1, font.pixelSize() / 10)));
        else
            font.setPointSizeF(font.pointSizeF() * 0.9);
        smaller = true;
        shown = advance();
    }
    if (smaller)
        myCanQuestionNumber->setFont(font);
    const int32_t width
        = std::clamp(static_cast<int32_t>(std::ceil(shown)) + 2 * kBadgePadding, kBadgeDesignWidth, most);
    if (width == myCanQuestionNumber->width())
        return;
    myCanQuestionNumber->setGeometry(
        kBadgeRight - width, myCanQuestionNumber->y(), width, myCanQuestionNumber->height());
    myCanQuestionNumber->SetBackdrop(BadgePicture());
}

QImage QuestionContainer::BadgePicture() const
{
    const BundlePicture badge = BundleResources::basecirclewide();
    if (!badge)
        return QImage();
    const QImage& source = *badge;
    const int32_t width = myCanQuestionNumber->width();
    if (width <= source.width())
        return myCanQuestionNumber->AtDeviceRatio(source);
    // The round ends as drawn, the straight middle stretched between them.
    const double ratio = myCanQuestionNumber->devicePixelRatioF();
    const int32_t height = source.height();
    QImage shown(static_cast<int>(std::ceil(width * ratio)), static_cast<int>(std::ceil(height * ratio)),
        QImage::Format_ARGB32_Premultiplied);
    if (shown.isNull())
        return myCanQuestionNumber->AtDeviceRatio(source);
    shown.setDevicePixelRatio(ratio);
    shown.fill(Qt::transparent);
    QPainter g(&shown);
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    const int32_t end = height / 2;
    const int32_t middle = source.width() - 2 * end;
    g.drawImage(QRectF(0, 0, end, height), source, QRectF(0, 0, end, height));
    g.drawImage(QRectF(end, 0, width - 2 * end, height), source, QRectF(end, 0, middle, height));
    g.drawImage(QRectF(width - end, 0, end, height), source, QRectF(end + middle, 0, end, height));
    return shown;
}

// ---- Hooks into the test window ----

void QuestionContainer::radChoice_GotFocus(QuestionContainerElements::radChoice*)
{
    if (QuestionPanelHost* host = QuestionPanelHost::Of(this))
        host->SetLastSelectedField(nullptr);
}

void QuestionContainer::chkChoice_GotFocus(QuestionContainerElements::chkChoice*)
{
    if (QuestionPanelHost* host = QuestionPanelHost::Of(this))
        host->SetLastSelectedField(nullptr);
}

void QuestionContainer::popMatch_GotFocus(QuestionContainerElements::popMatch*)
{
    if (QuestionPanelHost* host = QuestionPanelHost::Of(this))
        host->SetLastSelectedField(nullptr);
}

void QuestionContainer::fldEssay_GotFocus()
{
    if (QuestionPanelHost* host = QuestionPanelHost::Of(this))
        host->SetLastSelectedField(nullptr);
}

void QuestionContainer::fldAnswer_GotFocus()
{
    QuestionPanelHost* host = QuestionPanelHost::Of(this);
    if (host == nullptr)
        return;
    // An essay answered on one line takes no words from the word bank.
    const bool essay = mQuestion && mQuestion->questionType == questionRecord::kEssay;
    host->SetLastSelectedField(essay ? nullptr : myFldAnswer);
}

bool QuestionContainer::fldAnswer_KeyDown(const QString& key)
{
    QuestionPanelHost* host = QuestionPanelHost::Of(this);
    return host != nullptr && host->HandleKey(key, false);
}

bool QuestionContainer::fldEssay_KeyDown(const QString& key)
{
    QuestionPanelHost* host = QuestionPanelHost::Of(this);
    return host != nullptr && host->HandleKey(key, true);
}

bool QuestionContainer::fldEssay_MouseWheel(int32_t, int32_t, int32_t, int32_t)
{
    return false;
}

void QuestionContainer::fldAnswer_TextChange()
{
    if (mQuestion && mQuestion->questionType == questionRecord::kEssay)
        return;
    const QString text = myFldAnswer->text();
    if (QuestionPanelHost* host = QuestionPanelHost::Of(this))
        host->UpdateWordBank(prevFldAnswerText, text);
    prevFldAnswerText = text;
}

void QuestionContainer::popMatch_Change(QuestionContainerElements::popMatch*)
{
    if (DoUpdateMatchUsage)
        UpdateMatchUsed();
}
