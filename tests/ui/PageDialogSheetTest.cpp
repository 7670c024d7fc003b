#include "ui/PageDialogSheet.h"

#include "support/QtPrinters.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A page's question on a stand-in page, shown.
std::unique_ptr<QWidget> PageWithSheet(
    PageDialogSheet::Kind kind, const QString& message = QStringLiteral("Sure?"), bool offerToStop = false)
{
    auto page = std::make_unique<QWidget>();
    page->resize(600, 400);
    auto* sheet = new PageDialogSheet(page.get(), kind, QStringLiteral("quiz.school.test"), message,
        QStringLiteral("suggested"), offerToStop);
    page->show();
    page->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(page.get()));
    sheet->show();
    sheet->TakeFocus();
    return page;
}

PageDialogSheet* SheetOf(const QWidget& page)
{
    return page.findChild<PageDialogSheet*>(QStringLiteral("PageDialog"));
}

// Each kind answered each way: the keyboard (Return answers OK, Escape Cancel, an alert's OK),
// the buttons, and a prompt's typed text.
TEST(PageDialogSheet, AnswersComeFromTheKeysAndTheButtons)
{
    enum Way
    {
        Return,
        Escape,
        CancelButton,
        TypeThenReturn,
    };
    const struct
    {
        PageDialogSheet::Kind kind;
        Way way;
        bool accepted;
        const char* text;
    } cases[] = {
        { PageDialogSheet::Alert, Return, true, "" },
        { PageDialogSheet::Alert, Escape, true, "" },
        { PageDialogSheet::Confirm, Return, true, "" },
        { PageDialogSheet::Confirm, Escape, false, "" },
        { PageDialogSheet::Confirm, CancelButton, false, "" },
        { PageDialogSheet::Prompt, Return, true, "suggested" },
        { PageDialogSheet::Prompt, TypeThenReturn, true, "Ada" },
        { PageDialogSheet::Prompt, Escape, false, "suggested" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", way " << c.way);
        const std::unique_ptr<QWidget> page = PageWithSheet(c.kind);
        PageDialogSheet* sheet = SheetOf(*page);
        ASSERT_NE(sheet, nullptr);
        QSignalSpy answered(sheet, &PageDialogSheet::Answered);
        auto* field = sheet->findChild<QLineEdit*>(QStringLiteral("fldAnswer"));
        auto* cancel = sheet->findChild<QPushButton*>(QStringLiteral("btnCancel"));
        EXPECT_EQ(field != nullptr, c.kind == PageDialogSheet::Prompt);
        EXPECT_EQ(cancel != nullptr, c.kind != PageDialogSheet::Alert);
        // The keyboard is in the answer's field or on OK.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->objectName(), QLatin1String(field != nullptr ? "fldAnswer" : "btnOK"));
        switch (c.way) {
        case Return:
            QTest::keyClick(focus, Qt::Key_Return);
            break;
        case Escape:
            QTest::keyClick(focus, Qt::Key_Escape);
            break;
        case CancelButton:
            QTest::mouseClick(cancel, Qt::LeftButton);
            break;
        case TypeThenReturn:
            // The suggestion is selected: typing replaces it.
            QTest::keyClicks(focus, QStringLiteral("Ada"));
            QTest::keyClick(focus, Qt::Key_Return);
            break;
        }
        EXPECT_EQ(answered.count(), 1);
        EXPECT_EQ(sheet->Accepted(), c.accepted);
        EXPECT_EQ(sheet->AnswerText(), QLatin1String(c.text));
        EXPECT_FALSE(sheet->isVisible());
    }
}

// The page's message is plain text, cut where it would hold the window; the sheet covers its page
// as the page is resized; the offer to stop shows only where it is made.
TEST(PageDialogSheet, ShowsThePagesMessageOverThePage)
{
    const QString markup = QStringLiteral("<b>Submit</b> now?");
    const std::unique_ptr<QWidget> page = PageWithSheet(PageDialogSheet::Confirm, markup);
    PageDialogSheet* sheet = SheetOf(*page);
    auto* message = sheet->findChild<QLabel*>(QStringLiteral("lblMessage"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), markup);
    EXPECT_EQ(message->textFormat(), Qt::PlainText);
    EXPECT_EQ(sheet->findChild<QLabel*>(QStringLiteral("lblSite"))->text(),
        QStringLiteral("quiz.school.test says:"));
    EXPECT_EQ(sheet->geometry(), page->rect());
    page->resize(800, 500);
    EXPECT_EQ(sheet->geometry(), QRect(0, 0, 800, 500));
    EXPECT_EQ(sheet->findChild<QCheckBox*>(QStringLiteral("chkStopDialogs")), nullptr);
    EXPECT_FALSE(sheet->StopChosen());

    const std::unique_ptr<QWidget> flooded = PageWithSheet(
        PageDialogSheet::Alert, QString(PageDialogSheet::kLongestMessage * 50, QLatin1Char('x')), true);
    sheet = SheetOf(*flooded);
    EXPECT_EQ(sheet->findChild<QLabel*>(QStringLiteral("lblMessage"))->text(),
        QString(PageDialogSheet::kLongestMessage, QLatin1Char('x')) + QChar(0x2026));
    auto* stop = sheet->findChild<QCheckBox*>(QStringLiteral("chkStopDialogs"));
    ASSERT_NE(stop, nullptr);
    EXPECT_TRUE(stop->isVisible());
    stop->setChecked(true);
    EXPECT_TRUE(sheet->StopChosen());
}

// The controls stand in one column at places worked out from their texts' measures, with no
// layout manager: the site, the message, the answer's field, the offer to stop, then Cancel and OK
// at the box's right edge. A larger font makes every one as tall as its text and the box with them.
TEST(PageDialogSheet, PlacesItsControlsInAColumnAsTheirTextsNeed)
{
    for (const int pointSize : { 10, 14, 20 }) {
        SCOPED_TRACE(pointSize);
        auto page = std::make_unique<QWidget>();
        QFont font = page->font();
        font.setPointSize(pointSize);
        page->setFont(font);
        page->resize(600, 500);
        auto* sheet
            = new PageDialogSheet(page.get(), PageDialogSheet::Prompt, QStringLiteral("quiz.school.test"),
                QStringLiteral("Your name, as your teacher knows it?"), QString(), true);
        page->show();
        sheet->show();
        auto* box = sheet->findChild<QFrame*>(QStringLiteral("box"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->layout(), nullptr);
        EXPECT_EQ(box->width(), 440);
        EXPECT_EQ(box->x(), (600 - 440) / 2);
        auto* site = sheet->findChild<QLabel*>(QStringLiteral("lblSite"));
        auto* message = sheet->findChild<QLabel*>(QStringLiteral("lblMessage"));
        auto* field = sheet->findChild<QLineEdit*>(QStringLiteral("fldAnswer"));
        auto* stop = sheet->findChild<QCheckBox*>(QStringLiteral("chkStopDialogs"));
        auto* cancel = sheet->findChild<QPushButton*>(QStringLiteral("btnCancel"));
        auto* ok = sheet->findChild<QPushButton*>(QStringLiteral("btnOK"));
        ASSERT_TRUE(site && message && field && stop && cancel && ok);
        QWidget* messageArea = message->parentWidget()->parentWidget();
        ASSERT_EQ(messageArea->parentWidget(), box);
        // One column, each below the one before, each as tall as its text and inside the box.
        const QList<QWidget*> column { site, messageArea, field, stop };
        int top = 0;
        for (QWidget* control : column) {
            SCOPED_TRACE(control->objectName().toStdString());
            EXPECT_GE(control->y(), top);
            EXPECT_GE(control->height(), control->fontMetrics().height());
            EXPECT_TRUE(box->rect().contains(control->geometry()));
            top = control->geometry().bottom() + 1;
        }
        EXPECT_EQ(messageArea->height(), message->heightForWidth(message->width()));
        EXPECT_GE(site->height(), site->fontMetrics().boundingRect(site->text()).height());
        // The buttons on one line below the column, OK at the right, Cancel left of it.
        EXPECT_GE(ok->y(), top);
        EXPECT_EQ(cancel->y(), ok->y());
        EXPECT_LE(cancel->geometry().right(), ok->x());
        EXPECT_EQ(ok->geometry().right(), stop->geometry().right());
        EXPECT_GE(ok->width(), ok->sizeHint().width());
        EXPECT_GE(ok->height(), ok->sizeHint().height());
        EXPECT_TRUE(box->rect().contains(ok->geometry()));
        EXPECT_TRUE(box->rect().contains(cancel->geometry()));
    }
}

} // namespace
