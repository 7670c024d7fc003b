/*
 * Measures a button or label by passing its own font and text to the utility module's sizing
 * routines, and switches a window's minimise button on or off. The measuring only reads the
 * control.
 */
#include "util/gui/GeneralWindows.h"

#include "util/General.h"

#include <QLabel>
#include <QPushButton>

namespace General {

int32_t IdealWidth(QPushButton* button, const QString& text)
{
    if (button == nullptr)
        return 0;
    return IdealButtonWidth(button->font(), button->text(), text);
}

int32_t IdealWidth(QLabel* label)
{
    if (label == nullptr)
        return 0;
    return IdealLabelWidth(label->font(), label->text());
}

int32_t IdealHeight(QLabel* label)
{
    if (label == nullptr)
        return 0;
    // The wrapped height follows the label's present width, so the width must be set before this
    // is called.
    return IdealLabelHeight(label->font(), label->text(), label->width());
}

void SetWindowCollapseWidget(QWidget* window, bool show)
{
    if (window == nullptr)
        return;
    Qt::WindowFlags flags = window->windowFlags();
    // Without the customize hint the window manager draws its default buttons whatever we ask.
    if (!flags.testFlag(Qt::CustomizeWindowHint))
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint;
    flags.setFlag(Qt::WindowMinimizeButtonHint, show);
    // Read before the flags change: setWindowFlags hides the window, and isVisible would then
    // always give false.
    const bool wasVisible = window->isVisible();
    window->setWindowFlags(flags);
    if (wasVisible)
        window->show(); // changing the flags hides a window
}

} // namespace General
