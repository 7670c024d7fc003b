#include "questions/resource.h"

#include "questions/Movie.h"

resource::resource() = default;

resource::~resource() = default;

int32_t resource::GetServerID() const
{
    return ServerID;
}

void resource::SetServerID(int32_t id, int32_t /*type*/)
{
    ServerID = id;
}
