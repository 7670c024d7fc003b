#include "questions/resource.h"

#include "questions/Movie.h"

resource::resource() = default;

resource::~resource() = default;

QImage resource::myPicture()
{
    // Decoded in memory: the bytes never pass through a file named after the attachment.
    if (thePicture.isNull())
        thePicture.loadFromData(mySoundMovieDAT);
    return thePicture;
}

int32_t resource::GetServerID() const
{
    return ServerID;
}

void resource::SetServerID(int32_t id, int32_t /*type*/)
{
    ServerID = id;
}
