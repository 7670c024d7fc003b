// What a screen reader is told of the quiz as the test page and the results page open: the
// header read as one label that Tab reaches, and the window described by the quiz's own lines
// while the test page opens.
#include "testwindow/QuizInfoBlock.h"
#include "testwindow/winTest.h"
#include "ui/CPStaticText.h"
#include "ui/FocusMark.h"

#include <QEvent>

namespace {

// Lines read as sentences one after the other: a line that ends without its own stop gets one, so
// a reader pauses between them.
QString asSentences(const QStringList& lines)
{
    QStringList sentences;
    for (const QString& line : lines) {
        const QString text = line.simplified();
        if (text.isEmpty())
            continue;
        const QChar last = text.back();
        const bool stopped = last == QLatin1Char('.') || last == QLatin1Char('!') || last == QLatin1Char('?');
        sentences.append(stopped ? text : text + QLatin1Char('.'));
    }
    return sentences.join(QLatin1Char(' '));
}

} // namespace

void winTest::IntroduceQuiz()
{
    const QString introduction = asSentences(myQuizInfoBlock1->HeadingLines());
    // A reader announces a window by its title, and then where the keyboard lands: the first
    // question's first answer. The quiz's name, its author and its instructions, labels on the
    // page, were never heard (Orca said "Brelvox frame." and then question 1), and Tab never
    // reached them. A reader speaks a frame's description after its title as the window becomes
    // active, before the focus in it; and the header, a stop of Tab's round before the first
    // question (Shift+Tab from it), reads them again.
    setAccessibleDescription(introduction);
    myIntroductionTold = false;
    myQuizInfoBlock1->setAccessibleName(introduction);
    myQuizInfoBlock1->setFocusPolicy(introduction.isEmpty() ? Qt::NoFocus : Qt::TabFocus);
    FocusMark::Apply(myQuizInfoBlock1);
}

void winTest::SummarizeResults()
{
    // The score first, where a reader starts after Done; then the quiz's name and author, which
    // stand above it, as they are told nowhere else on the results page.
    QStringList lines = myQuizInfoBlock1->ScoreLines() + myQuizInfoBlock1->HeadingLines();
    if (!myLblWait->isHidden())
        lines.append(myLblWait->text());
    const QString summary = asSentences(lines);
    myQuizInfoBlock1->setAccessibleName(summary);
    myQuizInfoBlock1->setFocusPolicy(summary.isEmpty() ? Qt::NoFocus : Qt::TabFocus);
    FocusMark::Apply(myQuizInfoBlock1);
}

void winTest::changeEvent(QEvent* event)
{
    // The introduction is told once, as the page opens: a reader speaks the description again
    // each time the window becomes active (after every box, after Alt+Tab), the instructions
    // before the answer the student comes back to. It goes as the window is left after the
    // page, standing, was active with it.
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow()) {
            if (myFirstScreenStood && !accessibleDescription().isEmpty())
                myIntroductionTold = true;
        } else if (myIntroductionTold) {
            myIntroductionTold = false;
            setAccessibleDescription(QString());
        }
    }
    FrameworkWindow::changeEvent(event);
}
