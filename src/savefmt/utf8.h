// UTF-8 checks of the text kept in the records. Pure functions over bytes.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// The length in bytes of the well-formed UTF-8 sequence at the start of s (shortest form, no surrogates,
// at most U+10FFFF), or 0 when it is not one. *codePoint gets its value when given.
size_t Utf8SequenceAt(std::string_view s, char32_t* codePoint = nullptr);

bool IsValidUtf8(std::string_view s);
