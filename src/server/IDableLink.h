#pragma once

#include "server/IDable.h"

#include <memory>

// A link from a row to send to the object that stands for a row on the server (its parent, or
// the object that takes the new row's identifier). It does not own the object, and once the
// object is gone it leads nowhere instead of to freed memory: a row can outlive its quiz.
class IDableLink
{
public:
    IDableLink() = default;
    // A null object gives a link to nothing.
    IDableLink(IDable* object);

    // The object, or null when the link was made to none or its object is gone.
    IDable* get() const { return myObject.lock().get(); }
    IDable* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    // Whether the link was made to an object that no longer exists.
    bool IsGone() const { return myWasSet && myObject.expired(); }

    // Two links are equal when they were made to the same object, gone or not.
    friend bool operator==(const IDableLink& a, const IDableLink& b)
    {
        return a.myWasSet == b.myWasSet && !a.myObject.owner_before(b.myObject)
            && !b.myObject.owner_before(a.myObject);
    }
    friend bool operator==(const IDableLink& link, const IDable* object) { return link.get() == object; }

private:
    std::weak_ptr<IDable> myObject;
    bool myWasSet = false;
};
