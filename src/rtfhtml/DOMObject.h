#pragma once

#include <QString>
#include <memory>

class DOMTag;
class DOMTree;

// A node of an HTML document tree: an element (DOMTag) or one of the leaf kinds below, told
// apart by class.
//
// Ownership: every node belongs to the tree it was made in, and the tree lives as long as anyone
// holds a counted reference (std::shared_ptr) to any of its nodes. Holding a node therefore keeps
// its ancestors, and the whole tree, reachable, while `parent` and `items` are plain links with no
// counts of their own, so a tree holds no reference cycle and is freed in one flat sweep however
// deeply it nests. Nodes are made only by DOMTag::NewRoot and DOMTag::NewChild.
class DOMObject
{
public:
    virtual ~DOMObject();
    DOMObject(const DOMObject&) = delete;
    DOMObject& operator=(const DOMObject&) = delete;

    // The element whose items hold this node; null for a root and for a search result.
    DOMTag* parent = nullptr;

    // A short label of the node: an element's tag, "#text", "#comment", "#CDATA", "#doctype".
    virtual QString debuggingString() const;

    // A counted reference to node that keeps node's whole tree alive. Null for a null node.
    template <class Node> static std::shared_ptr<Node> Hold(Node* node)
    {
        return node ? std::shared_ptr<Node>(node->TreeLife(), node) : nullptr;
    }

protected:
    explicit DOMObject(DOMTag* parent);

private:
    friend class DOMTag;
    friend class DOMTree;

    std::shared_ptr<void> TreeLife() const;

    DOMTree* myTree = nullptr;
    // The node made after this one in the same tree.
    DOMObject* myNextInTree = nullptr;
};

// A run of character data between tags.
class DOMText : public DOMObject
{
public:
    QString text;
    QString debuggingString() const override;

protected:
    friend class DOMTag;
    using DOMObject::DOMObject;
};

// The text of a comment.
class DOMComment : public DOMObject
{
public:
    QString text;
    QString debuggingString() const override;

protected:
    friend class DOMTag;
    using DOMObject::DOMObject;
};

// The content of a CDATA section.
class DOMCDATA : public DOMObject
{
public:
    QString data;
    QString debuggingString() const override;

protected:
    friend class DOMTag;
    using DOMObject::DOMObject;
};

// The text of a document-type declaration or a processing instruction.
class DOMDoctype : public DOMObject
{
public:
    QString doctype;
    QString debuggingString() const override;

protected:
    friend class DOMTag;
    using DOMObject::DOMObject;
};
