#pragma once

#include <QString>
#include <QStringList>

// The application-wide list of temporary files to delete when the program quits (the movie
// files that attachments write out for playback). Entries are only ever appended during the
// run; the application's close handler calls DeleteAll.
namespace DeletePool {

void Append(const QString& path);

QStringList Entries();

// Visits the entries in order and deletes each file, skipping empty entries and passing over
// files already gone or not deletable. Only entries inside the program's private temporary
// folder are deleted: a path from anywhere else is never touched. The list itself is kept.
void DeleteAll();

} // namespace DeletePool
