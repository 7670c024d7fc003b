/*
 * Keeps a weak pointer and remembers that an object was given, which later tells a gone object
 * from none.
 */
#include "server/IDableLink.h"

IDableLink::IDableLink(IDable* object)
{
    if (object) {
        myObject = object->WeakSelf();
        myWasSet = true;
    }
}
