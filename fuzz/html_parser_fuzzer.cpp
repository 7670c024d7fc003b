// Arbitrary bytes as HTML: the first byte says how the rest is read (low bit: as UTF-8, or as
// UTF-16, which reaches the unpaired surrogates UTF-8 cannot carry) and what else is checked (see
// Checks). The parser must give a tree for every input, every node hanging under the element that
// lists it, the same tree for the same text and a tree for the entity encoding of the text, and
// the searches, lookups and text form must walk any tree. Each input is parsed twice: the choices
// spread over the inputs what parsing every combination of each input would cost.
#include "InvariantCount.h"
#include "PlantedFaultFromEnvironment.h"
#include "platform/RuntimeException.h"
#include "rtfhtml/DOMTag.h"
#include "rtfhtml/HTMLEntityEncoding.h"
#include "rtfhtml/HTMLParser.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void checkTree(const DOMTag& root)
{
    check(root.parent == nullptr && root.tag.isEmpty());
    std::vector<const DOMTag*> open { &root };
    while (!open.empty()) {
        const DOMTag* element = open.back();
        open.pop_back();
        for (const DOMObject* item : element->items) {
            check(item != nullptr && item->parent == element);
            if (const auto* child = dynamic_cast<const DOMTag*>(item))
                open.push_back(child);
            else if (const auto* text = dynamic_cast<const DOMText*>(item))
                check(!text->text.isEmpty());
        }
    }
}

// What each input checks besides its own tree, chosen by the bits of its first byte above the
// encoding's: the whole set on every input would cost what checking the set over four inputs does.
struct Checks
{
    bool encodeBeyondAscii = false; // else only the markup characters are encoded
    bool parseAgain = false; // else the entity encoding of the text is parsed
    bool search = false;
};

void readAndWalk(const QString& html, const Checks& checks)
{
    HTMLParser parser;
    std::shared_ptr<DOMTag> root = parser.Parse(html);
    check(root != nullptr);
    checkTree(*root);

    if (checks.parseAgain) {
        // The same text gives the same tree, whatever the parser read before.
        const QString text = root->ToString();
        check(parser.Parse(html)->ToString() == text);
    } else {
        checkTree(*HTMLParser().Parse(
            General::EncodeHTMLEntities(html, checks.encodeBeyondAscii, !checks.encodeBeyondAscii)));
    }
    if (!checks.search)
        return;

    const QString firstTag
        = root->items.isEmpty() ? QStringLiteral("p") : root->items.first()->debuggingString();
    const auto all = root->GetElementsByTag(firstTag, true);
    for (DOMObject* found : all->items)
        check(static_cast<DOMTag*>(found)->tag.compare(firstTag, Qt::CaseInsensitive) == 0);
    root->GetElementByID(QStringLiteral("x"));
    root->GetElementsByAttribute(QStringLiteral("class"), QString(), true);
    (*root)(firstTag, QStringLiteral("#x"));
    (*root)(firstTag, QStringLiteral(".y"));
    try {
        (*root)(firstTag, 1);
    } catch (const OutOfBoundsException&) { }
    // A found node outlives the root's handle.
    const std::shared_ptr<DOMTag> kept
        = all->items.isEmpty() ? nullptr : DOMObject::Hold(static_cast<DOMTag*>(all->items.last()));
    root.reset();
    if (kept)
        kept->ToString();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InvariantCount::Input();
    if (size < 1)
        return 0;
    InvariantCount::Reached(); // every text is read and its tree walked
    const uint8_t choice = data[0];
    const Checks checks { (choice & 2) != 0, (choice & 4) != 0, (choice & 8) != 0 };
    const uint8_t* text = data + 1;
    const size_t length = size - 1;
    if ((choice & 1) == 0) {
        readAndWalk(
            QString::fromUtf8(reinterpret_cast<const char*>(text), static_cast<qsizetype>(length)), checks);
        return 0;
    }
    QString wide(static_cast<qsizetype>(length / 2), Qt::Uninitialized);
    for (size_t i = 0; i + 1 < length; i += 2)
        wide[static_cast<qsizetype>(i / 2)] = QChar(static_cast<char16_t>(text[i] | (text[i + 1] << 8)));
    readAndWalk(wide, checks);
    return 0;
}
