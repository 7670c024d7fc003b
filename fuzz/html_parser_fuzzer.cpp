// Arbitrary bytes as HTML, read once as UTF-8 and once as UTF-16 (which reaches the unpaired
// surrogates UTF-8 cannot carry). The parser must give a tree for every input, every node hanging
// under the element that lists it, and the searches, lookups and text form must walk any tree;
// the entity encoding of the input must parse as well.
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

void readAndWalk(const QString& html)
{
    HTMLParser parser;
    std::shared_ptr<DOMTag> root = parser.Parse(html);
    check(root != nullptr);
    checkTree(*root);
    const QString text = root->ToString();

    // The same text gives the same tree, whatever the parser read before.
    check(parser.Parse(html)->ToString() == text);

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

    HTMLParser().Parse(General::EncodeHTMLEntities(html, true, false));
    HTMLParser().Parse(General::EncodeHTMLEntities(html, false, true));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    readAndWalk(QString::fromUtf8(bytes, static_cast<qsizetype>(size)));
    QString wide(static_cast<qsizetype>(size / 2), Qt::Uninitialized);
    for (size_t i = 0; i + 1 < size; i += 2)
        wide[static_cast<qsizetype>(i / 2)] = QChar(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    readAndWalk(wide);
    return 0;
}
