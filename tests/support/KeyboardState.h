#pragma once

#include "lockdown/X11Properties.h"

#include <QApplication>
#include <QGuiApplication>
#include <QString>
#include <QWidget>
#include <QWindow>
#include <string>

// Where the keyboard is, for a failure's message: Qt's focus window and focus widget, and the X
// server's input focus. Header only: just the display programs include it.
inline std::string KeyboardState()
{
    const QWindow* focus = QGuiApplication::focusWindow();
    const QWidget* widget = QApplication::focusWidget();
    return "Qt's focus window " + (focus != nullptr ? focus->title().toStdString() : std::string("none"))
        + ", focus widget " + (widget != nullptr ? widget->objectName().toStdString() : std::string("none"))
        + ", X input focus 0x"
        + QString::number(X11Properties::InputFocus(X11Properties::Connection()), 16).toStdString();
}
