// JSON output with proper escaping of names read from files.
#include "JsonWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace zelto {

namespace {

bool IsValidUtf8(std::string_view s)
{
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t extra;
    if (c < 0x80)
      extra = 0;
    else if (c >= 0xC2 && c <= 0xDF)
      extra = 1;
    else if (c >= 0xE0 && c <= 0xEF)
      extra = 2;
    else if (c >= 0xF0 && c <= 0xF4)
      extra = 3;
    else
      return false;
    if (i + extra >= s.size() && extra > 0)
      return false;
    for (size_t k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
        return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace

std::string ToUtf8(std::string_view bytes)
{
  if (IsValidUtf8(bytes))
    return std::string(bytes);
  std::string out;
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out += ch;
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

void TJsonWriter::NewLine()
{
  if (!FPretty)
    return;
  FOut += '\n';
  FOut.append(FFirst.size() * 2, ' ');
}

void TJsonWriter::BeforeValue()
{
  if (FAfterKey) {
    FAfterKey = false;
    return;
  }
  if (!FFirst.empty()) {
    if (!FFirst.back())
      FOut += ',';
    FFirst.back() = false;
    NewLine();
  }
}

TJsonWriter& TJsonWriter::BeginObject()
{
  BeforeValue();
  FOut += '{';
  FFirst.push_back(true);
  return *this;
}

TJsonWriter& TJsonWriter::EndObject()
{
  const bool empty = FFirst.back();
  FFirst.pop_back();
  if (!empty)
    NewLine();
  FOut += '}';
  if (FFirst.empty() && FPretty)
    FOut += '\n';
  return *this;
}

TJsonWriter& TJsonWriter::BeginArray()
{
  BeforeValue();
  FOut += '[';
  FFirst.push_back(true);
  return *this;
}

TJsonWriter& TJsonWriter::EndArray()
{
  const bool empty = FFirst.back();
  FFirst.pop_back();
  if (!empty)
    NewLine();
  FOut += ']';
  return *this;
}

TJsonWriter& TJsonWriter::Key(std::string_view key)
{
  BeforeValue();
  WriteQuoted(key);
  FOut += FPretty ? ": " : ":";
  FAfterKey = true;
  return *this;
}

TJsonWriter& TJsonWriter::String(std::string_view value)
{
  BeforeValue();
  WriteQuoted(value);
  return *this;
}

void TJsonWriter::WriteQuoted(std::string_view value)
{
  FOut += '"';
  for (char ch : ToUtf8(value)) {
    const auto c = static_cast<unsigned char>(ch);
    switch (ch) {
    case '"': FOut += "\\\""; break;
    case '\\': FOut += "\\\\"; break;
    case '\n': FOut += "\\n"; break;
    case '\r': FOut += "\\r"; break;
    case '\t': FOut += "\\t"; break;
    default:
      if (c < 0x20) {
        char esc[8];
        std::snprintf(esc, sizeof esc, "\\u%04x", c);
        FOut += esc;
      } else {
        FOut += ch;
      }
    }
  }
  FOut += '"';
}

TJsonWriter& TJsonWriter::Int(int64_t value)
{
  BeforeValue();
  FOut += std::to_string(value);
  return *this;
}

TJsonWriter& TJsonWriter::Real(double value, int decimals)
{
  if (!std::isfinite(value))
    return Null();
  BeforeValue();
  char text[400];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, std::clamp(decimals, 0, 17));
  FOut.append(text, result.ptr);
  return *this;
}

TJsonWriter& TJsonWriter::Bool(bool value)
{
  BeforeValue();
  FOut += value ? "true" : "false";
  return *this;
}

TJsonWriter& TJsonWriter::Null()
{
  BeforeValue();
  FOut += "null";
  return *this;
}

}  // namespace zelto
