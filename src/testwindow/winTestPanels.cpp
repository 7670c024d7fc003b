// The question panels in and near the view: made when they come near it, let go when they are far
// from it, placed by the column the loader measured; the keyboard's way through them in page order.
#include "platform/PlantedFaultSwitch.h"
#include "questions/questionRecord.h"
#include "questionview/QuestionContainer.h"
#include "quiz/Quiz.h"
#include "students/studentRecord.h"
#include "testwindow/winTest.h"
#include "ui/CPEditFieldBig.h"
#include "ui/CPListboxSmall.h"
#include "ui/CPPushButton.h"
#include "ui/Canvas.h"
#include "ui/ControlAccessibility.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <limits>

namespace {

// The panels near the view are made a few milliseconds at a time between turns of the event loop.
constexpr qint64 kNearViewTurnNs = 4'000'000;

// A page position as a window coordinate: a panel made far from the view (one that holds the
// keyboard) may stand beyond what a widget's coordinates hold.
int32_t toCoordinate(int64_t position)
{
    return static_cast<int32_t>(std::clamp<int64_t>(
        position, std::numeric_limits<int32_t>::min() / 2, std::numeric_limits<int32_t>::max() / 2));
}

// The answer field of a question answered on one line, and its stored answer.
bool answeredOnOneLine(const questionRecord& question)
{
    return question.questionType == questionRecord::kFillInTheBlank
        || question.questionType == questionRecord::kNumeric
        || (question.questionType == questionRecord::kEssay && question.essayIsSingleLine);
}

QString storedOneLineAnswer(const questionRecord& question, const studentRecord& student)
{
    switch (question.Type()) {
    case questionRecord::kFillInTheBlank:
        return student.TAAnswerGiven(question.index);
    case questionRecord::kNumeric:
        return student.NumericAnswerGiven(question.index);
    case questionRecord::kEssay:
        return student.TGAnswerGiven(question.index);
    case questionRecord::kMultipleChoice:
    case questionRecord::kTrueFalse:
    case questionRecord::kMatching:
    case questionRecord::kMultipleSelect:
    case questionRecord::kSurvey:
        break;
    }
    // Not typed on one line.
    return QString();
}

} // namespace

QuestionContainer* winTest::NewQuestionPanel(int32_t index)
{
    auto* panel = new QuestionContainer(myCanvas1);
    panel->setObjectName(QStringLiteral("QuestionContainer_%1").arg(index + 1));
    const int64_t top = index < myColumn.Count() ? myColumn.Top(index) : myColumn.Bottom();
    SetWindowPosition(panel, mPageLeft, toCoordinate(top - mLastScrollValue));
    panel->SetWidth(myCanvas1->width());
    const QuestionColumn::Orders orders = myColumn.OrdersOf(index);
    panel->mChoiceRandomOrder = orders.choices;
    panel->mMatchRandomOrder = orders.matches;
    return panel;
}

QuestionContainer* winTest::MakePanel(int32_t index)
{
    if (QuestionContainer* made = myPanels.value(index, nullptr))
        return made;
    if (index < 0 || index >= myColumn.Count())
        return nullptr;
    const int32_t shown = PELLIDOR_PLANTED(PageSecondPanelShowsTheFirstQuestion) && index == 1 ? 0 : index;
    const std::shared_ptr<questionRecord> question = myTheQuiz->Questions.at(myQuestionOrder.at(shown));
    QuestionContainer* panel = NewQuestionPanel(index);
    // A reader meets the panel as it stands once made (a question near the view, not in it, as a
    // rule): what it tells of itself as it is made goes to no reader.
    const ControlAccessibility::Untold quiet(panel);
    // The one-line answer now lives in the panel's field.
    CountStoredOneLineAnswer(index, -1);
    try {
        panel->Initialize(index + 1, question, myTheStudent);
        if (myReviewing || myGradedPageShown)
            panel->InitializeAnswer(*myTheStudent);
    } catch (const std::exception&) {
        // The same panel was made when the page was laid out; should it fail now, its place stays
        // empty rather than the student's page failing.
        CountStoredOneLineAnswer(index, 1);
        delete panel;
        return nullptr;
    }
    AdoptPanel(index, panel);
    // Made again, it may come out of another height (the desktop's font changed meanwhile, or its
    // movie's size has become known): the panels below move, and what the student sees stays
    // where it is.
    SetQuestionHeight(index, panel->height());
    return panel;
}

void winTest::PanelHeightChanged(QuestionContainer* panel)
{
    // A panel still being made, or made only to be measured, is read when it is done.
    for (auto i = myPanels.cbegin(); i != myPanels.cend(); ++i) {
        if (i.value() == panel) {
            SetQuestionHeight(i.key(), panel->height());
            return;
        }
    }
}

void winTest::SetQuestionHeight(int32_t index, int32_t height)
{
    const int32_t change = height - myColumn.Height(index);
    const int64_t below = myColumn.Top(index) + myColumn.Height(index);
    // Exact now, also where the estimate was right: measuring it again could only move it away
    // from its panel's height.
    myColumn.SetHeight(index, height);
    if (change != 0)
        PageMovedBelow(below, change);
}

void winTest::QuizMediaPanelResized(QWidget* panel, int32_t previousHeight)
{
    const int32_t change = panel->height() - previousHeight;
    if (change == 0)
        return;
    const int64_t below = static_cast<int64_t>(WindowTop(panel)) + mLastScrollValue + previousHeight;
    for (QWidget* other : std::as_const(myResourceContainers)) {
        if (other != panel && static_cast<int64_t>(WindowTop(other)) + mLastScrollValue >= below)
            other->move(other->x(), other->y() + change);
    }
    // The column starts below the quiz's panels (once the loader has come to it).
    myColumn.MoveBy(change);
    PageMovedBelow(below, change);
}

void winTest::CorrectEstimatedHeights(const std::vector<std::pair<int32_t, int32_t>>& heights, bool exact)
{
    if (heights.empty())
        return;
    const int64_t viewTop = static_cast<int64_t>(mLastScrollValue) + myCanvas1->y();
    const int64_t viewBottom = viewTop + myCanvas1->height();
    std::vector<std::pair<int32_t, int32_t>> corrections;
    corrections.reserve(heights.size());
    int64_t changeAbove = 0;
    int64_t change = 0;
    // The places before any of the changes: each question stays on its side of the view, which
    // moves with the changes above it.
    for (const auto& [index, height] : heights) {
        // Its panel was made meanwhile: the panel's height stands.
        if (myColumn.IsExact(index))
            continue;
        const int64_t top = myColumn.Top(index);
        const int32_t estimate = myColumn.Height(index);
        int32_t corrected = std::max(height, 0);
        if (top < viewBottom && top + estimate > viewTop)
            corrected = estimate;
        corrections.emplace_back(index, corrected);
        change += corrected - estimate;
        if (top + estimate <= viewTop)
            changeAbove += corrected - estimate;
    }
    myColumn.SetHeights(corrections, exact);
    if (change != 0)
        PageMoved(changeAbove, change);
}

void winTest::PageMovedBelow(int64_t below, int32_t change)
{
    const int64_t viewTop = static_cast<int64_t>(mLastScrollValue) + myCanvas1->y();
    PageMoved(below <= viewTop ? change : 0, change);
}

void winTest::PageMoved(int64_t changeAbove, int64_t change)
{
    mLastTop = static_cast<int32_t>(std::clamp<int64_t>(mLastTop + change, 0, kLargestPageBottom));
    // The buttons below the page's last question, once they stand there.
    for (QWidget* button : { static_cast<QWidget*>(myBtnDone), static_cast<QWidget*>(myBtnStop) }) {
        if (WindowLeft(button) != kParkedLeft)
            SetWindowPosition(button, WindowLeft(button), toCoordinate(WindowTop(button) + change));
    }
    if (changeAbove != 0) {
        // The view's offset within the page moves with what changed above it. On the screen
        // nothing in the view moves (and nothing is painted again): what stands above the
        // changes moves up or down out of sight, as the page's scrolling would move it, and the
        // made panels go to their places below.
        const auto shift = static_cast<int32_t>(changeAbove);
        mLastScrollValue += shift;
        for (QObject* child : myCanvas1->children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (widget != nullptr && qobject_cast<QuestionContainer*>(widget) == nullptr)
                widget->move(widget->x(), toCoordinate(static_cast<int64_t>(widget->y()) - shift));
        }
        myNearViewTimer->start();
    }
    {
        // The range and the offset change together: a range that shrank first would cut short
        // an offset at the page's end before it moved up with the changes above the view, and
        // the page would move under the student.
        const QSignalBlocker quiet(myScrollBar1);
        if (myGradedPageShown) {
            const int32_t buttonRow = myReviewing ? 0 : 10 + myBtnDone->height() + 20;
            SetGradedScrollRange(myColumn.Bottom() + buttonRow);
        } else {
            SetScrollRangeSoFar();
        }
        if (changeAbove != 0)
            myScrollBar1->setValue(mLastScrollValue);
    }
    PlaceMadePanels();
    // Should the scroll range have cut the offset short, the page follows its bar.
    if (myScrollBar1->value() != mLastScrollValue)
        ScrollBar1_ValueChanged(myScrollBar1->value());
}

void winTest::AdoptPanel(int32_t index, QuestionContainer* panel)
{
    myPanels.insert(index, panel);
    myColumn.KeepOrders(index, panel->mChoiceRandomOrder, panel->mMatchRandomOrder);
    SetWindowPosition(panel, mPageLeft, toCoordinate(myColumn.Top(index) - mLastScrollValue));
    panel->setVisible(!myGradedPageShown || myPanelsShown);
    if (!myLstWordBank->isHidden())
        myLstWordBank->viewport()->update();
}

void winTest::ReleasePanel(int32_t index)
{
    QuestionContainer* panel = myPanels.take(index);
    if (panel == nullptr)
        return;
    // Far from the view, and going: no reader meets it again.
    const ControlAccessibility::Untold quiet(panel);
    // The answer lives in the student record while the panel is not made; the panel made again
    // is preset from it.
    if (!HasEndedQuiz)
        panel->SaveAnswer(*myTheStudent);
    myColumn.KeepOrders(index, panel->mChoiceRandomOrder, panel->mMatchRandomOrder);
    CountStoredOneLineAnswer(index, 1);
    panel->StopMovies();
    // Later: the panel may hold the widget whose event moved the page (a turn of the wheel over
    // it).
    panel->hide();
    panel->deleteLater();
}

void winTest::DiscardPanel(int32_t index, QuestionContainer* panel)
{
    myColumn.KeepOrders(index, panel->mChoiceRandomOrder, panel->mMatchRandomOrder);
    // Nobody has seen it: nothing of it is an answer.
    delete panel;
}

bool winTest::InView(int64_t top, int32_t height) const
{
    const int64_t viewTop = static_cast<int64_t>(mLastScrollValue) + myCanvas1->y();
    const int64_t viewBottom = viewTop + myCanvas1->height();
    return top < viewBottom && top + height > viewTop;
}

int64_t winTest::RoomAroundView() const
{
    // Two screens above and below: Page Down and Page Up meet panels made already, and make the
    // next screen's while the student reads.
    return 2LL * myCanvas1->height();
}

bool winTest::NearView(int64_t top, int32_t height) const
{
    const int64_t room = RoomAroundView();
    const int64_t viewTop = static_cast<int64_t>(mLastScrollValue) + myCanvas1->y();
    const int64_t viewBottom = viewTop + myCanvas1->height();
    return top < viewBottom + room && top + height > viewTop - room;
}

bool winTest::Pinned(const QuestionContainer* panel) const
{
    // The window's own focus, also while another window (a picture's zoom window) is active: the
    // keyboard comes back to it.
    for (const QWidget* focused : { QApplication::focusWidget(), focusWidget() }) {
        if (focused != nullptr && panel->isAncestorOf(focused))
            return true;
    }
    if (mLastSelectedField && panel->isAncestorOf(mLastSelectedField))
        return true;
    return panel->PlaysMedia();
}

int32_t winTest::PanelIndexHolding(const QWidget* widget) const
{
    for (const QWidget* w = widget; w != nullptr && w != myCanvas1; w = w->parentWidget()) {
        if (const auto* panel = qobject_cast<const QuestionContainer*>(w)) {
            for (auto i = myPanels.cbegin(); i != myPanels.cend(); ++i) {
                if (i.value() == panel)
                    return i.key();
            }
            return -1;
        }
    }
    return -1;
}

void winTest::PlaceMadePanels()
{
    for (auto i = myPanels.cbegin(); i != myPanels.cend(); ++i)
        SetWindowPosition(i.value(), mPageLeft, toCoordinate(myColumn.Top(i.key()) - mLastScrollValue));
}

void winTest::KeepPanelsNearView()
{
    if (myColumn.Count() == 0)
        return;
    const int64_t room = RoomAroundView();
    const int64_t viewTop = static_cast<int64_t>(mLastScrollValue) + myCanvas1->y();
    const int32_t first = myColumn.IndexAt(viewTop - room);
    const int32_t last
        = std::min(myColumn.IndexAt(viewTop + myCanvas1->height() + room), myColumn.Count() - 1);
    const QList<int32_t> made = myPanels.keys();
    for (int32_t index : made) {
        if ((index < first || index > last) && !Pinned(myPanels.value(index)))
            ReleasePanel(index);
    }
    // The panels in the view now: they are what the next paint shows. Those around it follow.
    // A panel made at another height than its question was placed at moves the questions below
    // it, into the view or out of it: the view is looked at again after each.
    for (bool madeOne = true; madeOne;) {
        madeOne = false;
        for (int32_t index = myColumn.IndexAt(static_cast<int64_t>(mLastScrollValue) + myCanvas1->y());
             index < myColumn.Count() && InView(myColumn.Top(index), myColumn.Height(index)); ++index) {
            if (!myPanels.contains(index) && MakePanel(index) != nullptr) {
                madeOne = true;
                break;
            }
        }
    }
    myNearViewTimer->start();
}

void winTest::MakePanelsNearView()
{
    MakePanelsNearViewFor(kNearViewTurnNs);
}

void winTest::MakePanelsNearViewFor(qint64 turnNs)
{
    if (myColumn.Count() == 0)
        return;
    QElapsedTimer turn;
    turn.start();
    const int64_t room = RoomAroundView();
    const int64_t viewTop = static_cast<int64_t>(mLastScrollValue) + myCanvas1->y();
    const int32_t first = myColumn.IndexAt(viewTop - room);
    const int32_t last
        = std::min(myColumn.IndexAt(viewTop + myCanvas1->height() + room), myColumn.Count() - 1);
    const int32_t middle = std::min(myColumn.IndexAt(viewTop), last);
    bool madeOne = false;
    // Outward from the view: below it and above it in turn, the nearest first.
    for (int32_t step = 0; middle + step <= last || middle - step >= first; ++step) {
        for (int32_t index : { middle + step, middle - step - 1 }) {
            if (index < first || index > last || myPanels.contains(index))
                continue;
            if (turn.nsecsElapsed() > turnNs) {
                myNearViewTimer->start();
                return;
            }
            madeOne = MakePanel(index) != nullptr || madeOne;
        }
    }
    // A panel made at another height than its question was placed at moved the questions below
    // it: the room around the view is looked at again in the next turn.
    if (madeOne)
        myNearViewTimer->start();
}

void winTest::MeasureTheLastScreen()
{
    if (!myPagePlaced || HasEndedQuiz || myGradedPageShown)
        return;
    // From the page's end up: Done's row, then the questions, until a screen is filled.
    int64_t filled = static_cast<int64_t>(mLastTop) - myColumn.Bottom();
    for (int32_t index = myColumn.Count() - 1; index >= 0 && filled < myCanvas1->height(); --index) {
        // Made, its panel's height is its own; the page's end below it moves.
        if (!myColumn.IsExact(index) && !myPanels.contains(index))
            MakePanel(index);
        filled += myColumn.Height(index);
    }
}

int32_t winTest::ScrollValueFor(int64_t wanted)
{
    if (wanted < myScrollBar1->maximum())
        return static_cast<int32_t>(std::max<int64_t>(wanted, myScrollBar1->minimum()));
    MeasureTheLastScreen();
    return myScrollBar1->maximum();
}

QWidget* winTest::Page() const
{
    return myCanvas1;
}

QString winTest::QuestionAccessibleName(int32_t index) const
{
    if (index < 0 || index >= myColumn.Count())
        return QString();
    return QuestionContainer::AccessibleNameOf(
        index + 1, *myTheQuiz->Questions.at(myQuestionOrder.at(index)));
}

QuestionContainer* winTest::ShowQuestion(int32_t index)
{
    QuestionContainer* panel = MakePanel(index);
    if (panel == nullptr)
        return nullptr;
    KeepInView(panel);
    return myPanels.value(index, nullptr);
}

void winTest::SetScrollRangeSoFar()
{
    int64_t maximum = static_cast<int64_t>(mLastTop) - myScrollBar1->height();
    if (myTheQuiz->hideDesktop && !IsPreview)
        maximum -= kFullScreenPageTop;
    myScrollBar1->setMaximum(toCoordinate(std::max<int64_t>(maximum, 0)));
}

void winTest::SaveEveryAnswer()
{
    // Every question, also those the test ended before they were placed (as a panel preset from
    // the record would save them, in the order of their choices).
    for (int32_t index = 0; index < myQuestionOrder.size(); ++index) {
        if (QuestionContainer* panel = myPanels.value(index, nullptr)) {
            panel->SaveAnswer(*myTheStudent);
            continue;
        }
        const questionRecord& question = *myTheQuiz->Questions.at(myQuestionOrder.at(index));
        QuestionContainer::SaveStoredAnswer(question, *myTheStudent, myColumn.OrdersOf(index).choices);
    }
}

// ---- The word bank's one-line answers ----

void winTest::CountStoredOneLineAnswers()
{
    if (myStoredOneLineAnswersCounted || !myTheQuiz)
        return;
    myStoredOneLineAnswersCounted = true;
    for (int32_t index = 0; index < myColumn.Count(); ++index) {
        if (!myPanels.contains(index))
            CountStoredOneLineAnswer(index, 1);
    }
}

void winTest::CountStoredOneLineAnswer(int32_t index, int32_t change)
{
    if (!myStoredOneLineAnswersCounted || index < 0 || index >= myQuestionOrder.size())
        return;
    const questionRecord& question = *myTheQuiz->Questions.at(myQuestionOrder.at(index));
    if (!answeredOnOneLine(question))
        return;
    const QString answer = storedOneLineAnswer(question, *myTheStudent).toCaseFolded();
    if (answer.isEmpty())
        return;
    const int32_t count = myStoredOneLineAnswers.value(answer) + change;
    if (count > 0)
        myStoredOneLineAnswers.insert(answer, count);
    else
        myStoredOneLineAnswers.remove(answer);
}

// ---- The keyboard's way through the page ----

bool winTest::MayTakeFocus(int32_t index) const
{
    // While the graded page waits for the teacher its panels are hidden: none takes the keyboard.
    if (myGradedPageShown && !myPanelsShown)
        return false;
    const questionRecord& question = *myTheQuiz->Questions.at(myQuestionOrder.at(index));
    if (!question.resources.isEmpty())
        return true;
    switch (question.Type()) {
    case questionRecord::kMultipleChoice:
    case questionRecord::kFillInTheBlank:
    case questionRecord::kEssay:
    case questionRecord::kTrueFalse:
    case questionRecord::kMatching:
    case questionRecord::kMultipleSelect:
    case questionRecord::kNumeric:
    case questionRecord::kSurvey:
        return true;
    }
    // A type the program does not know: a note and nothing to answer with.
    return false;
}

QList<QWidget*> winTest::FocusOrder() const
{
    // Tab's candidates as Qt chooses them, in the window's focus chain; the panels are made in
    // any order, so theirs are sorted by page position, each panel's own in chain order, which is
    // the order they were made in.
    QList<QWidget*> before;
    QMap<int32_t, QList<QWidget*>> panels;
    const QList<QWidget*> buttons { myBtnDone, myBtnStop, myBtnWaitDone };
    QHash<const QuestionContainer*, int32_t> indexOf;
    for (auto i = myPanels.cbegin(); i != myPanels.cend(); ++i)
        indexOf.insert(i.value(), i.key());
    for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || !w->isVisibleTo(this) || !w->isEnabled()
            || w->focusProxy() != nullptr || buttons.contains(w))
            continue;
        int32_t index = -1;
        for (const QWidget* up = w->parentWidget(); up != nullptr && up != myCanvas1;
             up = up->parentWidget()) {
            if (const auto* panel = qobject_cast<const QuestionContainer*>(up)) {
                index = indexOf.value(panel, -2);
                break;
            }
        }
        if (index == -1)
            before.append(w);
        else if (index >= 0)
            panels[index].append(w);
    }
    QList<QWidget*> order = before;
    for (const QList<QWidget*>& controls : std::as_const(panels))
        order += controls;
    for (QWidget* button : buttons) {
        // A button parked beside the page (while the page is placed, or far below the view of a
        // page taller than coordinates reach) is out of sight: the Quiz menu reaches it, and Tab's
        // round closes with it (focusNextPrevChild), the page's end brought into view first.
        if (button->isVisibleTo(this) && button->isEnabled() && (button->focusPolicy() & Qt::TabFocus) != 0
            && WindowLeft(button) != kParkedLeft)
            order.append(button);
    }
    return order;
}

int32_t winTest::PagePlace(const QWidget* widget) const
{
    const int32_t index = PanelIndexHolding(widget);
    if (index >= 0)
        return index;
    if (widget == myBtnDone || widget == myBtnStop || widget == myBtnWaitDone)
        return myColumn.Count();
    return -1;
}

QWidget* winTest::ControlFromThePage(bool next)
{
    QList<QWidget*> order = FocusOrder();
    if (!next)
        std::reverse(order.begin(), order.end());
    for (QWidget* control : std::as_const(order)) {
        if (StandsInView(control))
            return control;
    }
    // Nothing whole in view (a long question text fills it): the first control beyond the view's
    // edge in the key's direction, its question's panel made where it is not.
    const int32_t viewTop = myCanvas1->y();
    const int32_t viewBottom = viewTop + myCanvas1->height();
    const auto beyond = [&](const QWidget* control) {
        return next ? WindowTop(control) >= viewTop : WindowTop(control) + control->height() <= viewBottom;
    };
    const int32_t count = myColumn.Count();
    const int64_t edge = static_cast<int64_t>(mLastScrollValue) + (next ? viewTop : viewBottom);
    int32_t index = std::min(myColumn.IndexAt(edge), count - 1);
    for (;;) {
        for (QWidget* control : std::as_const(order)) {
            if (beyond(control))
                return control;
        }
        while (index >= 0 && index < count && (myPanels.contains(index) || !MayTakeFocus(index)))
            index += next ? 1 : -1;
        if (index < 0 || index >= count || MakePanel(index) == nullptr)
            return nullptr;
        order = FocusOrder();
        if (!next)
            std::reverse(order.begin(), order.end());
    }
}

bool winTest::focusNextPrevChild(bool next)
{
    if (!myTheQuiz)
        return FrameworkWindow::focusNextPrevChild(next);
    // From the page itself (a page key left the keyboard there), Tab goes on from the part of the
    // page in view, as in a browser.
    if (QApplication::focusWidget() == this) {
        if (QWidget* control = ControlFromThePage(next)) {
            control->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    // A question between the control with the keyboard and the next control whose panel is not
    // made (it is far from the view) is made first, and the keyboard goes on to it: Tab meets
    // every question in page order.
    bool endPlaced = false;
    for (int32_t made = 0; made <= myColumn.Count(); ++made) {
        const int32_t count = myColumn.Count();
        QList<QWidget*> order = FocusOrder();
        // The buttons waiting beside the page (while it is placed, or far below the view of a page
        // taller than coordinates reach) close the round all the same: Shift+Tab from the first
        // control reaches Stop and Done, as Tab does from the last, the page's end brought into
        // view for them first.
        for (QWidget* button : { static_cast<QWidget*>(myBtnDone), static_cast<QWidget*>(myBtnStop) }) {
            if (!order.contains(button) && button->isVisibleTo(this) && button->isEnabled()
                && (button->focusPolicy() & Qt::TabFocus) != 0)
                order.append(button);
        }
        if (order.isEmpty())
            return false;
        QWidget* focused = QApplication::focusWidget();
        const qsizetype at = order.indexOf(focused);
        qsizetype to = 0;
        bool wraps = false;
        if (at < 0) {
            to = next ? 0 : order.size() - 1;
        } else if (next) {
            to = at + 1;
            wraps = to == order.size();
        } else {
            to = at - 1;
            wraps = to < 0;
        }
        if (wraps)
            to = next ? 0 : order.size() - 1;
        const int32_t from = at < 0 ? (next ? -1 : count) : PagePlace(focused);
        const int32_t until = PagePlace(order.at(to));
        // The first question passed over on the way whose panel may take the keyboard.
        int32_t missing = -1;
        // From first up to (or down to) last, not including last.
        const auto passOver = [&](int32_t first, int32_t last, int32_t step) {
            for (int32_t i = first; missing < 0 && (step > 0 ? i < last : i > last); i += step) {
                if (i >= 0 && i < count && !myPanels.contains(i) && MayTakeFocus(i))
                    missing = i;
            }
        };
        if (next && !wraps) {
            passOver(from + 1, until, 1);
        } else if (next) {
            passOver(from + 1, count, 1);
            passOver(0, until, 1);
        } else if (!wraps) {
            passOver(from - 1, until, -1);
        } else {
            passOver(from - 1, -1, -1);
            passOver(count - 1, until, -1);
        }
        if (missing >= 0 && MakePanel(missing) != nullptr)
            continue;
        QWidget* target = order.at(to);
        if (WindowLeft(target) == kParkedLeft) {
            // The rest of a page still being placed is placed for now, as End places it: the
            // questions it adds may come first on the way.
            if (!endPlaced && !myPagePlaced && !myGradedPageShown) {
                endPlaced = true;
                PlaceTheRestForNow();
                if (myPagePlaced)
                    continue;
            }
            // The page's end in view brings its buttons in below the last question.
            myScrollBar1->setValue(ScrollValueFor(myScrollBar1->maximum()));
        }
        target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return false;
}
