#pragma once

#include <memory>

class FolderItem;
class SmartBS;

// Record streams on files, part of the utility module's General functions.
namespace General {

// A binary record stream on the file, empty and ready for writing, or null. An existing file is
// opened for reading and writing and cut to length 0. A missing one is created (only while its
// name is free) with the results file type when its name ends in ".rlt", ignoring case, else with
// the quiz file type; a new results file (".rlt" or ".xrlt") is readable by its owner only. Null
// for a nil item or a file that cannot be opened or created.
std::shared_ptr<SmartBS> CreateFileStream(const FolderItem& f);
// A binary record stream on the existing file, at its start: opened for reading and writing, or
// for reading only when that fails. Null for a nil item and a missing file; when the file exists
// but opens neither way, the open-error message box is shown first.
std::shared_ptr<SmartBS> OpenFileStream(const FolderItem& f);

} // namespace General
