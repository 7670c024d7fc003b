#pragma once

#include <cstdint>
#include <memory>

// Objects that carry the identifier of their row on a results server. The identifier is 0 while
// the object has no row. Implementations that keep no kind of identifier ignore `type`.
class IDable
{
public:
    IDable() = default;
    // A copy is an object of its own: links made to the original never lead to it.
    IDable(const IDable&) { }
    IDable& operator=(const IDable&) { return *this; }
    virtual ~IDable() = default;

    virtual int32_t GetServerID() const = 0;
    virtual void SetServerID(int32_t id, int32_t type) = 0;

    // A pointer to this object that expires when the object goes; it never keeps it alive.
    std::weak_ptr<IDable> WeakSelf() const;

private:
    // Owns nothing: it lives exactly as long as the object, so the weak pointers made from it
    // expire with the object. Made on first request, which only the row writers make.
    mutable std::shared_ptr<IDable> myLifetime;
};
