// The diagnostic trace: one line per decision worth knowing, never shown to the user.
#pragma once

#include <functional>
#include <string>

namespace zelto {

// Formats like printf and passes the text to Info_2. [ANY]
void Info(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes the text, followed by a line feed unless InfoNoLineFeed is set; an empty text writes nothing.
// Goes to standard error when the environment variable ZELTO_TRACE is set, and to an installed sink. [ANY]
void Info_2(const std::string& text);

// When set, Info_2 adds no line feed.
void SetInfoNoLineFeed(bool on);

// Receives every trace text (with its line feed); tests use it to capture the trace.
// An empty function removes the sink. Returns the previous sink.
using TTraceSink = std::function<void(const std::string&)>;
TTraceSink SetTraceSink(TTraceSink sink);

}  // namespace zelto
