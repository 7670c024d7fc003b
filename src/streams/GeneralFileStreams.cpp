#include "streams/GeneralFileStreams.h"

#include "platform/FileType.h"
#include "platform/FolderItem.h"
#include "streams/SmartBS.h"
#include "util/FileTypes.h"
#include "util/General.h"
#include "util/LangConstants.h"

#include <QFile>

namespace General {

namespace {

bool EndsWith(const QString& name, QLatin1StringView extension)
{
    return name.endsWith(extension, Qt::CaseInsensitive);
}

} // namespace

std::shared_ptr<SmartBS> CreateFileStream(const FolderItem& f)
{
    if (f.IsNil())
        return nullptr;
    FolderItem item = f;
    auto stream = std::make_shared<SmartBS>();
    if (item.Exists()) {
        if (!stream->setBS(item.OpenAsBinaryFile(true)))
            return nullptr;
        stream->setLength(0);
        return stream;
    }
    // Only the last four characters choose the type: a new ".xrlt" file is typed as a quiz.
    const QString name = item.Name();
    FileType& type = EndsWith(name, QLatin1StringView(".rlt")) ? FileTypes::ResultsFile() : FileTypes::Quiz();
    // Results hold the students' names and answers: a new results file is its owner's alone. A
    // quiz gets what any new document of the user gets.
    const bool holdsResults
        = EndsWith(name, QLatin1StringView(".rlt")) || EndsWith(name, QLatin1StringView(".xrlt"));
    if (!stream->setBS(item.CreateAsBinaryFile(type, holdsResults ? 0600 : 0666)))
        return nullptr;
    return stream;
}

std::shared_ptr<SmartBS> OpenFileStream(const FolderItem& f)
{
    if (f.IsNil() || !f.Exists())
        return nullptr;
    FolderItem item = f;
    auto stream = std::make_shared<SmartBS>();
    if (stream->setBS(item.OpenAsBinaryFile(true)))
        return stream;
    if (stream->setBS(item.OpenAsBinaryFile(false)))
        return stream;
    MessageBox(
        LangConstants::kDialogs_OpenError(), LangConstants::kDialogs_OpenErrorExplain(), false, nullptr);
    return nullptr;
}

} // namespace General
