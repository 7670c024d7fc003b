#pragma once

#include "util/General.h"

#include <QApplication>
#include <QFont>

// The program as the layout tests measure it, while this lives: the interface font the design's
// sizes were laid out for (DejaVu Sans at 13 pixels, in which the tests measure text heights) and
// the program running as its Mac OS X self. The application's font and the flag come back when it
// goes.
class DesignFontAndSystem
{
public:
    DesignFontAndSystem()
        : mySavedFont(QApplication::font())
        , mySavedMacOSX(General::IsMacOSX)
    {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(13);
        QApplication::setFont(font);
        General::IsMacOSX = true;
    }
    ~DesignFontAndSystem()
    {
        General::IsMacOSX = mySavedMacOSX;
        QApplication::setFont(mySavedFont);
    }
    DesignFontAndSystem(const DesignFontAndSystem&) = delete;
    DesignFontAndSystem& operator=(const DesignFontAndSystem&) = delete;

private:
    QFont mySavedFont;
    bool mySavedMacOSX;
};
