#include "rtfhtml/DOMObject.h"

#include "rtfhtml/DOMTree.h"

DOMTree::~DOMTree()
{
    for (DOMObject* node = myFirst; node;) {
        DOMObject* next = node->myNextInTree;
        node->~DOMObject();
        node = next;
    }
    // A result of a search over a result keeps a chain of trees; each is released here in turn
    // instead of from inside the destructor of the one before it.
    std::shared_ptr<DOMTree> next = std::move(kept);
    while (next && next.use_count() == 1) {
        std::shared_ptr<DOMTree> after = std::move(next->kept);
        next.reset();
        next = std::move(after);
    }
}

void* DOMTree::Allocate(std::size_t size, std::size_t alignment)
{
    return myMemory.allocate(size, alignment);
}

void DOMTree::Add(DOMObject* node)
{
    node->myTree = this;
    if (myLast)
        myLast->myNextInTree = node;
    else
        myFirst = node;
    myLast = node;
}

DOMObject::DOMObject(DOMTag* parent)
    : parent(parent)
{ }

DOMObject::~DOMObject() = default;

QString DOMObject::debuggingString() const
{
    return QString();
}

std::shared_ptr<void> DOMObject::TreeLife() const
{
    return myTree->shared_from_this();
}

QString DOMText::debuggingString() const
{
    return QStringLiteral("#text");
}

QString DOMComment::debuggingString() const
{
    return QStringLiteral("#comment");
}

QString DOMCDATA::debuggingString() const
{
    return QStringLiteral("#CDATA");
}

QString DOMDoctype::debuggingString() const
{
    return QStringLiteral("#doctype");
}
