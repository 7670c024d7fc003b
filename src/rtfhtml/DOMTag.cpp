/*
 * Builds element trees in tree-owned memory and answers lookups on them. The name and attribute
 * lookups all end in Search, which walks breadth-first and lists its matches in a fresh root
 * element; the single-element forms take one entry of that list and return it through Hold. A
 * result is itself an element, so it can be searched again, as the selector lookup does. ToString
 * walks depth-first instead, because text has to come out in document order.
 */
#include "rtfhtml/DOMTag.h"

#include "platform/RuntimeException.h"
#include "rtfhtml/DOMTree.h"

#include <deque>
#include <utility>
#include <vector>

std::shared_ptr<DOMTag> DOMTag::NewRoot()
{
    auto tree = std::make_shared<DOMTree>();
    auto* root = new (tree->Allocate(sizeof(DOMTag), alignof(DOMTag))) DOMTag(nullptr);
    tree->Add(root);
    // The pointer shares the tree's count but points at the root, so releasing the last one
    // destroys the tree, never the node by itself.
    return std::shared_ptr<DOMTag>(tree, root);
}

void* DOMTag::AllocateNode(std::size_t size, std::size_t alignment)
{
    return myTree->Allocate(size, alignment);
}

void DOMTag::Adopt(DOMObject* node)
{
    // Add sets the node's myTree, which Hold and NewChild rely on, so it must run before the node
    // is used.
    myTree->Add(node);
    items.append(node);
}

QString DOMTag::GetAttribute(const QString& name) const
{
    return attr.Lookup(name, QString());
}

template <class Test> std::shared_ptr<DOMTag> DOMTag::Search(bool recursive, const Test& test)
{
    std::shared_ptr<DOMTag> result = NewRoot();
    // The matches are listed without Adopt, so they keep their parent and tree; this link keeps
    // that tree alive while the result exists.
    result->myTree->kept = myTree->shared_from_this();
    std::deque<DOMTag*> queue { this };
    while (!queue.empty()) {
        DOMTag* element = queue.front();
        queue.pop_front();
        if (test(*element))
            result->items.append(element);
        // Without recursive only the starting element is expanded: for a div holding a p that
        // holds a b, div and p are tested and b is never queued.
        if (element == this || recursive) {
            for (DOMObject* item : std::as_const(element->items)) {
                if (auto* child = dynamic_cast<DOMTag*>(item))
                    queue.push_back(child);
            }
        }
    }
    return result;
}

std::shared_ptr<DOMTag> DOMTag::GetElementsByTag(const QString& name, bool recursive)
{
    return Search(recursive,
        [&name](const DOMTag& element) { return element.tag.compare(name, Qt::CaseInsensitive) == 0; });
}

std::shared_ptr<DOMTag> DOMTag::GetElementByTag(const QString& name, bool recursive)
{
    const std::shared_ptr<DOMTag> found = GetElementsByTag(name, recursive);
    // Hold counts on the element's own tree, so the element outlives the temporary result list.
    // The cast is sound because Search lists nothing but DOMTag nodes.
    return found->items.isEmpty() ? nullptr : Hold(static_cast<DOMTag*>(found->items.first()));
}

std::shared_ptr<DOMTag> DOMTag::GetElementsByAttribute(
    const QString& name, const QString& value, bool recursive)
{
    return Search(recursive, [&name, &value](const DOMTag& element) {
        return element.GetAttribute(name).compare(value, Qt::CaseInsensitive) == 0;
    });
}

std::shared_ptr<DOMTag> DOMTag::GetElementByAttribute(
    const QString& name, const QString& value, bool recursive)
{
    const std::shared_ptr<DOMTag> found = GetElementsByAttribute(name, value, recursive);
    return found->items.isEmpty() ? nullptr : Hold(static_cast<DOMTag*>(found->items.first()));
}

std::shared_ptr<DOMTag> DOMTag::GetElementByID(const QString& id)
{
    return GetElementByAttribute(QStringLiteral("id"), id, true);
}

std::shared_ptr<DOMTag> DOMTag::operator()(const QString& name)
{
    return GetElementByTag(name, false);
}

std::shared_ptr<DOMTag> DOMTag::operator()(const QString& name, const QString& selector)
{
    const std::shared_ptr<DOMTag> matches = GetElementsByTag(name, false);
    if (matches->items.isEmpty())
        return nullptr;
    if (selector.startsWith(u'#'))
        return matches->GetElementByAttribute(QStringLiteral("id"), selector.mid(1), true);
    if (selector.startsWith(u'.'))
        return matches->GetElementByAttribute(QStringLiteral("class"), selector.mid(1), true);
    // The search starts at the result element, which has no attributes, and moves on to the
    // matches and their subtrees.
    return matches->GetElementByAttribute(QStringLiteral("name"), selector, true);
}

std::shared_ptr<DOMTag> DOMTag::operator()(const QString& name, int index)
{
    const std::shared_ptr<DOMTag> matches = GetElementsByTag(name, false);
    if (index < 0 || index >= matches->items.size()) {
        // With no matches the message reads "outside 0 to -1".
        throw OutOfBoundsException(QStringLiteral("DOMTag.Lookup: index %1 is outside 0 to %2.")
                                       .arg(index)
                                       .arg(matches->items.size() - 1));
    }
    return Hold(static_cast<DOMTag*>(matches->items.at(index)));
}

QString DOMTag::ToString() const
{
    static const QString kLineEnd = QStringLiteral("\n");
    auto isBreak = [](const DOMTag& element) {
        return element.tag.compare(QLatin1String("br"), Qt::CaseInsensitive) == 0;
    };
    if (isBreak(*this))
        return kLineEnd;

    // Each open element with the position of its next child to visit.
    QString text;
    std::vector<std::pair<const DOMTag*, qsizetype>> open { { this, 0 } };
    while (!open.empty()) {
        auto& [element, next] = open.back();
        if (next == element->items.size()) {
            open.pop_back();
            continue;
        }
        // The position advances before any push, because emplace_back may reallocate the vector
        // and leave element and next dangling; neither is used after it in the same round.
        const DOMObject* item = element->items.at(next++);
        if (const auto* child = dynamic_cast<const DOMTag*>(item)) {
            if (isBreak(*child))
                text += kLineEnd;
            else
                open.emplace_back(child, 0);
        } else if (const auto* run = dynamic_cast<const DOMText*>(item)) {
            text += run->text;
        }
    }
    return text;
}

QString DOMTag::debuggingString() const
{
    return tag;
}
