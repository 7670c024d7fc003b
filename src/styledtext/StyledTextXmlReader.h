#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <memory>
#include <optional>

class FormattedTextRun;

// The two readers of the XML form of styled text. Read is the full, tolerant XML reader;
// ReadCanonical reads only the plain form this program and its peers write, an order of
// magnitude faster, and declines everything else. Where ReadCanonical gives runs, they are
// exactly the runs Read gives for the same text.
class StyledTextXmlReader
{
public:
    using Runs = QList<std::shared_ptr<FormattedTextRun>>;

    // The runs of any well-formed document: one for each "SectionText" element (any case) that
    // is a child of the root and has a child node. No runs at all for input that is not
    // well-formed, never the runs read before the fault.
    static Runs Read(const QString& xml);

    // The runs of a document in the canonical form: an optional XML declaration (version 1.0,
    // optionally encoding UTF-8), a "StyledQuestion" root without attributes, and only
    // "SectionText" children, each with double-quoted attributes and one CDATA section or plain
    // character data as content; spaces, tabs and line feeds between elements. Nothing for any
    // other input, well-formed or not: that one is for Read.
    static std::optional<Runs> ReadCanonical(QStringView xml);
};
