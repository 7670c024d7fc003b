#pragma once

#include "rtfhtml/DOMObject.h"
#include "rtfhtml/HTMLAttributes.h"

#include <QList>
#include <QString>
#include <cstddef>
#include <memory>
#include <new>

// An element of an HTML document tree: its name, its attributes and its child nodes in document
// order. The parser's root element and every search result are elements with an empty tag and no
// parent.
//
// Searches, lookups and the text form walk the tree with explicit queues and stacks, never by
// recursion, so no depth of nesting exhausts the stack. Names and values are compared ignoring
// case. Results are counted references that keep the tree they point into alive.
class DOMTag : public DOMObject
{
public:
    // A new element with no parent, in a tree of its own: empty tag, attributes and items.
    static std::shared_ptr<DOMTag> NewRoot();

    // A new node of the kind Node (DOMTag, DOMText, DOMComment, DOMCDATA, DOMDoctype) whose parent
    // is this element, appended to items. It belongs to this element's tree.
    template <class Node> Node* NewChild()
    {
        Node* node = new (AllocateNode(sizeof(Node), alignof(Node))) Node(this);
        Adopt(node);
        return node;
    }

    // The element's name as it stood in the source.
    QString tag;
    HTMLAttributes attr;
    // The child nodes in document order, each of them made by NewChild; in a search result, the
    // elements found, which stay where they are in their own tree.
    QList<DOMObject*> items;

    // The value of the attribute name, or the empty string.
    QString GetAttribute(const QString& name) const;

    // A new result element listing every element whose tag is name. The search starts with this
    // element itself, then goes breadth-first: with recursive false only this element and its
    // child elements are tested; with recursive true its whole subtree is.
    std::shared_ptr<DOMTag> GetElementsByTag(const QString& name, bool recursive);
    // The first element GetElementsByTag lists (the shallowest, then the leftmost), or null.
    std::shared_ptr<DOMTag> GetElementByTag(const QString& name, bool recursive);
    // The same searches by the value of an attribute; a missing attribute has the empty value.
    std::shared_ptr<DOMTag> GetElementsByAttribute(const QString& name, const QString& value, bool recursive);
    std::shared_ptr<DOMTag> GetElementByAttribute(const QString& name, const QString& value, bool recursive);
    // GetElementByAttribute of "id" with recursive true.
    std::shared_ptr<DOMTag> GetElementByID(const QString& id);

    // The lookup operator. With a name: this element if its tag is name, else its first child
    // element of that tag, else null.
    std::shared_ptr<DOMTag> operator()(const QString& name);
    // With a name and a selector: among the elements of that tag (this one and its children), an
    // element found by "#" and an identifier, "." and a whole class value, or else a "name"
    // value; the search goes on into the descendants of those elements. Null when none is found.
    std::shared_ptr<DOMTag> operator()(const QString& name, const QString& selector);
    // With a name and an index from 0: that element of what GetElementsByTag(name, false) lists;
    // OutOfBoundsException outside 0 to the count - 1.
    std::shared_ptr<DOMTag> operator()(const QString& name, int index);

    // The text content: the texts of all text nodes below, in document order, with a line end
    // for each "br" element; comments, CDATA sections and declarations give nothing.
    QString ToString() const;

    QString debuggingString() const override;

protected:
    friend class DOMObject;
    using DOMObject::DOMObject;

private:
    void* AllocateNode(std::size_t size, std::size_t alignment);
    void Adopt(DOMObject* node);
    template <class Test> std::shared_ptr<DOMTag> Search(bool recursive, const Test& test);
};
