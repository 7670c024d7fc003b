// The page with the keyboard: the focus walks the page in its order and the page follows it, the
// keys that move around the page scroll it from every kind of control without changing an answer,
// a letter menu opens its list only once it is in view, a click on a control at the page's edge
// still clicks it, a panel parked beyond the page comes in with the focus, and a screen reader
// finds a name for every part of the page.
#include "TestWindowSupport.h"
#include "peers/WaitFor.h"
#include "platform/gui/SystemBrowser.h"
#include "questions/resource.h"
#include "questionview/QuestionContainer.h"
#include "questionview/QuestionContainerElements.h"
#include "questionview/ResourceContainer.h"
#include "streams/SmartWriteBuffer.h"
#include "styledtext/FormattedTextRun.h"
#include "support/EveryQuestionType.h"
#include "support/Named.h"
#include "support/QtPrinters.h"
#include "textfit/ScreenReading.h"
#include "ui/CPEditFieldBig.h"
#include "ui/CPPushButton.h"
#include "ui/Canvas.h"
#include "ui/TextArea.h"
#include "ui/textLink.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QUrl>
#include <functional>

namespace {

namespace Elements = QuestionContainerElements;

class KeyboardPageTest : public TestWindowTest
{
protected:
    void SetUp() override
    {
        TestWindowTest::SetUp();
        SystemBrowser::ResetForTesting();
        SystemBrowser::SetOpenerForTesting([this](const QUrl& url) {
            opened.append(url.toString());
            return true;
        });
    }
    void TearDown() override
    {
        SystemBrowser::ResetForTesting();
        TestWindowTest::TearDown();
    }

    // A link to a reading above the questions; one question of every type, a matching question
    // with its first letter chosen, a multiple-choice question with a styled choice, and essays
    // after them so that the page is taller than the window.
    void AddEveryKind()
    {
        auto link = std::make_shared<resource>();
        link->type = resource::kWebLink;
        link->name = QStringLiteral("Unit 7 reading");
        link->myWebLink = QStringLiteral("https://example.test/reading");
        quiz->Resources.append(link);
        choice = AddQuestion(questionRecord::kMultipleChoice, QStringLiteral("Which planet is closest?"));
        choice->SetChoice(1, QStringLiteral("Venus"));
        choice->SetChoice(2, QStringLiteral("Mercury"));
        auto styled = std::make_shared<FormattedText>(QStringLiteral("Mars"), FormattedText::kPlainText);
        styled->StyleRuns().first()->Bold = true;
        choice->SetChoice(3, QStringLiteral("Mars"));
        choice->SetStyledChoice(3, styled);
        auto questionLink = std::make_shared<resource>();
        questionLink->type = resource::kWebLink;
        questionLink->name = QStringLiteral("The planets");
        questionLink->myWebLink = QStringLiteral("https://example.test/planets");
        choice->resources.append(questionLink);
        blank = AddQuestion(questionRecord::kFillInTheBlank, QStringLiteral("The capital of France?"));
        essay = AddQuestion(questionRecord::kEssay, QStringLiteral("Describe your favourite season."));
        AddQuestion(questionRecord::kTrueFalse, QStringLiteral("Water boils at 100 degrees."));
        matching = AddQuestion(questionRecord::kMatching, QStringLiteral("Match each animal with its home."));
        matching->matches = { QStringLiteral("Bee"), QStringLiteral("Bird"), QStringLiteral("Fox") };
        matching->matches2 = { QStringLiteral("Hive"), QStringLiteral("Nest"), QStringLiteral("Den") };
        student->SetMTAnswerGiven(matching->index, 0, 0);
        select = AddQuestion(questionRecord::kMultipleSelect, QStringLiteral("Which are prime?"));
        for (const char* number : { "2", "4", "7" })
            select->SetChoice(select->numChoices() + 1, QString::fromLatin1(number));
        AddQuestion(questionRecord::kNumeric, QStringLiteral("12 x 12?"));
        auto survey = AddQuestion(questionRecord::kSurvey, QStringLiteral("How did you find this quiz?"));
        survey->SurveyChoices = { QStringLiteral("Easy"), QStringLiteral("Hard") };
        for (int i = 0; i < 3; ++i)
            AddQuestion(questionRecord::kEssay, QStringLiteral("Another essay %1.").arg(i + 1));
    }

    // Whether the control stands whole inside the part of the page the window shows.
    static bool InView(const winTest& window, const QWidget* control)
    {
        const int32_t top = window.WindowTop(control);
        const QWidget* page = Named<Canvas>(&window, "Canvas1");
        return window.WindowLeft(control) >= page->x() && top >= page->y()
            && top + control->height() <= page->y() + page->height();
    }

    static QuestionContainer* PanelOf(const winTest& window, const std::shared_ptr<questionRecord>& question)
    {
        for (QuestionContainer* panel : window.MadeQuestionPanels())
            if (panel->mQuestion == question)
                return panel;
        return nullptr;
    }

    // The answers the panels show, as the student record's packets carry them.
    QByteArray Answers(const winTest& window) const
    {
        studentRecord record(quiz.get(), 99);
        for (QuestionContainer* panel : window.MadeQuestionPanels())
            panel->SaveAnswer(record);
        SmartWriteBuffer packets;
        record.WriteToStream(packets);
        return packets.GetBinaryData(true);
    }

    static textLink* Link(const winTest& window)
    {
        return Named<textLink>(Named<ResourceContainer>(&window, "ResourceContainer", 0), "lblLink");
    }

    std::shared_ptr<questionRecord> choice;
    std::shared_ptr<questionRecord> blank;
    std::shared_ptr<questionRecord> essay;
    std::shared_ptr<questionRecord> matching;
    std::shared_ptr<questionRecord> select;
    QStringList opened;
};

// The page opens with the keyboard on the first question's first answer. From the page itself at
// its top, Tab goes through the header (read as one: the quiz's name, author and instructions), the
// attachments' links and every question's controls in page order (a group of choices is entered
// at one of them, the arrows move within it), then Done and Stop, never the scroll bar; after
// every Tab and every Shift+Tab the focused control stands whole in view.
TEST_F(KeyboardPageTest, TabWalksThePageInItsOrderAndThePageFollows)
{
    AddEveryKind();
    winTest* window = OpenActive();
    ASSERT_EQ(
        QApplication::focusWidget(), Named<Elements::radChoice>(PanelOf(*window, choice), "radChoice", 0));
    window->setFocus();
    ASSERT_GT(Named<QScrollBar>(window, "ScrollBar1")->maximum(), 0) << "a page taller than the window";

    QList<QWidget*> forward;
    for (int tab = 0; tab < 80; ++tab) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        if (!forward.isEmpty() && focus == forward.first())
            break;
        forward.append(focus);
        SCOPED_TRACE(focus->objectName().toStdString());
        EXPECT_TRUE(InView(*window, focus)) << "top " << window->WindowTop(focus);
        EXPECT_NE(focus, Named<QScrollBar>(window, "ScrollBar1"));
    }
    ASSERT_GE(forward.size(), 10);
    EXPECT_EQ(forward.first(), Named<QuizInfoBlock>(window, "QuizInfoBlock1"));
    EXPECT_EQ(forward.at(1), Link(*window));
    // A question's own link stands between its text and its answers, and is met there.
    QuestionContainer* choicePanel = PanelOf(*window, choice);
    ASSERT_EQ(choicePanel->resources.size(), 1);
    EXPECT_EQ(forward.at(2),
        Named<textLink>(qobject_cast<ResourceContainer*>(choicePanel->resources.first()), "lblLink"));
    EXPECT_EQ(forward.at(3), Named<QuestionContainerElements::radChoice>(choicePanel, "radChoice", 0));
    EXPECT_EQ(forward.at(forward.size() - 2), Named<CPPushButton>(window, "btnDone"));
    EXPECT_EQ(forward.last(), Named<CPPushButton>(window, "btnStop"));
    // Page order: each control stands no higher than the one before it.
    for (qsizetype i = 1; i < forward.size(); ++i) {
        const int32_t before = forward.at(i - 1)->mapTo(Named<Canvas>(window, "Canvas1"), QPoint(0, 0)).y();
        const int32_t after = forward.at(i)->mapTo(Named<Canvas>(window, "Canvas1"), QPoint(0, 0)).y();
        EXPECT_GE(after, before) << forward.at(i)->objectName().toStdString();
    }
    for (const QWidget* control : { static_cast<const QWidget*>(PanelOf(*window, blank)->fldAnswer()),
             static_cast<const QWidget*>(Named<TextArea>(PanelOf(*window, essay), "fldEssay")),
             static_cast<const QWidget*>(
                 Named<QuestionContainerElements::popMatch>(PanelOf(*window, matching), "popMatch", 2)),
             static_cast<const QWidget*>(
                 Named<QuestionContainerElements::chkChoice>(PanelOf(*window, select), "chkChoice", 2)) })
        EXPECT_TRUE(forward.contains(control)) << control->objectName().toStdString();

    // Backwards from the header (where the focus came round) to Stop and on to the header, the page
    // following again.
    for (qsizetype i = forward.size() - 1; i >= 0; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(QApplication::focusWidget(), forward.at(i))
            << QApplication::focusWidget()->objectName().toStdString() << " for "
            << forward.at(i)->objectName().toStdString() << " at " << i;
        EXPECT_TRUE(InView(*window, forward.at(i))) << forward.at(i)->objectName().toStdString();
    }
}

// A screen reader on the keyboard's road through the page: every control Tab gives the focus to is
// the one thing in the window that says it has the focus (a reader lands there, not on a part of
// it), reads with a name, and inside a question names that question: the question's panel, a group
// named "Question N: ...", holds it, and an answer field is itself named "Answer to question N".
// Every question type is met on the way, and nothing on the page has a fault a reader would meet.
TEST_F(KeyboardPageTest, EveryControlTabReachesReadsWithItsQuestion)
{
    AddEveryKind();
    winTest* window = OpenActive();
    QSet<int32_t> typesMet;
    QWidget* first = nullptr;
    for (int tab = 0; tab < 80; ++tab) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        if (focus == first)
            break;
        if (first == nullptr)
            first = focus;
        SCOPED_TRACE(ScreenReading::Announcement(focus).toStdString());
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(focus);
        ASSERT_NE(reader, nullptr);
        const QString name = reader->text(QAccessible::Name);
        EXPECT_FALSE(name.trimmed().isEmpty()) << focus->objectName().toStdString();
        EXPECT_EQ(ScreenReading::FocusedObjects(window), QList<QObject*> { focus });
        QuestionContainer* panel = nullptr;
        for (QWidget* w = focus; w != nullptr && panel == nullptr; w = w->parentWidget())
            panel = qobject_cast<QuestionContainer*>(w);
        if (panel == nullptr)
            continue;
        typesMet.insert(panel->mQuestion->questionType);
        const QString number = QString::number(panel->mQuestionNumber);
        EXPECT_TRUE(
            ScreenReading::EnclosingGroupName(focus).startsWith(QStringLiteral("Question %1: ").arg(number)))
            << ScreenReading::EnclosingGroupName(focus).toStdString();
        if (qobject_cast<QLineEdit*>(focus) != nullptr || qobject_cast<QPlainTextEdit*>(focus) != nullptr) {
            EXPECT_EQ(name, QStringLiteral("Answer to question %1").arg(number));
        }
    }
    EXPECT_EQ(TypesWithoutACase(typesMet, [](int32_t type) { return type; }), QList<int32_t> {});
    const QStringList faults = ScreenReading::Faults(window);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// The focus mark keeps its margin: a control the page follows to stands at least kFocusMargin
// inside the page's edge, unless the page cannot scroll that far.
TEST_F(KeyboardPageTest, ThePageLeavesAMarginBelowAndAboveTheFocus)
{
    AddEveryKind();
    winTest* window = OpenActive();
    QWidget* page = Named<Canvas>(window, "Canvas1");
    QWidget* area = Named<TextArea>(window->QuestionPanel(window->QuestionPanelCount() - 1), "fldEssay");
    ASSERT_FALSE(InView(*window, area));
    area->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(area->hasFocus());
    EXPECT_EQ(window->WindowTop(area) + area->height(), page->y() + page->height() - winTest::kFocusMargin);
    // From below: the control's top comes to the margin.
    Named<QScrollBar>(window, "ScrollBar1")->setValue(Named<QScrollBar>(window, "ScrollBar1")->maximum());
    QWidget* radio = Named<QuestionContainerElements::radChoice>(PanelOf(*window, choice), "radChoice", 1);
    radio->setFocus(Qt::BacktabFocusReason);
    if (Named<QScrollBar>(window, "ScrollBar1")->value() > 0) {
        EXPECT_EQ(window->WindowTop(radio), page->y() + winTest::kFocusMargin);
    }
    EXPECT_TRUE(InView(*window, radio));
}

// The table of the page's keys: each key on each kind of control either scrolls the page or is
// the control's own, and no key that moves around the page changes an answer.
TEST_F(KeyboardPageTest, KeysThatMoveAroundThePageScrollItAndNeverChangeAnAnswer)
{
    AddEveryKind();
    winTest* window = OpenActive();
    QScrollBar* bar = Named<QScrollBar>(window, "ScrollBar1");
    ASSERT_GT(bar->maximum(), 600);
    QuestionContainer* matchPanel = PanelOf(*window, matching);
    Elements::popMatch* popup = Named<QuestionContainerElements::popMatch>(matchPanel, "popMatch", 0);
    ASSERT_GT(popup->currentIndex(), 0);
    const int32_t letter = popup->currentIndex();
    textLink* link = Link(*window);

    struct Kind
    {
        const char* name;
        QWidget* control;
    };
    const QList<Kind> kinds {
        { "radio button",
            Named<QuestionContainerElements::radChoice>(PanelOf(*window, choice), "radChoice", 1) },
        { "check box",
            Named<QuestionContainerElements::chkChoice>(PanelOf(*window, select), "chkChoice", 1) },
        { "one-line field", PanelOf(*window, blank)->fldAnswer() },
        { "essay area", Named<TextArea>(PanelOf(*window, essay), "fldEssay") },
        { "letter menu", popup },
        { "link", link },
        { "Done", Named<CPPushButton>(window, "btnDone") },
        { "the page", window },
    };
    enum Scroll
    {
        Still,
        Up,
        Down,
        ToTop,
        ToEnd,
    };
    struct Key
    {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Scroll scroll;
    };
    const QList<Key> pageKeys {
        { "Page Up", Qt::Key_PageUp, Qt::NoModifier, Up },
        { "Page Down", Qt::Key_PageDown, Qt::NoModifier, Down },
        { "Home", Qt::Key_Home, Qt::NoModifier, ToTop },
        { "End", Qt::Key_End, Qt::NoModifier, ToEnd },
    };
    const int32_t from = 400;
    const auto expectedValue = [&](Scroll scroll, int32_t step) {
        switch (scroll) {
        case Up:
            return std::max(from - step, 0);
        case Down:
            return std::min(from + step, bar->maximum());
        case ToTop:
            return 0;
        case ToEnd:
            return bar->maximum();
        case Still:
            break;
        }
        return from;
    };
    const auto press = [&](QWidget* control, const Key& key) {
        control->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(control->hasFocus() || control == window);
        bar->setValue(from);
        QTest::keyClick(control, key.key, key.modifiers);
    };

    const QByteArray answers = Answers(*window);
    for (const Kind& kind : kinds) {
        for (const Key& key : pageKeys) {
            SCOPED_TRACE(std::string(key.name) + " on " + kind.name);
            press(kind.control, key);
            EXPECT_EQ(bar->value(), expectedValue(key.scroll, bar->pageStep()));
            EXPECT_EQ(Answers(*window), answers);
            EXPECT_EQ(popup->currentIndex(), letter);
            EXPECT_FALSE(popup->view()->isVisible());
        }
    }
    EXPECT_TRUE(opened.isEmpty()) << "no page key opened the link";

    // The arrows: a line of the page in a one-line field and on a closed letter menu, the caret
    // in an essay.
    const QList<std::tuple<const char*, QWidget*, Key>> arrows {
        { "one-line field", PanelOf(*window, blank)->fldAnswer(), { "Up", Qt::Key_Up, Qt::NoModifier, Up } },
        { "one-line field", PanelOf(*window, blank)->fldAnswer(),
            { "Down", Qt::Key_Down, Qt::NoModifier, Down } },
        { "letter menu", popup, { "Up", Qt::Key_Up, Qt::NoModifier, Up } },
        { "letter menu", popup, { "Down", Qt::Key_Down, Qt::NoModifier, Down } },
        { "letter menu", popup, { "Alt+Up", Qt::Key_Up, Qt::AltModifier, Up } },
        { "essay area", Named<TextArea>(PanelOf(*window, essay), "fldEssay"),
            { "Up", Qt::Key_Up, Qt::NoModifier, Still } },
        { "essay area", Named<TextArea>(PanelOf(*window, essay), "fldEssay"),
            { "Down", Qt::Key_Down, Qt::NoModifier, Still } },
        { "the page", window, { "Down", Qt::Key_Down, Qt::NoModifier, Down } },
    };
    for (const auto& [name, control, key] : arrows) {
        SCOPED_TRACE(std::string(key.name) + " on " + name);
        press(control, key);
        EXPECT_EQ(bar->value(), expectedValue(key.scroll, bar->singleStep()));
        EXPECT_EQ(Answers(*window), answers);
        EXPECT_EQ(popup->currentIndex(), letter);
    }

    // Space turns the page where no control takes it, Shift+Space back.
    press(window, { "Space", Qt::Key_Space, Qt::NoModifier, Down });
    EXPECT_EQ(bar->value(), expectedValue(Down, bar->pageStep()));
    press(window, { "Shift+Space", Qt::Key_Space, Qt::ShiftModifier, Up });
    EXPECT_EQ(bar->value(), expectedValue(Up, bar->pageStep()));
    EXPECT_EQ(Answers(*window), answers);

    // On a letter menu Space and Alt+Down open the list and choose nothing; the link acts on
    // Space and Return; none of them scrolls.
    for (const Key& key : { Key { "Space", Qt::Key_Space, Qt::NoModifier, Still },
             Key { "Alt+Down", Qt::Key_Down, Qt::AltModifier, Still } }) {
        SCOPED_TRACE(key.name);
        popup->setFocus(Qt::TabFocusReason);
        const int32_t value = bar->value();
        QTest::keyClick(popup, key.key, key.modifiers);
        EXPECT_TRUE(popup->view()->isVisible());
        EXPECT_EQ(bar->value(), value);
        popup->hidePopup();
        EXPECT_EQ(popup->currentIndex(), letter);
    }
    for (const Qt::Key key : { Qt::Key_Space, Qt::Key_Return }) {
        opened.clear();
        link->setFocus(Qt::TabFocusReason);
        const int32_t value = bar->value();
        QTest::keyClick(link, key);
        EXPECT_EQ(opened, QStringList { QStringLiteral("https://example.test/reading") });
        EXPECT_EQ(bar->value(), value);
    }
    EXPECT_EQ(Answers(*window), answers);

    // Typing a letter on a closed menu still chooses by the first letter.
    popup->setFocus(Qt::TabFocusReason);
    QTest::keyClick(popup, Qt::Key_C);
    EXPECT_EQ(popup->currentText(), QStringLiteral("C"));
}

// A page key that takes the focused control out of view leaves the keyboard on the page itself, as
// a browser does: a Space or an arrow after it changes nothing the student cannot see. A key that
// leaves the control in view leaves the keyboard there.
TEST_F(KeyboardPageTest, AfterAPageKeyNoKeyChangesAnAnswerOutOfView)
{
    AddEveryKind();
    winTest* window = OpenActive();
    QScrollBar* bar = Named<QScrollBar>(window, "ScrollBar1");
    ASSERT_GT(bar->maximum(), bar->pageStep()) << "a page over two screens tall";

    struct Control
    {
        const char* name;
        QWidget* control;
        // The answer the control shows, as text.
        std::function<QString()> answer;
    };
    auto* radio = Named<Elements::radChoice>(PanelOf(*window, choice), "radChoice", 0);
    auto* box = Named<Elements::chkChoice>(PanelOf(*window, select), "chkChoice", 0);
    CPEditFieldBig* field = PanelOf(*window, blank)->fldAnswer();
    auto* menu = Named<Elements::popMatch>(PanelOf(*window, matching), "popMatch", 1);
    auto* area = Named<TextArea>(window->QuestionPanel(window->QuestionPanelCount() - 1), "fldEssay");
    const QList<Control> controls {
        { "radio button", radio, [&] { return QString::number(radio->isChecked()); } },
        { "check box", box, [&] { return QString::number(box->isChecked()); } },
        { "one-line field", field, [&] { return field->text(); } },
        { "letter menu", menu, [&] { return menu->currentText(); } },
        { "essay area", area, [&] { return area->Text(); } },
    };
    const QList<std::pair<const char*, Qt::Key>> keys {
        { "Page Down", Qt::Key_PageDown },
        { "Page Up", Qt::Key_PageUp },
        { "Home", Qt::Key_Home },
        { "End", Qt::Key_End },
    };
    int outOfView = 0;
    int stillInView = 0;
    for (const Control& c : controls) {
        for (const auto& [keyName, key] : keys) {
            SCOPED_TRACE(std::string(keyName) + " from the " + c.name);
            window->setFocus(Qt::OtherFocusReason);
            bar->setValue(0);
            c.control->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(c.control->hasFocus());
            ASSERT_TRUE(InView(*window, c.control));
            const QString answer = c.answer();
            QTest::keyClick(QApplication::focusWidget(), key);
            QWidget* focus = QApplication::focusWidget();
            if (InView(*window, c.control)) {
                ++stillInView;
                EXPECT_EQ(focus, c.control);
                continue;
            }
            ++outOfView;
            const int32_t value = bar->value();
            ASSERT_NE(focus, nullptr);
            EXPECT_EQ(focus, window) << focus->objectName().toStdString();
            EXPECT_EQ(bar->value(), value) << "the page stays where the key put it";
            // What would change an answer on the control out of view.
            for (const Qt::Key next : { Qt::Key_Space, Qt::Key_Down, Qt::Key_Up, Qt::Key_X })
                QTest::keyClick(QApplication::focusWidget(), next);
            if (auto* open = qobject_cast<Elements::popMatch*>(QApplication::focusWidget()))
                open->hidePopup();
            EXPECT_EQ(c.answer(), answer);
            EXPECT_TRUE(
                QApplication::focusWidget() == window || InView(*window, QApplication::focusWidget()));
        }
    }
    EXPECT_GE(outOfView, 10);
    EXPECT_GE(stillInView, 2);
}

// The keyboard on a chosen answer, Page Down takes it out of view: the keyboard is on the page, so
// the Down meant to scroll scrolls, and changes no answer (on a choice it would check the next one),
// nor does Space. Tab then goes on from the first control standing in view; Shift+Tab from the page
// to the last one.
TEST_F(KeyboardPageTest, PageDownThenDownChangesNoAnswerAndTabGoesOnFromTheView)
{
    for (int i = 0; i < 14; ++i) {
        auto question
            = AddQuestion(questionRecord::kMultipleChoice, QStringLiteral("Which planet, %1?").arg(i + 1));
        for (const char* planet : { "Mercury", "Venus", "Mars" })
            question->SetChoice(question->numChoices() + 1, QString::fromLatin1(planet));
        student->SetMCAnswerGiven(question->index, 1);
    }
    winTest* window = OpenActive();
    QScrollBar* bar = Named<QScrollBar>(window, "ScrollBar1");
    auto* first = Named<Elements::radChoice>(window->QuestionPanel(0), "radChoice", 0);
    ASSERT_TRUE(first->isChecked());
    first->setFocus(Qt::TabFocusReason);
    const QByteArray answers = Answers(*window);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    ASSERT_FALSE(InView(*window, first));
    EXPECT_EQ(QApplication::focusWidget(), window);
    const int32_t paged = bar->value();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(bar->value(), paged + bar->singleStep());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(bar->value(), paged);
    EXPECT_EQ(Answers(*window), answers);

    // The controls standing whole in view, in page order.
    const auto inView = [&] {
        QList<QWidget*> found;
        for (int32_t i = 0; i < window->QuestionPanelCount(); ++i) {
            if (QuestionContainer* panel = window->QuestionPanel(i)) {
                for (int32_t row = 0; row < 3; ++row) {
                    QWidget* radio = Named<Elements::radChoice>(panel, "radChoice", row);
                    if (InView(*window, radio))
                        found.append(radio);
                }
            }
        }
        return found;
    };
    ASSERT_GE(inView().size(), 2);
    QWidget* const firstInView = inView().first();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), firstInView);
    window->setFocus();
    const QList<QWidget*> standing = inView();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), standing.last());
    EXPECT_EQ(Answers(*window), answers);
}

// A letter menu the page scrolled away from (the wheel and the scroll bar leave the keyboard where
// it was) opens its list only after the page brought it back.
TEST_F(KeyboardPageTest, ALetterMenuOpensItsListOnlyInView)
{
    AddEveryKind();
    winTest* window = OpenActive();
    Elements::popMatch* popup
        = Named<QuestionContainerElements::popMatch>(PanelOf(*window, matching), "popMatch", 1);
    popup->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(InView(*window, popup));
    const int32_t letter = popup->currentIndex();
    Named<QScrollBar>(window, "ScrollBar1")->setValue(Named<QScrollBar>(window, "ScrollBar1")->maximum());
    ASSERT_FALSE(InView(*window, popup));
    ASSERT_TRUE(popup->hasFocus());
    QTest::keyClick(popup, Qt::Key_Space);
    EXPECT_TRUE(popup->view()->isVisible());
    EXPECT_TRUE(InView(*window, popup));
    popup->hidePopup();
    EXPECT_EQ(popup->currentIndex(), letter);
}

// A press that gives a control at the page's edge the focus does not move it from under the
// pointer before the release: the click counts, and the page then shows the control whole.
TEST_F(KeyboardPageTest, AClickOnAControlAtThePagesEdgeStillClicksIt)
{
    AddEveryKind();
    winTest* window = OpenActive();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* box = Named<QuestionContainerElements::chkChoice>(PanelOf(*window, select), "chkChoice", 2);
    // The page stands so that the box's last few pixels show at the page's bottom edge.
    QWidget* page = Named<Canvas>(window, "Canvas1");
    const int32_t pageBottom = page->y() + page->height();
    Named<QScrollBar>(window, "ScrollBar1")
        ->setValue(
            Named<QScrollBar>(window, "ScrollBar1")->value() + window->WindowTop(box) - pageBottom + 6);
    ASSERT_LT(window->WindowTop(box) + box->height(), pageBottom + box->height());
    ASSERT_GT(window->WindowTop(box) + box->height(), pageBottom);
    ASSERT_FALSE(box->isChecked());
    const QPoint at = box->mapTo(window, QPoint(8, 2));
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_TRUE(box->hasFocus());
    EXPECT_FALSE(InView(*window, box)) << "still where it was pressed";
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(TestPeers::WaitFor([&] { return InView(*window, box); }, 3000));
}

// On a long page the panels far from the view are not made, and Tab still meets every question
// in page order: from the last answer in view it goes on to the next question's first answer, the
// page following; from an answer the page was scrolled away from (the scroll bar leaves the
// keyboard where it was) it goes to the next question, whose panel is made for it; Shift+Tab from
// Done reaches the last question.
TEST_F(KeyboardPageTest, TabReachesTheNextQuestionWhereverThePageStands)
{
    for (int i = 0; i < 105; ++i)
        AddQuestion(questionRecord::kEssay, QStringLiteral("Essay %1").arg(i + 1));
    winTest* window = OpenActive();
    ASSERT_EQ(window->QuestionPanelCount(), 105);
    ASSERT_EQ(window->QuestionPanel(104), nullptr) << "the last panel is not made";
    const auto areaOf = [window](int32_t index) {
        QuestionContainer* panel = window->QuestionPanel(index);
        return panel != nullptr ? Named<TextArea>(panel, "fldEssay") : nullptr;
    };
    // The last essay that stands whole in view.
    int32_t last = -1;
    for (int32_t i = 0; i < window->QuestionPanelCount(); ++i) {
        if (areaOf(i) != nullptr && InView(*window, areaOf(i)))
            last = i;
    }
    ASSERT_GE(last, 0);
    areaOf(last)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(areaOf(last), Qt::Key_Tab);
    ASSERT_NE(areaOf(last + 1), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), areaOf(last + 1));
    EXPECT_TRUE(InView(*window, areaOf(last + 1)));

    // Scrolled away with the scroll bar: the keyboard stays on its answer, far from the view.
    QScrollBar* bar = Named<QScrollBar>(window, "ScrollBar1");
    bar->setValue(bar->maximum());
    ASSERT_EQ(QApplication::focusWidget(), areaOf(last + 1));
    ASSERT_EQ(window->QuestionPanel(last + 2), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_NE(areaOf(last + 2), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), areaOf(last + 2));
    EXPECT_TRUE(InView(*window, areaOf(last + 2)));
    EXPECT_LT(bar->value(), bar->maximum() / 2);

    // Back from Done.
    Named<CPPushButton>(window, "btnDone")->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(InView(*window, Named<CPPushButton>(window, "btnDone")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_NE(areaOf(104), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), areaOf(104));
    EXPECT_TRUE(InView(*window, areaOf(104)));
    // Far fewer panels made than the page has.
    EXPECT_LT(window->MadeQuestionPanels().size(), 40);
}

// The answer that has the keyboard keeps its panel however far the page goes, also while another
// window of the program is active (a picture's zoom window): the keyboard comes back to it.
TEST_F(KeyboardPageTest, TheAnswerWithTheKeyboardKeepsItsPanelWhileAnotherWindowIsActive)
{
    for (int i = 0; i < 105; ++i)
        AddQuestion(questionRecord::kEssay, QStringLiteral("Essay %1").arg(i + 1));
    winTest* window = OpenActive();
    TextArea* area = Named<TextArea>(window->QuestionPanel(0), "fldEssay");
    area->setFocus(Qt::TabFocusReason);
    area->SetText(QStringLiteral("Half a thought"));
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    ASSERT_NE(QApplication::focusWidget(), area);
    QScrollBar* bar = Named<QScrollBar>(window, "ScrollBar1");
    bar->setValue(bar->maximum());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(window->QuestionPanel(0), nullptr);
    EXPECT_EQ(Named<TextArea>(window->QuestionPanel(0), "fldEssay"), area);
    EXPECT_EQ(window->focusWidget(), area);
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_EQ(QApplication::focusWidget(), area);
    EXPECT_EQ(area->Text(), QStringLiteral("Half a thought"));
}

// A screen reader walking the page meets every question in page order, those whose panels are not
// made (far from the view) as stand-ins of the same name, off the screen, whose focus action
// brings the question into view; the header comes before the questions, Done and Stop after them.
TEST_F(KeyboardPageTest, AScreenReaderMeetsEveryQuestionInPageOrder)
{
    for (int i = 0; i < 105; ++i)
        AddQuestion(questionRecord::kEssay, QStringLiteral("Essay %1").arg(i + 1));
    winTest* window = OpenActive();
    ASSERT_EQ(window->QuestionPanel(104), nullptr);
    QAccessibleInterface* page = QAccessible::queryAccessibleInterface(Named<Canvas>(window, "Canvas1"));
    ASSERT_NE(page, nullptr);
    QStringList questions;
    int32_t header = -1;
    int32_t done = -1;
    int32_t firstQuestion = -1;
    for (int i = 0; i < page->childCount(); ++i) {
        QAccessibleInterface* child = page->child(i);
        ASSERT_NE(child, nullptr) << i;
        EXPECT_EQ(page->indexOfChild(child), i);
        ASSERT_NE(child->parent(), nullptr);
        EXPECT_EQ(child->parent()->object(), page->object());
        if (child->object() == Named<QuizInfoBlock>(window, "QuizInfoBlock1"))
            header = i;
        if (child->object() == Named<CPPushButton>(window, "btnDone"))
            done = i;
        const QString name = child->text(QAccessible::Name);
        if (child->role() != QAccessible::Grouping || !name.startsWith(QLatin1String("Question ")))
            continue;
        if (firstQuestion < 0)
            firstQuestion = i;
        const int32_t index = static_cast<int32_t>(questions.size());
        questions.append(name);
        // The made panel itself, or a stand-in off the screen.
        EXPECT_EQ(child->object(), window->QuestionPanel(index)) << index;
        EXPECT_EQ(child->state().offscreen, window->QuestionPanel(index) == nullptr) << index;
    }
    ASSERT_EQ(questions.size(), 105);
    for (int32_t i = 0; i < 105; ++i)
        EXPECT_EQ(questions.at(i), QStringLiteral("Question %1: Essay %1 (1 points)").arg(i + 1));
    EXPECT_LT(header, firstQuestion);
    EXPECT_GT(done, firstQuestion + 104);

    // The last question's stand-in, asked for the focus: the page brings it into view.
    QAccessibleInterface* last = page->child(firstQuestion + 104);
    ASSERT_EQ(last->object(), nullptr);
    QAccessibleActionInterface* action = last->actionInterface();
    ASSERT_NE(action, nullptr);
    action->doAction(QAccessibleActionInterface::setFocusAction());
    ASSERT_NE(window->QuestionPanel(104), nullptr);
    EXPECT_TRUE(InView(*window, window->QuestionPanel(104)) || window->QuestionPanel(104)->height() > 600);
    EXPECT_EQ(page->child(firstQuestion + 104)->object(), window->QuestionPanel(104));
}

// Only the window's own page is read as the page: an attachment's picture is a canvas of the same
// name on it, and is read as a picture of its own, without the quiz's questions inside it.
TEST_F(KeyboardPageTest, AScreenReaderMeetsTheQuestionsOnlyOnThePage)
{
    AddEveryKind();
    winTest* window = OpenActive();
    QAccessibleInterface* page = QAccessible::queryAccessibleInterface(window->Page());
    ASSERT_NE(page, nullptr);
    EXPECT_GT(page->childCount(), quiz->QuestionCount());
    // The quiz's reading above the questions, and the first question's own.
    const QList<ResourceContainer*> attachments = window->findChildren<ResourceContainer*>();
    ASSERT_EQ(attachments.size(), 2);
    for (ResourceContainer* attachment : attachments) {
        SCOPED_TRACE(attachment->objectName().toStdString());
        auto* picture = Named<Canvas>(attachment, "Canvas1");
        ASSERT_NE(picture, nullptr);
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(picture);
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->childCount(), 0);
        EXPECT_EQ(reader->role(), QAccessible::Client);
    }
}

// A screen reader's names: the instructions and each question's text (pictures on the page, read
// as labels), each panel as a group named by its number and text, each choice by its caption (a
// styled one by its text), each answer field by its question, each letter menu by the item it
// answers with its letter and the entry it stands for as its value ("A, Nest"), and each row of its
// list the same way, the link by its text.
TEST_F(KeyboardPageTest, EveryPartOfThePageHasANameForAScreenReader)
{
    AddEveryKind();
    winTest* window = OpenActive();
    const auto name = [](QObject* object) {
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(object);
        return reader != nullptr ? reader->text(QAccessible::Name) : QStringLiteral("<none>");
    };
    const auto role = [](QObject* object) {
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(object);
        return reader != nullptr ? reader->role() : QAccessible::NoRole;
    };
    QuestionContainer* choicePanel = PanelOf(*window, choice);
    QuestionContainer* matchPanel = PanelOf(*window, matching);
    struct Case
    {
        const char* part;
        QObject* object;
        QString name;
        QAccessible::Role role;
    };
    const QList<Case> cases {
        { "instructions", Named<Canvas>(Named<QuizInfoBlock>(window, "QuizInfoBlock1"), "canInstructions"),
            QStringLiteral("Answer every question."), QAccessible::StaticText },
        { "the window", window, window->windowTitle(), QAccessible::Window },
        { "first panel", choicePanel, QStringLiteral("Question 1: Which planet is closest? (1 points)"),
            QAccessible::Grouping },
        { "first question's text", Named<Canvas>(choicePanel, "canQuestion"),
            QStringLiteral("Which planet is closest? (1 points)"), QAccessible::StaticText },
        { "the question's number", Named<Canvas>(choicePanel, "canQuestionNumber"), QString(),
            QAccessible::Client },
        { "a typed answer's field", PanelOf(*window, blank)->fldAnswer(),
            QStringLiteral("Answer to question 2"), QAccessible::EditableText },
        { "the essay's area", Named<TextArea>(PanelOf(*window, essay), "fldEssay"),
            QStringLiteral("Answer to question 3"), QAccessible::EditableText },
        { "survey panel", PanelOf(*window, quiz->Question(8)),
            QStringLiteral("Question 8: How did you find this quiz?"), QAccessible::Grouping },
        { "a captioned choice", Named<QuestionContainerElements::radChoice>(choicePanel, "radChoice", 1),
            QStringLiteral("Mercury"), QAccessible::RadioButton },
        { "a styled choice", Named<QuestionContainerElements::radChoice>(choicePanel, "radChoice", 2),
            QStringLiteral("Mars"), QAccessible::RadioButton },
        { "a check box",
            Named<QuestionContainerElements::chkChoice>(PanelOf(*window, select), "chkChoice", 2),
            QStringLiteral("7"), QAccessible::CheckBox },
        { "an answered letter menu", Named<QuestionContainerElements::popMatch>(matchPanel, "popMatch", 0),
            QStringLiteral("Bee"), QAccessible::ComboBox },
        { "an open letter menu", Named<QuestionContainerElements::popMatch>(matchPanel, "popMatch", 2),
            QStringLiteral("Fox"), QAccessible::ComboBox },
        { "the link", Link(*window), QStringLiteral("Unit 7 reading"), QAccessible::Link },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        EXPECT_EQ(name(c.object), c.name);
        EXPECT_EQ(role(c.object), c.role);
    }
    auto* letters = Named<QuestionContainerElements::popMatch>(matchPanel, "popMatch", 0);
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(letters);
    ASSERT_NE(menu, nullptr);
    // The first row's letter stands for the first right-column entry shown, Hive.
    const QString listed = Named<QuestionContainerElements::lblMatchList>(
        matchPanel, "lblMatchList", letters->currentIndex() - 1)
                               ->text();
    ASSERT_TRUE(listed.endsWith(QLatin1String(". Hive"))) << listed.toStdString();
    EXPECT_EQ(menu->text(QAccessible::Value), letters->currentText() + QStringLiteral(", Hive"));
    EXPECT_EQ(
        name(Named<QuestionContainerElements::popMatch>(matchPanel, "popMatch", 2)), QStringLiteral("Fox"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(
                  Named<QuestionContainerElements::popMatch>(matchPanel, "popMatch", 2))
                  ->text(QAccessible::Value),
        QStringLiteral("No letter"));
    ASSERT_NE(menu->actionInterface(), nullptr);
    menu->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_TRUE(Named<QuestionContainerElements::popMatch>(matchPanel, "popMatch", 0)->view()->isVisible());
    EXPECT_TRUE(menu->state().expanded);
    // The open list's rows: no letter, then each letter with the entry listed under it.
    QAccessibleInterface* list = menu->child(0);
    ASSERT_NE(list, nullptr);
    QStringList rows;
    for (int i = 0; i < list->childCount(); ++i)
        rows.append(list->child(i)->text(QAccessible::Name));
    QStringList expected { QStringLiteral("No letter") };
    for (int entry = 0; entry < 3; ++entry)
        expected.append(Named<QuestionContainerElements::lblMatchList>(matchPanel, "lblMatchList", entry)
                            ->text()
                            .replace(QStringLiteral(". "), QStringLiteral(", ")));
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("Bee"));
    const QStringList faults = ScreenReading::Faults(window);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    Named<QuestionContainerElements::popMatch>(matchPanel, "popMatch", 0)->hidePopup();
}

} // namespace
