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

    myCanQuestionNumber = new Canvas(this);
    myCanQuestionNumber->setObjectName(QStringLiteral("canQuestionNumber"));
    myCanQuestionNumber->setGeometry(20, 10, 32, 24);
    myCanQuestionNumber->setFocusPolicy(Qt::NoFocus);
    if (const BundlePicture badge = BundleResources::basecirclewide())
        myCanQuestionNumber->SetBackdrop(myCanQuestionNumber->AtDeviceRatio(*badge));
    connect(myCanQuestionNumber, &Canvas::Paint, this, &QuestionContainer::canQuestionNumber_Paint);
    connect(myCanQuestionNumber, &Canvas::Open, this, &QuestionContainer::canQuestionNumber_Open);

    myCanQuestion = new Canvas(this);
    myCanQuestion->setObjectName(QStringLiteral("canQuestion"));
    myCanQuestion->setGeometry(56, 10, 560, 72);
    EdgeLocks::SetLocks(myCanQuestion, EdgeLocks::StretchWidth);

    myPagePanel1 = new PagePanel(kPageCount, this);
    myPagePanel1->setObjectName(QStringLiteral("PagePanel1"));
    EdgeLocks::SetGeometry(myPagePanel1, 56, 90, 568, 100);
    EdgeLocks::SetLocks(myPagePanel1, EdgeLocks::StretchWidth);
    myPagePanel1->SetValue(0);

    new Elements::radChoice(*this);
    new Elements::chkChoice(*this);

    QWidget* oneLinePage = myPagePanel1->Page(2);
    myFldAnswer = new CPEditFieldBig(oneLinePage);
    myFldAnswer->setObjectName(QStringLiteral("fldAnswer"));
    myFldAnswer->setGeometry(60 - 56, 94 - 90, 264, 22);
    myFldAnswer->setFrame(true);
    myFldAnswer->setMaxLength(std::numeric_limits<int>::max());
    myFldAnswer->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(myFldAnswer, &SelectAllField::KeyDown, this,
        [this](const QString& key, bool& handled) { handled = fldAnswer_KeyDown(key); });
    connect(myFldAnswer, &SelectAllField::GotFocus, this, &QuestionContainer::fldAnswer_GotFocus);
    connect(myFldAnswer, &SelectAllField::TextChange, this, &QuestionContainer::fldAnswer_TextChange);

    QWidget* essayPage = myPagePanel1->Page(3);
    myFldEssay = new TextArea(essayPage);
    myFldEssay->setObjectName(QStringLiteral("fldEssay"));
    ControlText::SetTextSize(myFldEssay, kEssayTextSize);
    myFldEssay->setGeometry(60 - 56, 94 - 90, 560, 96);
    EdgeLocks::SetLocks(myFldEssay, EdgeLocks::StretchWidth);
    PageWheelRule::Apply(myFldEssay);
    connect(myFldEssay, &TextArea::GotFocus, this, &QuestionContainer::fldEssay_GotFocus);
    connect(myFldEssay, &TextArea::KeyDown, this,
        [this](const QString& key, bool& handled) { handled = fldEssay_KeyDown(key); });
    connect(myFldEssay, &TextArea::MouseWheel, this,
        [this](int32_t x, int32_t y, int32_t deltaX, int32_t deltaY, bool& handled) {
            handled = fldEssay_MouseWheel(x, y, deltaX, deltaY);
        });

    new Elements::popMatch(*this);
    new Elements::lblMatch(*this);
    new Elements::lblMatchList(*this);
    new Elements::canMCChoice(*this);
    new Elements::canMSChoice(*this);

    QWidget* typedReviewPage = myPagePanel1->Page(5);
    myCanAnswer = new Canvas(typedReviewPage);
    myCanAnswer->setObjectName(QStringLiteral("canAnswer"));
    myCanAnswer->setFocusPolicy(Qt::NoFocus);
    myCanAnswer->setGeometry(60 - 56, 94 - 90, 560, 22);
    EdgeLocks::SetLocks(myCanAnswer, EdgeLocks::StretchWidth);

    new Elements::canMatchCorrect(*this);
    new Elements::canAnsChoice(*this);

    myLblWrongAnswerExplanation = new StaticText(this);
    myLblWrongAnswerExplanation->setObjectName(QStringLiteral("lblWrongAnswerExplanation"));
    myLblWrongAnswerExplanation->setGeometry(56, 196, 564, 64);
    setUpPanelLabel(myLblWrongAnswerExplanation);
    EdgeLocks::SetLocks(myLblWrongAnswerExplanation, EdgeLocks::StretchWidth);
    myLblWrongAnswerExplanation->hide();

    myLblCannotShow = new CPStaticTextBig(myPagePanel1->Page(kPageCount - 1));
    myLblCannotShow->setObjectName(QStringLiteral("lblCannotShow"));
    myLblCannotShow->setGeometry(60 - 56, 94 - 90, 560, 20);
    setUpPanelLabel(myLblCannotShow);
    myLblCannotShow->setText(kQuestionContainer_CannotShow());
    EdgeLocks::SetLocks(myLblCannotShow, EdgeLocks::StretchWidth);

    myLblQuestion = new CPStaticTextBig(this);
    myLblQuestion->setObjectName(QStringLiteral("lblQuestion"));
    myLblQuestion->setGeometry(60, 14, 561, 20);
    setUpPanelLabel(myLblQuestion);
    myLblQuestion->hide();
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
    LoadQuestionField();
    co_await LoadResources();
    co_await LoadAnswerFields(std::move(student));
    PutAttachmentsFirstInTabOrder();
}

void QuestionContainer::PutAttachmentsFirstInTabOrder()
{
    if (resources.isEmpty())
        return;
    // The attachments' panels are made after the first answer controls, which come with the
    // panel: the keyboard meets them first, as the page shows them. The panel's part of the
    // window's focus chain follows the panel itself, made as it was after it.
    QWidget* last = nullptr;
    QList<QWidget*> answers;
    for (QWidget* w = nextInFocusChain(); w != this && isAncestorOf(w); w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) == 0)
            continue;
        const bool attachment = std::any_of(resources.cbegin(), resources.cend(),
            [w](const QWidget* panel) { return panel == w || panel->isAncestorOf(w); });
        if (attachment)
            last = w;
        else if (myPagePanel1->isAncestorOf(w))
            answers.append(w);
    }
    if (last == nullptr)
        return;
    for (QWidget* answer : std::as_const(answers)) {
        QWidget::setTabOrder(last, answer);
        last = answer;
    }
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
    if (const BundlePicture badge = BundleResources::basecirclewide())
        myCanQuestionNumber->SetBackdrop(myCanQuestionNumber->AtDeviceRatio(*badge));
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
