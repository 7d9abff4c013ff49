// Wide text is UTF-16 and narrow text UTF-8.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace ravelo {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// A byte that is not UTF-8 becomes a lone surrogate and comes back as that byte, so every file name
// survives the round trip. Any other lone surrogate becomes U+FFFD.
std::u16string Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::u16string_view text);
// False when the text holds a lone surrogate that stands for no byte, which WideToUtf8 replaces.
bool KeepsEveryUnit(std::u16string_view text);

// At most the first `size` units or bytes, never ending inside a character.
std::u16string_view CutText(std::u16string_view text, size_t size);
std::string_view CutText(std::string_view text, size_t size);

// Fills a zero-terminated field with as much of the text as fits; true when all of it did.
bool CopyToField(std::span<char16_t> field, std::u16string_view text);
bool CopyToField(std::span<char> field, std::string_view text);

// The text of a field up to its terminator, or all of the field when it has none.
std::u16string_view FieldText(std::span<const char16_t> field);
std::string_view FieldText(std::span<const char> field);

// For a terminal: the text with each control character, C0 or C1, and each lone byte of the C1
// range replaced by "?", so that a name cannot drive the terminal.
std::string Printable(std::string_view text);

// The text that a C caller passed, where null counts as empty.
inline std::u16string_view TextOrEmpty(const char16_t* text) { return text ? text : u""; }

std::u16string ToLower(std::u16string_view text);
std::u16string ToUpper(std::u16string_view text);
bool EqualsIgnoreCase(std::u16string_view a, std::u16string_view b);
std::u16string_view Trim(std::u16string_view text);

// The decimal number at the start of the text, after white space; 0 when there is none. An integer
// that is too large saturates. The process's locale plays no part.
int ParseInt(std::u16string_view text);
// Whether the text is one or more of the digits 0 to 9 and nothing else.
bool IsDigits(std::u16string_view text);
double ParseDouble(std::u16string_view text);

std::u16string IntToWString(long long value);

// Replaces each %s or %d by the next argument and %% by a percent sign. Unlike printf it is safe
// with a format that comes from a file: a missing argument is empty.
std::u16string FormatText(std::u16string_view format,
                          std::initializer_list<std::u16string_view> arguments);

}  // namespace ravelo
