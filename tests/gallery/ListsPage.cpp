/*
 * Shows list boxes in five states on one page: sorted, with a heading, painted by handlers,
 * scrolled and disabled. Each list is filled first and sorted next where it is sorted at all; its
 * selection and scroll position come after that, because they count places in the finished list.
 * The word bank differs from the rest: its rows keep the order they were added in, and its paint
 * handlers depend on that order.
 */
#include "Gallery.h"
#include "ui/CPListbox.h"
#include "ui/CPListboxSmall.h"
#include "ui/ControlText.h"
#include "ui/PagePalette.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

namespace {

// The word bank's look: words blue and underlined, a word used in an answer purple, the pressed
// word green, no selection highlight; in the white test page's colours, beside which it stands.
void paintLikeTheWordBank(CPListboxSmall* list)
{
    PagePalette::Apply(list);
    // Reports each cell's background as handled without drawing anything, so the list's own
    // background painting, highlight included, is left out.
    QObject::connect(list, &CellEventsListbox::CellBackgroundPaint, list,
        [](QPainter*, int32_t, int32_t, bool& handled) { handled = true; });
    // Using the list as the context ends the connection when the list goes, so the captured
    // pointer stays valid for every call.
    QObject::connect(list, &CellEventsListbox::CellTextPaint, list,
        [list](QPainter* g, int32_t row, int32_t column, int32_t x, int32_t y, bool& handled) {
            // The colour is chosen by row number alone. Counting from zero, row 2 is "chlorophyll"
            // in green, and rows 4 and 6 are "oxygen" and "mitochondria" in purple. Sorting the
            // list or adding a word in front would move the colours to other words.
            QColor colour = PagePalette::LinkColor();
            if (row == 2)
                colour = PagePalette::PressedLinkColor();
            else if (row == 4 || row == 6)
                colour = PagePalette::UsedLinkColor();
            // The font is read at each paint, so a text size set later still counts, and only the
            // copy is underlined.
            QFont font = list->font();
            font.setUnderline(true);
            g->setFont(font);
            g->setPen(colour);
            g->drawText(x, y, list->Cell(row, column));
            handled = true;
        });
}

} // namespace

QWidget* MakeListsPage()
{
    auto* page = new QWidget;
    page->setWindowTitle(QStringLiteral("Gallery: lists"));
    page->setFixedSize(780, 540);

    Note(page, 20, 10, 270, QStringLiteral("Quizzes found (100%,0,0), sorted naturally"));
    auto* quizzes = Place<CPListbox>(page, 20, 30, 260, 162);
    quizzes->SetColumnCount(3);
    quizzes->SetColumnWidths(QStringLiteral("100%,0,0"));
    const char* names[] = { "Chapter 10 Test", "Chapter 2 Quiz", "Chapter 9 Practice", "vocabulary: unit 1",
        "Vocabulary: Unit 12" };
    // Numbers the rows from 1 to 5 as they are added. The number sits in the third column, whose
    // width is 0, so it travels with its row through the sort without being seen.
    int n = 0;
    for (const char* name : names)
        quizzes->AddRow({ QString::fromLatin1(name), QStringLiteral("10.0.1.15"), QString::number(++n) });
    quizzes->AddRow({ GallerySamples::LongQuizName(), QStringLiteral("10.0.1.16"), QStringLiteral("7") });
    // The names test the sort: by plain text "Chapter 10 Test" would come before "Chapter 2 Quiz",
    // while a natural sort compares 2, 9 and 10 as numbers. The two vocabulary names also differ
    // in the case of their first letter.
    quizzes->SetSortedColumn(0);
    quizzes->Sort();
    quizzes->SetListIndex(1);

    Note(page, 300, 10, 460,
        QStringLiteral("A heading and three columns (150,*,2*); a click on a heading sorts"));
    auto* servers = Place<CPListbox>(page, 300, 30, 460, 162);
    servers->SetColumnCount(3);
    // One fixed column, then two that share what is left as one part to two: of 460 pixels, 310
    // remain after the first, so about 103 and 207 before any border or scroll bar is taken off.
    servers->SetColumnWidths(QStringLiteral("150,*,2*"));
    servers->SetHasHeading(true);
    servers->SetHeading(0, QStringLiteral("Quiz"));
    servers->SetHeading(1, QStringLiteral("Server"));
    servers->SetHeading(2, QStringLiteral("Teacher"));
    servers->AddRow(
        { QStringLiteral("Room 12 Quiz"), QStringLiteral("10.0.1.12"), QStringLiteral("Ms Adeyemi") });
    servers->AddRow(
        { QStringLiteral("Room 2 Quiz"), QStringLiteral("10.0.1.2"), QStringLiteral("Mr Okafor") });
    servers->AddRow({ GallerySamples::LongQuizName(), QStringLiteral("10.0.1.110"),
        QStringLiteral("Mrs Hernández-Villanueva (Science Department)") });
    servers->SetSortedColumn(0);
    servers->Sort();

    Note(page, 20, 210, 150, QStringLiteral("Word bank (rows of 18)"));
    auto* wordBank = Place<CPListboxSmall>(page, 20, 230, 150, 290);
    // Eight words at 18 pixels take 144 of the 290 pixels, so the bank needs no scrolling.
    wordBank->SetDefaultRowHeight(18);
    for (const char* word : { "photosynthesis", "glucose", "chlorophyll", "stomata", "oxygen",
             "carbon dioxide", "mitochondria", "cellular respiration and fermentation" })
        wordBank->AddRow(QString::fromLatin1(word));
    ControlText::SetTextSize(wordBank, 11);
    paintLikeTheWordBank(wordBank);

    Note(page, 190, 210, 290, QStringLiteral("Sixty students, sorted naturally, scrolled"));
    auto* students = Place<CPListbox>(page, 190, 230, 290, 290);
    students->SetHasHeading(true);
    students->SetHeading(0, QStringLiteral("Name"));
    // Added from 60 down to 1, so the order on show comes from the sort and not from the way the
    // rows were added.
    for (int i = 60; i >= 1; --i)
        students->AddRow(QStringLiteral("Student %1").arg(i));
    students->SetSortedColumn(0);
    students->Sort();
    // Both calls follow the sort, so they count sorted rows. Counting from zero, this selects
    // "Student 10", and the next line scrolls to "Student 6", which leaves the selected row in
    // view.
    students->SetListIndex(9);
    students->SetScrollPosition(5);

    Note(page, 500, 210, 260, QStringLiteral("Disabled"));
    auto* disabled = Place<CPListbox>(page, 500, 230, 260, 100);
    for (const char* row : { "Jordan Baker", "Nick Carraway", "Daisy Buchanan" })
        disabled->AddRow(QString::fromLatin1(row));
    // A row is selected before the list is disabled, so the page also shows how a selection looks
    // in a disabled list.
    disabled->SetListIndex(1);
    disabled->setEnabled(false);

    // The word bank is left out on purpose of its size: it has 11 from above, and 13 would crowd
    // its 18 pixel rows.
    for (CellEventsListbox* list :
        { static_cast<CellEventsListbox*>(quizzes), static_cast<CellEventsListbox*>(servers),
            static_cast<CellEventsListbox*>(students), static_cast<CellEventsListbox*>(disabled) })
        ControlText::SetTextSize(list, 13);
    OpenControls(page);
    return page;
}
