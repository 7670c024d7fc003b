#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <memory>

class FormattedTextRun;

// A styled text's runs packed into one block of bytes: every property of every run, texts and
// font names at one byte a character wherever they allow it. A downloaded quiz's styled texts
// wait in this form from their first reading until they are shown: it takes a fraction of the
// memory of the run objects, and the runs come back from it much faster than from the XML form.
// Unpacking gives runs equal in every property to the runs packed (null and empty texts apart).
namespace PackedRuns {

// The runs packed; false (and `packed` left empty) when a run cannot be packed exactly: a
// colour given in another model than RGB, or a text longer than the form holds.
//
// With a `sharedText` that the runs' texts, joined, spell exactly (a question's plain text beside
// its styled form), the packed bytes hold none of the characters, only each run's share of that
// text: the caller keeps the text (a copy of the QString, which shares its characters) and gives
// it back to Unpack and Text. `sharesText` tells which form was made.
bool Pack(const QList<std::shared_ptr<FormattedTextRun>>& runs, QByteArray& packed);
bool Pack(const QList<std::shared_ptr<FormattedTextRun>>& runs, const QString& sharedText, QByteArray& packed,
    bool& sharesText);
// New runs from packed bytes; `sharedText` is the text given to Pack when it shared it.
QList<std::shared_ptr<FormattedTextRun>> Unpack(QByteArrayView packed, const QString& sharedText = QString());
// The runs' texts concatenated, without making the runs.
QString Text(QByteArrayView packed, const QString& sharedText = QString());

} // namespace PackedRuns
