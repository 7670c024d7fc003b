/*
 * Keeps the file type records in one shared struct, so the accessors hand out the same objects
 * that start-up registers.
 */
#include "util/FileTypes.h"

#include "platform/FileType.h"

namespace FileTypes {

namespace {
struct Types
{
    // Quiz documents and results files share the creator; "????" is the platform's
    // unspecified code.
    FileType quiz { QStringLiteral("Brelvox Quiz"), QStringLiteral(".qiz"), QStringLiteral("QUIZ"),
        QStringLiteral("vKmo") };
    FileType resultsFile { QStringLiteral("Brelvox Results File"), QStringLiteral(".rlt;.xrlt"),
        QStringLiteral("RSLT"), QStringLiteral("vKmo") };
    FileType allFiles { QStringLiteral("All Files"), QString(), QStringLiteral("????"),
        QStringLiteral("????") };
};

Types& types()
{
    // Built on the first call, whoever makes it, so use during another file's static
    // initialization still finds complete records.
    static Types theTypes;
    return theTypes;
}
} // namespace

void Initialize()
{
    // The accessors also work before this runs, but they register nothing themselves.
    Types& t = types();
    t.quiz.Register();
    t.resultsFile.Register();
    t.allFiles.Register();
}

FileType& Quiz()
{
    return types().quiz;
}

FileType& ResultsFile()
{
    return types().resultsFile;
}

FileType& AllFiles()
{
    return types().allFiles;
}

} // namespace FileTypes
