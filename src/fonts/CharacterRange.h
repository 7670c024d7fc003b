#pragma once

// Code points first to last, both included.
struct CharacterRange
{
    char32_t first;
    char32_t last;
};
