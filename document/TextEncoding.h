// Text files made by other programs, read as UTF-8, and the single-byte names a bank keeps.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelto {

// Appends the code point as UTF-8. [ANY]
void AppendUtf8(std::string& out, uint32_t codePoint);

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsStrictUtf8(std::string_view bytes);

// A text file's bytes as UTF-8: the encoding a byte-order mark names (UTF-8, UTF-16 LE or BE; the
// mark itself dropped), else UTF-8 when the bytes are valid UTF-8, else Windows-1252. [ANY]
std::string DecodeTextFile(std::string_view bytes);

// The bytes a bank keeps for a name or INFO text given as UTF-8: one byte per character (Latin-1)
// when every character fits, as banks of this field store their names; otherwise the UTF-8 text. [ANY]
std::string SingleByteWhereItFits(std::string_view utf8);

// The lines of a text; line ends are CR LF, LF or CR. A last line end adds no empty line. [ANY]
std::vector<std::string> SplitTextLines(std::string_view text);

}  // namespace zelto
