/*
 * Builds a gallery page that shows one set of controls twice, side by side, the left column opened
 * with General::IsMacOSX true and the right with it false. The work runs in three stages:
 * controlColumn places the controls at their design geometry and sets their text sizes,
 * OpenControls runs on each column under its own flag value, and fitColumn then widens, grows and
 * shifts the controls. The stages must keep this order, because fitting measures the texts in the
 * fonts the controls have by then. The page takes its final height last, from the taller fitted
 * column.
 */
#include "Gallery.h"
#include "ui/CPCheckBoxBig.h"
#include "ui/CPEditFieldBig.h"
#include "ui/CPListbox.h"
#include "ui/CPPopupMenuSmall.h"
#include "ui/CPPushButton.h"
#include "ui/CPRadioButtonBig.h"
#include "ui/CPStaticText.h"
#include "ui/ControlText.h"
#include "ui/LabelFit.h"
#include "ui/LineHeight.h"
#include "util/General.h"
#include "util/gui/GeneralWindows.h"

#include <QLabel>
#include <QWidget>
#include <algorithm>

namespace {

// One column of every CP control, with the text sizes a window's layout gives them.
QWidget* controlColumn(QWidget* page, int left, const QString& title)
{
    // Child positions are relative to this holder, so both columns share the same coordinates. The
    // object names set below are how fitColumn finds its controls again.
    auto* column = Place<QWidget>(page, left, 36, 340, 500);
    Note(column, 0, 0, 340, title);

    auto* addressLabel = Place<CPStaticTextBig>(column, 0, 26, 100, 20);
    addressLabel->setObjectName(QStringLiteral("addressLabel"));
    addressLabel->setText(QStringLiteral("Quiz &Address:"));
    auto* address = Place<CPEditFieldBig>(column, 104, 24, 226, 22);
    address->setObjectName(QStringLiteral("address"));
    address->setText(QStringLiteral("10.0.1.15/quiz7"));
    // With address as the context object, the connection ends when the field is destroyed, so the
    // lambda never runs on a dead pointer.
    QObject::connect(addressLabel, &StaticText::AcceleratorKey, address, [address] { address->setFocus(); });

    auto* searching = Place<CPStaticTextSmall>(column, 0, 54, 330, 16);
    searching->setText(QStringLiteral("Searching for quizzes..."));

    auto* sentence = Place<CPStaticTextBig>(column, 0, 74, 330, 68);
    sentence->setObjectName(QStringLiteral("sentence"));
    sentence->setWordWrap(true);
    sentence->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    sentence->setText(GallerySamples::LongSentence());

    auto* answer = Place<CPEditFieldBig>(column, 0, 148, 330, 22);
    answer->setText(QStringLiteral("Chloroplasts turn light energy into chemical energy stored in glucose"));
    // Setting the text leaves the cursor at its end, which would scroll a text longer than the
    // field; going back to 0 shows its beginning.
    answer->setCursorPosition(0);
    auto* password = Place<CPEditFieldBig>(column, 0, 176, 160, 22);
    password->setEchoMode(QLineEdit::Password);
    password->setText(QStringLiteral("secret"));

    auto* carbon = Place<CPCheckBoxBig>(column, 0, 206, 330, 20);
    carbon->setText(QStringLiteral("Carbon dioxide"));
    auto* water = Place<CPCheckBoxBig>(column, 0, 228, 330, 20);
    water->setText(QStringLiteral("Water"));
    water->setChecked(true);

    auto* yes = Place<CPRadioButtonBig>(column, 0, 256, 330, 20);
    yes->setText(QStringLiteral("True"));
    yes->setChecked(true);
    auto* no = Place<CPRadioButtonBig>(column, 0, 278, 330, 20);
    no->setText(QStringLiteral("False"));
    auto* longChoice = Place<CPRadioButtonBig>(column, 0, 300, 330, 20);
    // A caption of a plain radio button stays on one line; the answer rows wrap theirs.
    longChoice->setText(QStringLiteral("Both of the above"));

    auto* match = Place<CPPopupMenuSmall>(column, 0, 328, 48, 18);
    match->addItems({ QString(), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") });
    // The blank entry holds index 0, so index 2 selects B.
    match->setCurrentIndex(2);
    auto* matchText = Place<CPStaticTextSmall>(column, 56, 329, 270, 16);
    matchText->setText(QStringLiteral("mitochondria"));

    auto* connect = Place<CPPushButton>(column, 0, 358, 90, 20);
    connect->setText(QStringLiteral("&Connect"));
    connect->SetDefaultButton(true);
    auto* cancel = Place<CPPushButton>(column, 96, 358, 80, 20);
    cancel->setText(QStringLiteral("Cancel"));
    cancel->SetCancelButton(true);
    auto* done = Place<CPPushButton>(column, 182, 358, 80, 20);
    done->setText(QStringLiteral("Done"));
    done->setEnabled(false);
    auto* report = Place<CPPushButton>(column, 0, 384, 200, 20);
    report->setObjectName(QStringLiteral("report"));
    report->setText(QStringLiteral("Report Error and Continue"));

    auto* list = Place<CPListbox>(column, 0, 412, 330, 64);
    for (const char* quiz : { "Chapter 2 Quiz", "Chapter 10 Test", "Vocabulary: Unit 1" })
        list->AddRow(QString::fromLatin1(quiz));
    list->SetListIndex(0);

    // The sizes of the windows' layouts: labels and fields 13, small labels and menus 11.
    for (QWidget* control : QList<QWidget*> { addressLabel, address, sentence, answer, password, carbon,
             water, yes, no, longChoice, connect, cancel, done, report, list })
        ControlText::SetTextSize(control, 13);
    for (QWidget* control : QList<QWidget*> { searching, match, matchText })
        ControlText::SetTextSize(control, 11);
    return column;
}

// Once a column's controls have their fonts, its samples follow the windows' rules: a prompt widens
// beside its field, a wrapped label grows with the controls below moving down, and a button widens
// to its caption.
void fitColumn(QWidget* column)
{
    // The names must match those set in controlColumn, since the pointers found here are used as
    // they come.
    LabelFit::WidenBesideFields({ column->findChild<QLabel*>(QStringLiteral("addressLabel")) },
        { column->findChild<QWidget*>(QStringLiteral("address")) });
    auto* sentence = column->findChild<QLabel*>(QStringLiteral("sentence"));
    if (const int32_t grown = LabelFit::WrapAndGrow(sentence); grown > 0) {
        // Only direct children move; anything nested inside a control travels with it. The test
        // uses the top edges: with 15 pixels grown, the answer field goes from 148 to 163, while
        // the address row at 24 and 26 stays.
        for (QWidget* control : column->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (control->y() > sentence->y())
                control->move(control->x(), control->y() + grown);
    }
    auto* report = column->findChild<CPPushButton*>(QStringLiteral("report"));
    // The design width of 200 is the minimum, so a short caption never narrows the button.
    report->resize(std::max(report->width(), General::IdealWidth(report, QString())), report->height());

    // Every control is as high as a line of its font needs, and a control that grew moves the
    // controls standing wholly below it down by as much, as a window's rows do.
    QList<QWidget*> controls = column->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Sorting by top edge means that every control able to push another down is handled before it.
    // Controls with equal tops may come in either order, as neither stands wholly below the other.
    std::sort(
        controls.begin(), controls.end(), [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    // Both lists run parallel to controls: the geometry before growing, and the distance each
    // control was moved down.
    QList<QRect> design;
    QList<int> down;
    for (QWidget* control : std::as_const(controls)) {
        // Recorded before Grow, so that the current height minus this one gives the growth.
        design.append(control->geometry());
        LineHeight::Grow(control);
        int by = 0;
        // Takes the largest push from above, not the sum, so neighbours in one row don't count
        // twice. If the address field grows by 4 and its label by 2, with no push from the title,
        // the line at 54 moves by 4 to 58. If that line then grows by 3, the sentence below moves
        // by 4 + 3 = 7.
        for (qsizetype above = 0; above + 1 < design.size(); ++above)
            if (design.at(above).bottom() < control->y())
                by = std::max(by, down.at(above) + controls.at(above)->height() - design.at(above).height());
        down.append(by);
        control->move(control->x(), control->y() + by);
    }
    // QRect::bottom() is top + height - 1, hence the added 1: a list at 412 with height 64 ends at
    // 476. The column only ever gets taller.
    int bottom = 0;
    for (const QWidget* control : std::as_const(controls))
        bottom = std::max(bottom, control->geometry().bottom() + 1);
    column->resize(column->width(), std::max(column->height(), bottom));
}

} // namespace

QWidget* MakeControlsPage()
{
    auto* page = new QWidget;
    page->setWindowTitle(QStringLiteral("Gallery: controls"));
    page->setFixedSize(720, 540);
    Note(page, 20, 10, 680,
        QStringLiteral("The CP controls with sample and long texts. Alt+A focuses the address."));
    QWidget* current = controlColumn(page, 20, QStringLiteral("Mac OS X: the window's own fonts"));
    QWidget* older = controlColumn(
        page, 370, QStringLiteral("Before Mac OS X: Big at the system size, Small in Geneva 10"));

    // Each column opens under its own system.
    const bool macOSX = General::IsMacOSX;
    General::IsMacOSX = true;
    OpenControls(current);
    General::IsMacOSX = false;
    OpenControls(older);
    General::IsMacOSX = macOSX;
    fitColumn(current);
    fitColumn(older);
    // 36 is the columns' top and 4 the margin below them. A column of 500 gives exactly the
    // minimum of 540; one of 520 gives 560.
    page->setFixedSize(720, std::max(540, 36 + std::max(current->height(), older->height()) + 4));
    return page;
}
