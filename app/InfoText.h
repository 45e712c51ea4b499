// Single-byte document strings (INFO texts, names, messages) to and from Qt text.
#pragma once

#include <QString>

#include <string>

namespace zelto {

// UTF-8 when the bytes are valid UTF-8, otherwise one character per byte (Latin-1).
QString FromInfo(const std::string& bytes);

// The bytes to store for text that replaces original: Latin-1 when the original was Latin-1 text
// and every character fits, otherwise UTF-8 (the system's encoding).
std::string ToInfo(const QString& text, const std::string& original);

}  // namespace zelto
