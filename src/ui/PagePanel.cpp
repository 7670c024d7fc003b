/*
 * Keeps one slot for each page and fills it on the first call of Page(); SetValue() shows the
 * chosen page and hides the others made so far.
 */
#include "ui/PagePanel.h"

#include "ui/EdgeLocks.h"

PagePanel::PagePanel(int32_t pageCount, QWidget* parent)
    : QWidget(parent)
{
    // A negative count gives a panel without pages.
    myPages.resize(std::max(pageCount, 0), nullptr);
}

QWidget* PagePanel::Page(int32_t index) const
{
    if (index < 0 || index >= myPages.size())
        return nullptr;
    // A reference to the slot, so the new page is remembered for the next call.
    QWidget*& page = myPages[index];
    if (page == nullptr) {
        auto* self = const_cast<PagePanel*>(this);
        page = new QWidget(self);
        page->setObjectName(QStringLiteral("Page_%1").arg(index));
        page->setGeometry(0, 0, width(), height());
        EdgeLocks::SetLocks(page, EdgeLocks::StretchBoth);
        page->setVisible(index == myValue);
    }
    return page;
}

bool PagePanel::HasPage(int32_t index) const
{
    return index >= 0 && index < myPages.size() && myPages.at(index) != nullptr;
}

void PagePanel::SetValue(int32_t index)
{
    if (index < 0 || index >= myPages.size())
        return;
    // Kept even if that page is not made yet: Page() compares with it and shows the page once
    // made.
    myValue = index;
    for (int32_t i = 0; i < myPages.size(); ++i) {
        if (myPages.at(i) != nullptr)
            myPages.at(i)->setVisible(i == index);
    }
}
