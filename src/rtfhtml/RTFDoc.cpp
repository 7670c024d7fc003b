/*
 * Holds a parsed RTF document and answers questions about its fonts and colours. The constructor
 * hands the text to the root group together with a starting state, and ToFormattedText later walks
 * that group, passing the document along for its tables.
 */
#include "rtfhtml/RTFDoc.h"

#include "rtfhtml/RTFAttributes.h"
#include "rtfhtml/RTFCharacterBuffer.h"
#include "rtfhtml/RTFGroup.h"
#include "util/General.h"
#include "util/Val.h"

#include <algorithm>

RTFDoc::RTFDoc(const QString& text)
{
    RTFAttributes state;
    // RTF's own default is one fallback character after each Unicode character: writers that
    // rely on it (and most do) would otherwise leave every fallback in the text beside the
    // character it stands for.
    state.UnicodeByteLength = 1;
    // RootGroup is still null while this constructor runs; the tables already exist and can be
    // filled through *this.
    RootGroup = std::make_unique<RTFGroup>(CharacterBuffer(text), *this, state);
}

// Defined here, where RTFGroup is complete, as unique_ptr needs for deleting it.
RTFDoc::~RTFDoc() = default;

void RTFDoc::ToFormattedText(FormattedText& styledText) const
{
    RootGroup->ToFormattedText(styledText, *this);
}

// Prefers the entry's own name, then its alternative, each only if installed, then a substitute
// for its family. An empty string means none was found.
QString RTFDoc::GetFont(int32_t fontNumber) const
{
    const RTFFontEntry* entry = FontTable.Find(fontNumber);
    if (!entry)
        return QString();
    QString font;
    if (entry->Family) {
        const QString& family = *entry->Family;
        if (family.compare(u"roman", Qt::CaseInsensitive) == 0)
            font = QStringLiteral("Times New Roman");
        else if (family.compare(u"swiss", Qt::CaseInsensitive) == 0)
            font = QStringLiteral("Arial");
        else if (family.compare(u"modern", Qt::CaseInsensitive) == 0)
            font = QStringLiteral("Courier New");
        else if (family.compare(u"script", Qt::CaseInsensitive) == 0)
            font = QStringLiteral("Cursive");
        else if (family.compare(u"decor", Qt::CaseInsensitive) == 0)
            font = QStringLiteral("Old English");
        else if (family.compare(u"tech", Qt::CaseInsensitive) == 0)
            font = QStringLiteral("Symbol");
        else if (family.compare(u"bidi", Qt::CaseInsensitive) == 0)
            font = QStringLiteral("Miriam");
    }
    if (entry->Name) {
        if (General::HasFont(*entry->Name))
            return *entry->Name;
        if (entry->AltName && General::HasFont(*entry->AltName))
            return *entry->AltName;
    }
    return font;
}

QColor RTFDoc::GetColor(int32_t colorIndex) const
{
    const RTFColorEntry* entry = ColorTable.Find(colorIndex);
    if (!entry)
        return QColor(0, 0, 0);
    // A component never set counts as 0 and others are clamped: red 300, no green, blue 64 gives
    // (255, 0, 64).
    const auto component
        = [](const std::optional<double>& value) { return value ? std::clamp(ToInt32(*value), 0, 255) : 0; };
    return QColor(component(entry->Red), component(entry->Green), component(entry->Blue));
}
