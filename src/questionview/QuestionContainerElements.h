#pragma once

#include "questionview/ClickableCanvas.h"
#include "ui/CPCheckBoxBig.h"
#include "ui/CPPopupMenuSmall.h"
#include "ui/CPRadioButtonBig.h"
#include "ui/CPStaticText.h"
#include "ui/Canvas.h"

#include <QString>
#include <QStyle>
#include <functional>

class QuestionContainer;

// The classes of the question panel's control arrays. Every element, the first included, is made
// by its constructor from the panel: it starts with its array's design settings (page, place,
// size, font, edge locks; never what has since been done to element 0), is wired to the panel's
// handlers and joins its array with the next index, which is its display row. Its object name is
// the array's name and the index ("radChoice_3").
namespace QuestionContainerElements {

// A choice button (a radio button or a check box) whose caption wraps over as many lines as its
// height holds, the button at the first line, and whose whole rectangle takes a click. The
// caption is plain text: an "&" is shown, never taken as an accelerator. Button is the control
// class; the style elements are its indicator, the indicator's place and the caption's place.
template <typename Button, QStyle::PrimitiveElement kIndicator, QStyle::SubElement kIndicatorArea,
    QStyle::SubElement kCaptionArea>
class WrappedChoice : public Button
{
public:
    using Button::Button;

    QString Caption() const { return myCaption; }
    void SetCaption(const QString& caption);
    // Where the caption is painted, wrapped at its width.
    QRect CaptionRect() const;
    // The height that shows the whole caption at the button's width in its own font; the same for
    // another caption.
    int32_t CaptionHeight() const { return CaptionHeightOf(myCaption); }
    int32_t CaptionHeightOf(const QString& caption) const;
    // The width the caption wraps at.
    int32_t CaptionAreaWidth() const;
    // What the button does each time it takes the focus (tell its panel).
    void SetGotFocus(std::function<void()> gotFocus) { myGotFocus = std::move(gotFocus); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& at) const override;
    void focusInEvent(QFocusEvent* event) override;

private:
    QString myCaption;
    std::function<void()> myGotFocus;
};

using RadioChoice = WrappedChoice<CPRadioButtonBig, QStyle::PE_IndicatorRadioButton,
    QStyle::SE_RadioButtonIndicator, QStyle::SE_RadioButtonContents>;
using CheckChoice = WrappedChoice<CPCheckBoxBig, QStyle::PE_IndicatorCheckBox, QStyle::SE_CheckBoxIndicator,
    QStyle::SE_CheckBoxContents>;

// One choice of a single-answer question, and one of a question with several answers.
class radChoice : public RadioChoice
{
    Q_OBJECT

public:
    explicit radChoice(QuestionContainer& panel);
};

class chkChoice : public CheckChoice
{
    Q_OBJECT

public:
    explicit chkChoice(QuestionContainer& panel);
};

// The letter chosen in one matching row: item 0 is empty, items 1 on are the letters. Its
// accessible name is the left-column item it answers, its value the letter.
//
// The letter changes only through the opened list (Space, Alt+Down or a click open it; the arrows
// and Return choose in it) or by typing a letter: the keys that move around the page (the arrows,
// Page Up, Page Down, Home, End) go on to the page while the list is closed, so a student who
// scrolls never changes an answer. The list opens only once the menu stands in view.
class popMatch : public CPPopupMenuSmall
{
    Q_OBJECT

public:
    explicit popMatch(QuestionContainer& panel);

    void showPopup() override;

signals:
    void GotFocus();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// The left-column item of one matching row.
class lblMatch : public CPStaticTextSmall
{
    Q_OBJECT

public:
    explicit lblMatch(QuestionContainer& panel);
};

// One lettered entry of a matching question's right column; greyed and italic while its letter
// is chosen in some row.
class lblMatchList : public CPStaticTextSmall
{
    Q_OBJECT

public:
    explicit lblMatchList(QuestionContainer& panel);
};

// The styled text of one multiple-choice choice, beside its bare radio button.
class canMCChoice : public ClickableCanvas
{
    Q_OBJECT

public:
    explicit canMCChoice(QuestionContainer& panel);
};

// The styled text of one multiple-select choice, beside its bare check box.
class canMSChoice : public ClickableCanvas
{
    Q_OBJECT

public:
    explicit canMSChoice(QuestionContainer& panel);
};

// The review box shown in place of one matching row's popup (hidden until the review).
class canMatchCorrect : public Canvas
{
    Q_OBJECT

public:
    explicit canMatchCorrect(QuestionContainer& panel);
};

// One row picture of the graded review of a choice question.
class canAnsChoice : public Canvas
{
    Q_OBJECT

public:
    explicit canAnsChoice(QuestionContainer& panel);
};

} // namespace QuestionContainerElements
