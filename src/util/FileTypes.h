#pragma once

class FileType;

// The program's three file types, made once and kept until the program ends. Every call of an
// accessor returns the same record.
namespace FileTypes {

// Called once at start-up, before the application object exists: registers the quiz, results
// file and all-files types in that order.
void Initialize();

FileType& Quiz(); // "Brelvox Quiz", ".qiz", QUIZ, vKmo
FileType& ResultsFile(); // "Brelvox Results File", ".rlt;.xrlt", RSLT, vKmo
FileType& AllFiles(); // "All Files", no extensions, ????, ????

} // namespace FileTypes
