#pragma once

#include <cstddef>
#include <memory>
#include <memory_resource>

class DOMObject;

// The owner of the nodes of one HTML document tree (see DOMObject). Only DOMObject and DOMTag use
// it: callers hold nodes, and through them the tree.
//
// Nodes are laid out one after another in large blocks, and linked in the order they were made,
// so a big document costs few allocations and the whole tree is freed in one flat sweep.
class DOMTree : public std::enable_shared_from_this<DOMTree>
{
public:
    DOMTree() = default;
    DOMTree(const DOMTree&) = delete;
    DOMTree& operator=(const DOMTree&) = delete;
    // Destroys the nodes in the order they were made, then lets go of kept trees one after
    // another, never nested.
    ~DOMTree();

    // Room for a node; the node must be handed to Add as soon as it is made in it.
    void* Allocate(std::size_t size, std::size_t alignment);
    // Takes the node into the tree, which destroys it when the tree goes.
    void Add(DOMObject* node);

    // A search result's tree keeps the tree searched alive: its items are nodes of that tree.
    std::shared_ptr<DOMTree> kept;

private:
    std::pmr::monotonic_buffer_resource myMemory;
    DOMObject* myFirst = nullptr;
    DOMObject* myLast = nullptr;
};
