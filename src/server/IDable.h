#pragma once

#include <cstdint>

// Objects that carry the identifier of their row on a results server. The identifier is 0 while
// the object has no row. Implementations that keep no kind of identifier ignore `type`.
class IDable
{
public:
    virtual ~IDable() = default;

    virtual int32_t GetServerID() const = 0;
    virtual void SetServerID(int32_t id, int32_t type) = 0;
};
