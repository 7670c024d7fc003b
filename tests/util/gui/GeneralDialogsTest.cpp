#include "util/gui/GeneralDialogs.h"

#include "util/General.h"
#include "util/LangConstants.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

namespace {

// What a test saw of the dialog before acting on it.
struct Seen
{
    bool shown = false;
    QString text;
    QString informativeText;
    QStringList buttons;
    QString defaultButton;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::WindowModality modality = Qt::NonModal;
    QWidget* parent = nullptr;
    bool allLabelsPlain = true;
    // What a screen reader is told: the box's name and description, and the names of the labels
    // it reads in the box besides (after the name, before the description).
    QString name;
    QString description;
    QStringList labelNames;
};

// Once the dialog is up (checked on the next passes of the event loop, a bounded number of
// times), records it and then acts on it.
void whenDialogShows(Seen& seen, std::function<void(QMessageBox*)> act, int passesLeft = 1000)
{
    QTimer::singleShot(0, [&seen, act, passesLeft] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box == nullptr || !box->isVisible())
                continue;
            seen.shown = true;
            seen.text = box->text();
            seen.informativeText = box->informativeText();
            for (QAbstractButton* button : box->buttons())
                seen.buttons.append(button->text());
            seen.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
            seen.icon = box->icon();
            seen.modality = box->windowModality();
            seen.parent = box->parentWidget();
            for (QLabel* label : box->findChildren<QLabel*>())
                if (!label->text().isEmpty() && label->textFormat() != Qt::PlainText)
                    seen.allLabelsPlain = false;
            if (QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(box)) {
                seen.name = reader->text(QAccessible::Name);
                seen.description = reader->text(QAccessible::Description);
            }
            for (QLabel* label : box->findChildren<QLabel*>()) {
                QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(label);
                if (label->isVisible() && reader != nullptr && !reader->state().invisible
                    && !reader->text(QAccessible::Name).isEmpty())
                    seen.labelNames.append(reader->text(QAccessible::Name));
            }
            act(box);
            return;
        }
        if (passesLeft > 0)
            whenDialogShows(seen, act, passesLeft - 1);
    });
}

QAbstractButton* buttonCaptioned(QMessageBox* box, const QString& caption)
{
    for (QAbstractButton* button : box->buttons())
        if (button->text() == caption)
            return button;
    return nullptr;
}

class DialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(400, 300);
        window.show();
    }
    DialogReporter reporter;
    QWidget window;
};

TEST_F(DialogsTest, MessageSheetOfAWindow)
{
    Seen seen;
    whenDialogShows(seen, [](QMessageBox* box) { box->buttons().first()->click(); });
    QLabel inside(&window); // any widget of the window finds its window
    reporter.MessageBox(
        QStringLiteral("<b>Time is up</b>"), QStringLiteral("Your answers were sent."), &inside);

    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.text, QStringLiteral("<b>Time is up</b>"));
    EXPECT_EQ(seen.informativeText, QStringLiteral("Your answers were sent."));
    EXPECT_EQ(seen.buttons, QStringList { LangConstants::kGeneral_OK() });
    EXPECT_EQ(seen.modality, Qt::WindowModal);
    EXPECT_EQ(seen.parent, &window);
    EXPECT_TRUE(seen.allLabelsPlain);
}

TEST_F(DialogsTest, PlainMessageBoxWithoutAWindow)
{
    const struct
    {
        const char *message, *explanation, *shown;
    } cases[] = { { "Title", "Details", "Title\n\nDetails" }, { "Title", "", "Title" },
        { "", "Details", "Details" } };
    for (const auto& c : cases) {
        Seen seen;
        whenDialogShows(seen, [](QMessageBox* box) { box->buttons().first()->click(); });
        reporter.MessageBox(QString::fromUtf8(c.message), QString::fromUtf8(c.explanation), nullptr);
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(seen.text, QString::fromUtf8(c.shown));
        EXPECT_TRUE(seen.informativeText.isEmpty());
        EXPECT_EQ(seen.buttons.size(), 1);
        EXPECT_EQ(seen.modality, Qt::ApplicationModal);
        EXPECT_EQ(seen.parent, nullptr);
    }
}

// A screen reader names a box by its message and describes it by its explanation, and hears each
// once: Qt named a box without a title by all of its text, which its label said again, and a reader
// reads a box's labels besides its name and description. A box whose message only repeats the
// title of the window it stands over is named by its explanation.
TEST_F(DialogsTest, EveryBoxIsNamedByItsMessageAndDescribedByItsExplanation)
{
    struct Case
    {
        const char* name;
        std::function<void(DialogReporter&, QWidget*)> show;
        QString message;
        QString explanation;
    };
    const QString message = QStringLiteral("Quiz Still Open");
    const QString explanation = QStringLiteral("Finish the quiz in its window.");
    const Case cases[] = {
        { "a message without a window",
            [&](DialogReporter& r, QWidget*) { r.MessageBox(message, explanation, nullptr); }, message,
            explanation },
        { "a message sheet", [&](DialogReporter& r, QWidget* w) { r.MessageBox(message, explanation, w); },
            message, explanation },
        { "a question without a window",
            [&](DialogReporter& r, QWidget*) {
                r.AskQuestion(message, explanation, QStringLiteral("Go"), QStringLiteral("Stay"), nullptr);
            },
            message, explanation },
        { "a message alone", [&](DialogReporter& r, QWidget*) { r.MessageBox(message, QString(), nullptr); },
            message, QString() },
        { "an explanation alone",
            [&](DialogReporter& r, QWidget*) { r.MessageBox(QString(), explanation, nullptr); }, explanation,
            QString() },
        // What the program is, over the start window named after it: the message tells a reader
        // nothing the window's title has not, and the box is named by its words.
        { "a sheet whose message only repeats its window's title",
            [&](DialogReporter& r, QWidget* w) {
                w->setWindowTitle(message);
                r.MessageBox(message, explanation, w);
                w->setWindowTitle(QString());
            },
            explanation, QString() },
        { "a question sheet whose message only repeats its window's title",
            [&](DialogReporter& r, QWidget* w) {
                w->setWindowTitle(message);
                r.AskQuestion(message, explanation, QStringLiteral("Go"), QStringLiteral("Stay"), w);
                w->setWindowTitle(QString());
            },
            explanation, QString() },
        { "a sheet whose window bears another title",
            [&](DialogReporter& r, QWidget* w) {
                w->setWindowTitle(QStringLiteral("Brelvox"));
                r.MessageBox(message, explanation, w);
                w->setWindowTitle(QString());
            },
            message, explanation },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Seen seen;
        whenDialogShows(seen, [](QMessageBox* box) { box->buttons().first()->click(); });
        c.show(reporter, &window);
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(seen.name, c.message);
        EXPECT_EQ(seen.description, c.explanation);
        // Nothing the box shows is read again beside its name and description.
        for (const QString& label : seen.labelNames) {
            EXPECT_FALSE(label.contains(message) || label.contains(explanation))
                << "read twice in " << label.toStdString();
        }
    }
}

TEST_F(DialogsTest, QuestionAnswersTrueOnlyForTheActionButton)
{
    const QString action = QStringLiteral("&Stop");
    const QString cancel = LangConstants::kGeneral_Cancel();
    const struct
    {
        const char* how;
        std::function<void(QMessageBox*)> act;
        bool answer;
    } cases[] = {
        { "action", [&](QMessageBox* box) { buttonCaptioned(box, action)->click(); }, true },
        { "cancel", [&](QMessageBox* box) { buttonCaptioned(box, cancel)->click(); }, false },
        { "closed", [](QMessageBox* box) { box->close(); }, false },
        { "rejected", [](QMessageBox* box) { box->reject(); }, false },
    };
    for (const auto& c : cases) {
        Seen seen;
        whenDialogShows(seen, c.act);
        EXPECT_EQ(reporter.AskQuestion(QStringLiteral("Stop the quiz?"),
                      QStringLiteral("You can resume later."), action, cancel, &window),
            c.answer)
            << c.how;
        ASSERT_TRUE(seen.shown) << c.how;
        EXPECT_EQ(seen.text, QStringLiteral("Stop the quiz?"));
        EXPECT_EQ(seen.informativeText, QStringLiteral("You can resume later."));
        EXPECT_EQ(seen.buttons.size(), 2);
        EXPECT_TRUE(seen.buttons.contains(action));
        EXPECT_TRUE(seen.buttons.contains(cancel));
        EXPECT_EQ(seen.defaultButton, action);
        EXPECT_EQ(seen.icon, QMessageBox::Question);
        EXPECT_EQ(seen.modality, Qt::WindowModal);
        EXPECT_TRUE(seen.allLabelsPlain);
    }

    Seen seen;
    whenDialogShows(seen, [&](QMessageBox* box) { buttonCaptioned(box, action)->click(); });
    EXPECT_TRUE(reporter.AskQuestion(QStringLiteral("Leave?"), QString(), action, cancel, nullptr));
    EXPECT_EQ(seen.modality, Qt::ApplicationModal);
}

// A question whose action loses something: Return and Escape both keep it; only the action's own
// button chooses it.
TEST_F(DialogsTest, DestructiveQuestionDefaultsToCancel)
{
    const QString action = QStringLiteral("Close Quiz");
    const QString cancel = QStringLiteral("Go Back");
    const struct
    {
        const char* how;
        std::function<void(QMessageBox*)> act;
        bool answer;
    } cases[] = {
        { "Return", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }, false },
        { "Escape", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, false },
        { "cancel", [&](QMessageBox* box) { buttonCaptioned(box, cancel)->click(); }, false },
        { "action", [&](QMessageBox* box) { buttonCaptioned(box, action)->click(); }, true },
    };
    for (const auto& c : cases) {
        Seen seen;
        whenDialogShows(seen, c.act);
        EXPECT_EQ(reporter.AskDestructiveQuestion(QStringLiteral("Answers Not Sent"),
                      QStringLiteral("They are lost."), action, cancel, &window),
            c.answer)
            << c.how;
        ASSERT_TRUE(seen.shown) << c.how;
        EXPECT_EQ(seen.defaultButton, cancel) << c.how;
        EXPECT_EQ(seen.buttons.size(), 2);
        EXPECT_EQ(seen.modality, Qt::WindowModal);
        EXPECT_TRUE(seen.allLabelsPlain);
    }
}

// A key held down as a box comes up repeats into it once it has the keyboard: the box takes no
// repeat of a key whose press it did not have, whether the platform marks it as a repeat or it
// comes as X11 sends its repeats (a release and a press with one time, which Qt does not always
// mark), and the student's own press answers it.
TEST_F(DialogsTest, AKeyHeldAsTheBoxComesUpDoesNotAnswerIt)
{
    struct Key
    {
        QEvent::Type type;
        Qt::Key key;
        quint64 time;
        bool markedAsRepeat;
    };
    const auto send = [](QWindow* window, const Key& k) {
        QKeyEvent event(k.type, k.key, Qt::NoModifier, QString(), k.markedAsRepeat);
        event.setTimestamp(k.time);
        QCoreApplication::sendEvent(window, &event);
    };
    const struct
    {
        const char* how;
        QList<Key> repeat;
    } cases[] = {
        { "Return marked as a repeat", { { QEvent::KeyPress, Qt::Key_Return, 0, true } } },
        { "Return released and pressed at one time",
            { { QEvent::KeyRelease, Qt::Key_Return, 0, false },
                { QEvent::KeyPress, Qt::Key_Return, 0, false } } },
        { "Escape released and pressed at one time",
            { { QEvent::KeyRelease, Qt::Key_Escape, 0, false },
                { QEvent::KeyPress, Qt::Key_Escape, 0, false } } },
    };
    for (const auto& c : cases) {
        bool stood = false;
        Seen seen;
        whenDialogShows(seen, [&](QMessageBox* box) {
            QPointer<QMessageBox> standing(box);
            QWindow* window = box->windowHandle();
            // Forty repeats a second: a second of them.
            for (quint64 time = 1000; time < 2000 && standing; time += 25)
                for (Key k : c.repeat) {
                    k.time = time;
                    send(window, k);
                }
            stood = standing && standing->isVisible();
            if (!standing)
                return;
            send(window, { QEvent::KeyPress, Qt::Key_Return, 2500, false });
            if (standing)
                send(window, { QEvent::KeyRelease, Qt::Key_Return, 2600, false });
        });
        EXPECT_TRUE(reporter.AskQuestion(QStringLiteral("Stop the quiz?"), QString(), QStringLiteral("Stop"),
            LangConstants::kGeneral_Cancel(), nullptr))
            << c.how;
        ASSERT_TRUE(seen.shown) << c.how;
        EXPECT_TRUE(stood) << c.how;
    }
}

TEST_F(DialogsTest, AWindowThatGoesAwayEndsItsSheet)
{
    auto* doomed = new QWidget;
    doomed->show();
    Seen seen;
    whenDialogShows(seen, [doomed](QMessageBox*) { delete doomed; });
    EXPECT_FALSE(reporter.AskQuestion(
        QStringLiteral("Stop?"), QString(), QStringLiteral("Stop"), QStringLiteral("Cancel"), doomed));
    EXPECT_TRUE(seen.shown);

    auto* other = new QWidget;
    other->show();
    Seen seenMessage;
    whenDialogShows(seenMessage, [other](QMessageBox*) { delete other; });
    reporter.MessageBox(QStringLiteral("Gone"), QString(), other);
    EXPECT_TRUE(seenMessage.shown);
}

TEST_F(DialogsTest, InstalledAsTheProgramsReporter)
{
    DialogReporter::Install();
    EXPECT_NE(dynamic_cast<DialogReporter*>(General::CurrentReporter()), nullptr);
    Seen seen;
    whenDialogShows(seen, [](QMessageBox* box) { box->buttons().first()->click(); });
    General::MessageBox(QStringLiteral("Through the module"), QString(), false, &window);
    EXPECT_EQ(seen.text, QStringLiteral("Through the module"));
    General::SetReporter(nullptr);
}

} // namespace
