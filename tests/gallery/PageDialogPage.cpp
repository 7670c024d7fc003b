#include "Gallery.h"
#include "ui/PageDialogSheet.h"
#include "ui/PagePalette.h"

#include <QLabel>

// A quiz page's prompt as the program shows it: the sheet over the page, here a stand-in page of
// the quiz window's size, with the offer to stop the page's dialogs that the third dialog in a row
// makes.
QWidget* MakePageDialogPage()
{
    auto* page = new QWidget;
    page->setWindowTitle(QStringLiteral("Gallery: a web page's dialog"));
    page->resize(656, 600);
    PagePalette::Apply(page);
    page->setAutoFillBackground(true);
    auto* text
        = new QLabel(QStringLiteral("Unit 7 Review: Photosynthesis, Cellular Respiration and the Carbon "
                                    "Cycle. Answer every question before you submit."),
            page);
    text->setWordWrap(true);
    text->setGeometry(16, 16, 624, 60);
    auto* sheet = new PageDialogSheet(page, PageDialogSheet::Prompt, QStringLiteral("quiz.school.test"),
        QStringLiteral("Before you submit, type your class period and your teacher's name exactly as they "
                       "appear on your schedule (for example: Period 3, Ms. Alvarez-Whitfield)."),
        QStringLiteral("Period 3, Ms. Alvarez-Whitfield"), true);
    sheet->show();
    return page;
}
