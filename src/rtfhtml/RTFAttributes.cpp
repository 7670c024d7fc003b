/*
 * Resets parts of the formatting state: paragraph alignment alone, or character formatting to the
 * document's defaults.
 */
#include "rtfhtml/RTFAttributes.h"

#include "rtfhtml/RTFDoc.h"

void RTFAttributes::ClearParagraph()
{
    PAlignment = 0;
}

void RTFAttributes::ClearCharacter(const RTFDoc& doc)
{
    Bold = false;
    Italic = false;
    Underline = false;
    FontID = doc.DefaultFontID;
    ColorID = 0;
}
