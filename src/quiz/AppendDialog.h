#pragma once

// Asked when records appended to an open quiz name a different quiz, author or question text
// than the open one: true lets the read go on anyway. The readers only pass it through to the
// decoder, which asks it once per differing record and remembers no earlier answer. Readers with
// no one to ask pass none, and a difference then ends the read.
class AppendDialog
{
public:
    virtual ~AppendDialog() = default;

    virtual bool ConfirmMismatch() = 0;
};
