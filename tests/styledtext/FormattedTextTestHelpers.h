#pragma once

// Small helpers for the formatted-text tests: the texts of a text's runs, and expected lists of
// texts written as UTF-8 literals.

#include "styledtext/FormattedText.h"
#include "styledtext/FormattedTextRun.h"

#include <QString>
#include <initializer_list>
#include <vector>

inline std::vector<QString> runTexts(const FormattedText& text)
{
    std::vector<QString> texts;
    for (const auto& run : text.StyleRuns())
        texts.push_back(run->Text);
    return texts;
}

inline std::vector<QString> strings(std::initializer_list<const char*> list)
{
    std::vector<QString> result;
    for (const char* s : list)
        result.push_back(QString::fromUtf8(s));
    return result;
}
