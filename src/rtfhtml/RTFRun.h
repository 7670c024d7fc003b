#pragma once

#include "rtfhtml/RTFAttributes.h"
#include "rtfhtml/RTFSection.h"

#include <QString>
#include <memory>

class FormattedTextRun;
class RTFDoc;

// A stretch of text read with one formatting: the state as it was at the run's first character.
class RTFRun : public RTFSection
{
public:
    explicit RTFRun(const RTFAttributes& attributes);

    // The styled-text run: the text, bold, italic, underline, size, subscript and superscript of
    // the run's state, its colour and font looked up in the document's tables.
    std::shared_ptr<FormattedTextRun> ToFormattedRun(const RTFDoc& doc) const;

    RTFAttributes Attr;
    QString Text;
};
