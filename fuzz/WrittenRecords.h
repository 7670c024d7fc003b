#pragma once

// Comparing two writes of the same document record by record, for the fuzz targets whose
// invariant is a round trip through the quiz writers (and the test of that harness).
//
// Two writes may differ in one way, the format's own: a question's text attachment read without
// its styled form goes out under the styled record with only its plain text, and the styled
// record's reader makes the form from that text, whose line ends become CR LF. So that record,
// and nothing else, changes at the first save: its text's line ends become CR LF and its styled
// form is filled in. From then on every save gives the same bytes.
#include "questions/resource.h"
#include "streams/BSpacket.h"
#include "streams/RecordCodes.h"
#include "streams/SmartStream.h"
#include "styledtext/FormattedText.h"
#include "styledtext/LineEnds.h"

#include <QList>
#include <QString>

namespace WrittenRecords {

// The records of a stream from where it stands to its end.
inline QList<BSpacket> ReadAll(SmartStream& stream)
{
    QList<BSpacket> records;
    while (!stream.eof())
        records.append(stream.readPacket());
    return records;
}

inline bool SameRecord(const BSpacket& a, const BSpacket& b)
{
    return a.code == b.code && a.type == b.type && a.bBoolean == b.bBoolean && a.bByte == b.bByte
        && a.bString == b.bString && a.bString2 == b.bString2 && a.bString3 == b.bString3
        && a.bString4 == b.bString4;
}

// Whether `second` is `first` as the first save changes it (see above).
inline bool IsTheFirstSavesChange(const BSpacket& first, const BSpacket& second)
{
    if (first.code != RecordCode::kQuestionFirstAttachment + resource::kStyledText
        || first.type != BSpacket::kFourStrings || !first.bString4.isEmpty())
        return false;
    const QString text = LineEnds::ToCrLf(QString::fromUtf8(first.bString3));
    BSpacket changed = first;
    changed.bString3 = text.toUtf8();
    changed.bString4 = FormattedText(text, FormattedText::kPlainText).ToXML().toUtf8();
    return SameRecord(second, changed);
}

// What tells the second write's records from the first's beyond the first save's change; empty
// when nothing does. `changed` says whether that change was there.
inline QString Difference(
    const QList<BSpacket>& first, const QList<BSpacket>& second, bool* changed = nullptr)
{
    if (changed)
        *changed = false;
    if (first.size() != second.size())
        return QStringLiteral("%1 records written, %2 when written again")
            .arg(first.size())
            .arg(second.size());
    for (qsizetype i = 0; i < first.size(); ++i) {
        if (SameRecord(first.at(i), second.at(i)))
            continue;
        if (!IsTheFirstSavesChange(first.at(i), second.at(i)))
            return QStringLiteral("record %1 (code %2) changed when written again")
                .arg(i + 1)
                .arg(first.at(i).code);
        if (changed)
            *changed = true;
    }
    return QString();
}

} // namespace WrittenRecords
