// Small process-wide helpers: file-name tests, the file prompt and file ages.
#pragma once

#include "UserInterface.h"

#include <atomic>
#include <chrono>
#include <optional>
#include <string>

namespace zelto {

// The extension of a file name, with its dot, in lower case ("" when there is none).
std::string LowCaseFileExt(const std::string& fileName);

// True for banks and audio files the program can take samples from: .dls, .sf2 and .wav,
// and .sfqp while the compressed format is switched on.
bool SupportedSoundSourceType(const std::string& fileName);

// The compressed-format switch (settings key WriteSFQP in "Options"). [UI]
extern std::atomic<bool> CompressedFormatEnabled;

// Which single file type a "|"-separated filter offers: part 1 and 2 (or 3 and 4 when there are four parts).
TFileType PromptFilterFileType(const std::string& filter);

// Lets the user choose a file to open (or to save when save is set); fileName is the start name and,
// on true, the chosen one. [UI]
bool PromptForFileName(std::string& fileName, const std::string& filter, const std::string& defaultExt, bool save,
                       const std::string& startFolder, const std::string& title);

// The current date and time as text in the user's locale format.
std::string DateTimeText();

// The file's last-write time; empty when the file does not exist.
std::optional<std::chrono::system_clock::time_point> MyFileAge(const std::string& fileName);

}  // namespace zelto
