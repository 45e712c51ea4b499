// Trace output to standard error (when ZELTO_TRACE is set) and to an optional sink.
#include "Trace.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace zelto {
namespace {

std::atomic<bool> NoLineFeed{false};
std::mutex SinkMutex;
TTraceSink Sink;

bool TraceToStderr()
{
  static const bool on = std::getenv("ZELTO_TRACE") != nullptr;
  return on;
}

}  // namespace

void Info(const char* format, ...)
{
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text;
  if (length > 0) {
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    text.assign(buffer.data(), static_cast<size_t>(length));
  }
  va_end(args);
  Info_2(text);
}

void Info_2(const std::string& text)
{
  if (text.empty())
    return;
  std::string line = NoLineFeed.load() ? text : text + "\n";
  if (TraceToStderr())
    std::fputs(line.c_str(), stderr);
  std::lock_guard lock(SinkMutex);
  if (Sink)
    Sink(line);
}

void SetInfoNoLineFeed(bool on)
{
  NoLineFeed = on;
}

TTraceSink SetTraceSink(TTraceSink sink)
{
  std::lock_guard lock(SinkMutex);
  std::swap(Sink, sink);
  return sink;
}

}  // namespace zelto
