/*
 * Makes weak pointers from one lazily created shared pointer whose empty deleter never frees the
 * object.
 */
#include "server/IDable.h"

std::weak_ptr<IDable> IDable::WeakSelf() const
{
    if (!myLifetime)
        myLifetime = std::shared_ptr<IDable>(const_cast<IDable*>(this), [](IDable*) {});
    return myLifetime;
}
