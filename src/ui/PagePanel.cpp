#include "ui/PagePanel.h"

#include "ui/EdgeLocks.h"

PagePanel::PagePanel(int32_t pageCount, QWidget* parent)
    : QWidget(parent)
{
    for (int32_t i = 0; i < pageCount; ++i) {
        auto* page = new QWidget(this);
        page->setObjectName(QStringLiteral("Page_%1").arg(i));
        page->setGeometry(0, 0, width(), height());
        EdgeLocks::SetLocks(page, EdgeLocks::StretchBoth);
        page->setVisible(i == 0);
        myPages.append(page);
    }
}

QWidget* PagePanel::Page(int32_t index) const
{
    return index >= 0 && index < myPages.size() ? myPages.at(index) : nullptr;
}

void PagePanel::SetValue(int32_t index)
{
    if (index < 0 || index >= myPages.size())
        return;
    myValue = index;
    for (int32_t i = 0; i < myPages.size(); ++i)
        myPages.at(i)->setVisible(i == index);
}
