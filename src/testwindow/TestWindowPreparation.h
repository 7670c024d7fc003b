#pragma once

#include <QImage>
#include <cstdint>

class FormattedText;
class Quiz;

// What the first test window of a fresh program needs before its first screen stands and no
// earlier window of the program has needed, prepared while its quiz downloads, so that the window
// opens on it: the shared test menu bar (made once for the whole program), the style's icons of a
// menu bar with the image readers they load, and the fonts, word widths and glyphs of the first
// questions' texts and styled choices, measured and drawn as their panels measure and draw them;
// then a question panel with the controls of every page made, polished and let go, the program's
// first of each of its kinds of controls.
//
// Each Step does a little (a few milliseconds at most) on the windows' thread, between the reads
// of the download, so that the connecting window's progress keeps moving and the reading of the
// block is not held up. Nothing it keeps is a window or part of the quiz, and it keeps nothing of
// the quiz: what stays are the program's caches (fonts, measured words, the menu bar), which the
// test window would have filled the same way, so a download that fails or is cancelled after it
// leaves no trace that the student can see.
class TestWindowPreparation
{
public:
    TestWindowPreparation();
    ~TestWindowPreparation();
    TestWindowPreparation(const TestWindowPreparation&) = delete;
    TestWindowPreparation& operator=(const TestWindowPreparation&) = delete;

    // One short step for the quiz as far as it has arrived (its questions before the last one are
    // whole). Nothing once all is prepared, or for a quiz that has no whole question yet.
    void Step(const Quiz& arriving);
    // Whether everything is prepared.
    bool Done() const;

    // The quiz's first questions whose texts and styled choices are prepared: a shuffled quiz
    // opens with any of them, and the page measures every question's text as it is built, so
    // these find the fonts of most styles of the quiz loaded. Plain question texts, all in the same
    // font, from the first few only.
    static constexpr int32_t kQuestionsPrepared = 16;
    static constexpr int32_t kPlainQuestionsPrepared = 4;

private:
    // Prepares the next text; false when its question is not whole yet.
    bool PrepareNextText(const Quiz& arriving);
    void MeasureAndDraw(const FormattedText& original);

    bool myMenuBarMade = false;
    bool myPanelMade = false;
    int32_t myNextQuestion = 1;
    int32_t myNextPart = 0;
    // Where the texts are drawn: a band of a panel's width, whose lines below it are not drawn.
    QImage myScratch;
};
