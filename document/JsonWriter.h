// A small streaming JSON writer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelto {

class TJsonWriter {
public:
  explicit TJsonWriter(bool pretty = true) : FPretty(pretty) {}

  TJsonWriter& BeginObject();
  TJsonWriter& EndObject();
  TJsonWriter& BeginArray();
  TJsonWriter& EndArray();
  TJsonWriter& Key(std::string_view key);
  TJsonWriter& String(std::string_view value);  // bytes: UTF-8 kept, anything else read as Latin-1
  TJsonWriter& Int(int64_t value);
  // A number with that many decimals (a point, never a comma); null when it is not finite.
  TJsonWriter& Real(double value, int decimals);
  TJsonWriter& Bool(bool value);
  TJsonWriter& Null();

  const std::string& Text() const { return FOut; }

private:
  void BeforeValue();
  void NewLine();
  void WriteQuoted(std::string_view value);

  std::string FOut;
  std::vector<bool> FFirst;  // per open container: nothing written in it yet
  bool FAfterKey = false;
  bool FPretty;
};

// Text as valid UTF-8: kept when it already is, otherwise each byte taken as Latin-1.
std::string ToUtf8(std::string_view bytes);

}  // namespace zelto
