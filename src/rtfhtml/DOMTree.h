#pragma once

#include <memory>
#include <vector>

class DOMObject;

// The owner of the nodes of one HTML document tree (see DOMObject). Only DOMObject and DOMTag use
// it: callers hold nodes, and through them the tree.
class DOMTree : public std::enable_shared_from_this<DOMTree>
{
public:
    DOMTree() = default;
    DOMTree(const DOMTree&) = delete;
    DOMTree& operator=(const DOMTree&) = delete;
    // Frees the nodes in one sweep, and lets go of kept trees one after another, never nested.
    ~DOMTree();

    // Every node of the tree, in the order they were made.
    std::vector<std::unique_ptr<DOMObject>> nodes;
    // A search result's tree keeps the tree searched alive: its items are nodes of that tree.
    std::shared_ptr<DOMTree> kept;
};
