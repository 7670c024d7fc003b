#pragma once

// What a group of the reader's tree holds, in text order: runs of text and the groups inside it.
class RTFSection
{
public:
    virtual ~RTFSection() = default;
};
