#pragma once

#include <QList>
#include <QWidget>
#include <cstdint>

// The framework's page panel: a rectangle holding a fixed number of pages, one shown at a time.
// Each page is a widget covering the whole panel; a control placed on a page is its child, in
// the page's (and so the panel's) coordinates, and is shown only with its page.
//
// A page is made when it is first asked for (most panels use one or two of their pages), at the
// panel's size then, and locked to its edges like one made with the panel.
class PagePanel : public QWidget
{
    Q_OBJECT

public:
    PagePanel(int32_t pageCount, QWidget* parent = nullptr);

    int32_t PageCount() const { return static_cast<int32_t>(myPages.size()); }
    // Page index (from 0), made now if it was not yet; null outside the pages.
    QWidget* Page(int32_t index) const;
    // Whether page index has been made.
    bool HasPage(int32_t index) const;
    // The page shown.
    int32_t Value() const { return myValue; }
    // Shows the page alone; an index outside the pages changes nothing.
    void SetValue(int32_t index);

private:
    mutable QList<QWidget*> myPages;
    int32_t myValue = 0;
};
