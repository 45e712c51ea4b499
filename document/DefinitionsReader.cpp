// The definitions reader: header, samples block, instrument and preset blocks, and the rollback.
#include "DefinitionsReader.h"

#include "DefinitionsFormat.h"
#include "DefinitionsTexts.h"
#include "EditOps.h"
#include "ByteSource.h"
#include "GenCatalogue.h"
#include "TextEncoding.h"
#include "Trace.h"
#include "UserInterface.h"
#include "WavImport.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unordered_map>

namespace zelto {
namespace fs = std::filesystem;

namespace {

// Only sample names are checked against this; a longer one is an error.
constexpr size_t MaxNameBytes = 20;
constexpr size_t MaxSearchFolders = 100;
constexpr size_t ProgressAbove = 100;  // samples added with a progress dialog
// A larger file is refused with the EFBIG message.
constexpr uintmax_t MaxFileBytes = 256u << 20;
constexpr size_t MaxListedFiles = 1000000;  // per search folder: a folder tree is not walked for ever
constexpr size_t MaxPathBytes = 4096;
constexpr size_t MaxItems = 65535;  // samples, instruments, presets, and the zones of one item

// Answers the TDefsFiles queries from the real file system. Each query passes an error_code, so a
// missing or unreadable path answers false or an empty list and does not throw.
class TRealFiles final : public TDefsFiles {
public:
  bool IsFolder(const std::string& path) override
  {
    std::error_code ec;
    return fs::is_directory(path, ec);
  }
  bool IsFile(const std::string& path) override
  {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
  }
  std::vector<std::string> WavFilesBelow(const std::string& folder) override
  {
    std::vector<std::string> found;
    std::error_code ec;
    // skip_permission_denied passes over unreadable folders, and an error during increment ends
    // the walk, keeping what was found so far.
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    size_t visited = 0;
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (++visited > MaxListedFiles) {
        Info("Definitions: more than %zu entries below %s; the rest is not searched", MaxListedFiles, folder.c_str());
        break;
      }
      std::string name = it->path().filename().string();
      // Lower-casing lets ".WAV" and ".Wav" match as well.
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
      std::error_code typeError;
      if (name.ends_with(".wav") && it->is_regular_file(typeError))
        found.push_back(it->path().string());
    }
    return found;
  }
};

std::string Lower(std::string_view text)
{
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// A field's word for comparisons: trimmed, in lower case.
std::string Word(std::string_view field)
{
  return Lower(TrimBlanks(field));
}

// Drops one leading '|', so "|Piano" reads as "Piano".
std::string_view StripBar(std::string_view name)
{
  if (name.starts_with("|"))
    name.remove_prefix(1);
  return name;
}

// A message with its "%s" places filled in order (texts from the file never act as formats).
std::string Fill(std::string_view format, std::initializer_list<std::string_view> parts)
{
  std::string out;
  auto part = parts.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    // Fill("%s in %s", {"a", "b"}) gives "a in b"; once the parts run out, any further "%s" stays
    // as text.
    if (format.substr(i, 2) == "%s" && part != parts.end()) {
      out += *part++;
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

// Folder and file names from another system's files: backslashes are separators here too.
std::string SlashPath(std::string_view text)
{
  // "wav\piano.wav" becomes "wav/piano.wav".
  std::string out(text);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

// One sample line waiting to be imported.
struct TNewSample {
  std::string Name;      // as the bank keeps it
  std::string FileName;  // the full path once found, the bare name until then
  bool HasLoop = false;
  uint32_t LoopStart = 0, LoopEnd = 0;
  int RootKey = 128;     // 128: not given
  int Correction = 128;  // 128: not given
  // Set while the file is missing from the sample folder; CreateSamples searches for it once more.
  bool NotFound = false;
  RSampleData Left = nullptr;   // the sample made from the file
  RSampleData Right = nullptr;  // its right-hand partner when the file is stereo
};

// One zone of the item being read; zone 0 is the global zone.
struct TZone {
  RSampleData Sample = nullptr;  // instrument blocks
  RInstData Inst = nullptr;      // preset blocks
  // The generators of this zone, indexed by generator number; only those marked defined count.
  sfInstGenListArr Gens{};
  // The zone made for the stereo partner of Sample.
  bool HasLink = false;
  RSampleData LinkSample = nullptr;
  sfInstGenListArr LinkGens{};

  // Writes the partner zone too, so a later Pan line sets both pans to the same value and
  // overrides AddSplitLink's left-right pair.
  void Set(int gen, uint16_t amount)
  {
    Gens[static_cast<size_t>(gen)].Set(amount);
    if (HasLink)
      LinkGens[static_cast<size_t>(gen)].Set(amount);
  }
};

enum TMode { mdSamples, mdInstruments, mdPresets };

// Reads the decoded lines in one pass: the header, then the samples block, then instrument and
// preset items. Each item's zones gather in FZones and go into the bank when the next item or
// section begins. Every TellError sets FError, which stops the loops, and Finish then either
// deletes the replaced presets or cuts the bank's lists back to their starting sizes.
class TDefsReader {
public:
  // Without options.Files, the real file system is used. The sample folder starts as the
  // definitions file's folder.
  TDefsReader(TSf2Riff& bank, const TDefsReadOptions& options, std::vector<std::string> lines, fs::path base)
      : FBank(bank), FOptions(options), FFiles(options.Files ? *options.Files : FileSystemDefsFiles()),
        FLines(std::move(lines)), FBase(std::move(base)), FSampleFolder(FBase)
  {
  }
  TDefsReadResult Run();

private:
  // --- lines ---
  std::vector<std::string> Fields(size_t line) const { return SplitFields(FLines[line], FDelimiter); }
  static std::string Field(const std::vector<std::string>& fields, size_t k)
  {
    return k < fields.size() ? fields[k] : std::string();
  }
  static bool IsEmptyLine(const std::vector<std::string>& fields);
  bool WellSeparated(size_t line, size_t count);
  void TellError(size_t line, const std::string& message, bool withText = true);

  // --- header and samples ---
  bool ReadHeader(size_t& heading);
  void ReadSamplesBlock(size_t heading);
  void SampleLine(size_t line, const std::vector<std::string>& fields, bool import);
  void SearchPathsLine(const std::vector<std::string>& fields);
  bool SearchForSample(TNewSample& entry) const;
  bool CreateSamples(size_t line);
  void ApplyLoop(RSampleData sample, const TNewSample& entry) const;
  bool JoinFolder(const std::string& folder, fs::path& joined) const;

  // --- instrument and preset blocks ---
  void StartMode(TMode mode);
  bool HeadingMatches(const std::vector<std::string>& fields, std::initializer_list<const char*> words) const;
  void ReadItems(size_t first);
  void StartItem(size_t line, const std::vector<std::string>& fields);
  void ParameterLine(size_t line, const std::vector<std::string>& fields);
  void ZoneLine(size_t line, const std::vector<std::string>& fields, size_t keyword);
  void RangeLine(const std::vector<std::string>& fields, size_t keyword, int gen);
  void GeneratorLine(size_t line, const std::vector<std::string>& fields, const TDefKeyword& keyword);
  void AddSplitLink(TZone& zone, RSampleData partner) const;
  void FinishItem();
  void CreateInstrument();
  void CreatePreset();
  RPresetData ExistingPreset(int bank, int preset) const;

  void Finish();

  TSf2Riff& FBank;
  const TDefsReadOptions& FOptions;
  TDefsFiles& FFiles;
  std::vector<std::string> FLines;
  // Starts as a comma; WellSeparated may switch it to TAB once for the rest of the file.
  char FDelimiter = ',';
  fs::path FBase, FSampleFolder;
  std::vector<std::string> FSearchFolders;
  std::vector<std::vector<std::string>> FSearchLists;  // the .wav files below each of the first 100
  std::vector<TNewSample> FImports;
  // Once set, sample lines are still checked but are no longer queued.
  bool FSamplesCreated = false;

  TMode FMode = mdSamples;
  bool FHaveItem = false;
  std::string FItemName;
  int FItemBank = 0, FItemPreset = 0;
  std::vector<TZone> FZones;
  // The first sample, instrument and import entry of each name, made when zones first need them
  // (every sample of the run exists by then); instruments made later are added as they come.
  void BuildNames();
  bool FNamesBuilt = false;
  // Maps a name to its index in FImports; only entries that produced a left sample are included.
  std::unordered_map<std::string, size_t> FImportNames;
  std::unordered_map<std::string, RSampleData> FSampleNames;
  std::unordered_map<std::string, RInstData> FInstNames;

  bool FError = false;
  TDefsReadResult FResult;
  // What the bank held when the run began, and the presets to delete once it succeeds.
  size_t FSamples0 = 0, FInsts0 = 0, FPresets0 = 0;
  bool FWasChanged = false;
  // Presets that later items with the same bank and preset replace.
  std::vector<RPresetData> FReplaced;
};

// A line counts as empty when each of its fields is empty or starts with ';', as in ",,;x". A
// blank before the ';' makes a field count as content.
bool TDefsReader::IsEmptyLine(const std::vector<std::string>& fields)
{
  if (fields.empty() || fields[0].starts_with(";"))
    return true;
  return std::all_of(fields.begin(), fields.end(), [](const std::string& f) { return f.empty() || f[0] == ';'; });
}

// A line needs at least count delimiters. If commas fall short but enough TABs are present, TAB
// becomes the delimiter for every later line. A TAB delimiter is never switched back.
bool TDefsReader::WellSeparated(size_t line, size_t count)
{
  const std::string& text = FLines[line];
  if (static_cast<size_t>(std::count(text.begin(), text.end(), FDelimiter)) >= count)
    return true;
  if (FDelimiter == ',' && static_cast<size_t>(std::count(text.begin(), text.end(), '\t')) >= count) {
    FDelimiter = '\t';
    return true;
  }
  UI().ShowMessage(mkError, defstext::UnknownDelimiter);
  return false;
}

// The line index is 0-based into FLines. The format's "%d" is replaced first, and then its two
// "%s" get the line text and the message.
void TDefsReader::TellError(size_t line, const std::string& message, bool withText)
{
  const std::string text = withText && line < FLines.size() ? FLines[line] : std::string();
  std::string format = defstext::ErrorInLine;
  format.replace(format.find("%d"), 2, std::to_string(line));
  UI().ShowMessage(mkError, Fill(format, {text, message}));
  Info_2("Error: " + message);
  FError = true;
  FResult.ErrorLine = static_cast<int>(line);
  FResult.Error = message;
}

TDefsReadResult TDefsReader::Run()
{
  // Records the starting sizes before anything is added, so that Finish can cut the lists back to
  // them.
  FSamples0 = FBank.AllSamples.size();
  FInsts0 = FBank.AllInsts.size();
  FPresets0 = FBank.AllPresets.size();
  FWasChanged = FBank.FChanged;

  size_t heading = 0;
  // False means the header asked not to read or was cancelled: nothing was added and Finish is
  // skipped. A missing samples heading returns true with FError set, so Finish rolls back and
  // shows FixAndRetry.
  if (!ReadHeader(heading))
    return FResult;
  if (!FError) {
    TBusyCursor busy;
    ReadSamplesBlock(heading);
  }
  Finish();
  return FResult;
}

// Header words may come in any order before the "samples" line, and a repeated word overwrites the
// earlier one. Only the first 16 characters of a line are lowered for these checks.
bool TDefsReader::ReadHeader(size_t& heading)
{
  bool haveDesigner = false, haveCopyright = false, haveComment = false;
  std::string designer, copyright, comment;
  // The rest of a header line after its word, without the empty fields a spreadsheet pads lines with.
  auto values = [&](size_t line) {
    std::vector<std::string> fields = Fields(line);
    // Drops the empty trailing fields but always keeps at least one field.
    while (fields.size() > 1 && TrimBlanks(fields.back()).empty())
      fields.pop_back();
    return std::vector<std::string>(fields.begin() + std::min<size_t>(1, fields.size()), fields.end());
  };
  auto joined = [&](const std::vector<std::string>& parts, char separator) {
    std::string out;
    for (size_t k = 0; k < parts.size(); ++k)
      out += (k > 0 ? std::string(1, separator) : std::string()) + parts[k];
    return out;
  };
  size_t line = 0;
  for (; line < FLines.size(); ++line) {
    const std::string lower = Lower(FLines[line].substr(0, 16));
    const bool isDesigner = lower.starts_with("designer"), isCopyright = lower.starts_with("copyright");
    const bool isComment = lower.starts_with("comment");
    if (isDesigner || isCopyright || isComment) {
      if (!WellSeparated(line, 1)) {
        FResult.Outcome = doNotRead;
        return false;
      }
      // A designer or copyright text may hold the delimiter itself: it is the whole rest of the line.
      if (isDesigner) {
        designer = joined(values(line), FDelimiter);
        haveDesigner = true;
      } else if (isCopyright) {
        copyright = joined(values(line), FDelimiter);
        haveCopyright = true;
      } else {
        comment = joined(values(line), '\n');
        haveComment = true;
      }
    } else if (lower.starts_with("samples")) {
      break;
    }
  }
  // Without a samples heading, the error names the last line and leaves out its text.
  if (line >= FLines.size()) {
    TellError(FLines.empty() ? 0 : FLines.size() - 1, defstext::SamplesNotFound, false);
    return true;
  }
  // The samples heading needs at least six delimiters, which gives its seven columns.
  if (!WellSeparated(line, 6)) {
    FResult.Outcome = doNotRead;
    return false;
  }
  // Only a new bank asks for confirmation and takes the header texts; a cancel leaves the bank
  // untouched.
  if (FOptions.NewBank) {
    const std::string name = fs::path(FBank.FileName).filename().string();
    if (UI().Ask(mkInformation, defstext::NewBank1 + name + defstext::NewBank2, mbOK | mbCancel) == mrCancel) {
      FResult.Outcome = doCancelled;
      return false;
    }
    if (haveDesigner)
      FBank.IENG = SingleByteWhereItFits(designer);
    if (haveCopyright)
      FBank.ICOP = SingleByteWhereItFits(copyright);
    if (haveComment)
      FBank.ICMT = SingleByteWhereItFits(comment);
  }
  heading = line;
  return true;
}

// A nullptr word skips that column, such as the section-word column. Fields are trimmed and
// compared without regard to case. A missing field compares as empty and fails, and fields beyond
// the words are ignored.
bool TDefsReader::HeadingMatches(const std::vector<std::string>& fields,
                                 std::initializer_list<const char*> words) const
{
  size_t k = 0;
  for (const char* word : words) {
    if (word && Word(Field(fields, k)) != Lower(word))
      return false;
    ++k;
  }
  return true;
}

void TDefsReader::ReadSamplesBlock(size_t heading)
{
  // A mismatched heading returns with no error, so the run still ends as imported with nothing
  // added.
  if (!HeadingMatches(Fields(heading), {"samples", "name", "Loop S-E", "root key", "correction", "file name", "folder"})) {
    Info("Definitions: the samples heading's columns do not match; nothing is imported");
    return;
  }
  size_t line = heading + 1;
  for (; line < FLines.size() && !FError; ++line) {
    const std::vector<std::string> fields = Fields(line);
    if (IsEmptyLine(fields))
      continue;
    // A sample line has an empty first column. After the samples are made, such lines are only
    // checked.
    if (fields[0].empty()) {
      SampleLine(line, fields, !FSamplesCreated);
      continue;
    }
    const std::string word = Word(fields[0]);
    if (word.starts_with("search paths")) {
      SearchPathsLine(fields);
      continue;
    }
    // Makes the samples, then skips every line up to one whose first word is "instruments";
    // without one, reading ends.
    if (word == "end of samples") {
      if (!CreateSamples(line))
        return;
      for (++line; line < FLines.size(); ++line) {
        const std::vector<std::string> next = Fields(line);
        if (!next.empty() && Word(next[0]) == "instruments")
          break;
      }
      if (line >= FLines.size())
        return;
      if (!HeadingMatches(Fields(line), {nullptr, "name", "generators"})) {
        TellError(line, defstext::BadInstrumentsHeading);
        return;
      }
      StartMode(mdInstruments);
      ReadItems(line + 1);
      return;
    }
    // Any other section word first makes the queued samples, so that the zones read later can find
    // them.
    if (!CreateSamples(line))
      return;
    if (word == "instruments") {
      if (!HeadingMatches(fields, {nullptr, "name", "generators"})) {
        TellError(line, defstext::BadInstrumentsHeading);
        return;
      }
      StartMode(mdInstruments);
      ReadItems(line + 1);
      return;
    }
    if (word == "presets") {
      if (!HeadingMatches(fields, {nullptr, "name", "generators", "bank", "preset"})) {
        TellError(line, defstext::BadPresetsHeading);
        return;
      }
      StartMode(mdPresets);
      ReadItems(line + 1);
      return;
    }
    // Any other section word: the samples are made; sample lines that follow are only checked.
  }
  // Reaching the end without a section word still makes the samples, and any error names the last
  // line.
  if (!FError)
    CreateSamples(FLines.empty() ? 0 : FLines.size() - 1);
}

// Rejects NUL bytes and paths of 4096 bytes or more, both before and after joining. A relative
// folder is joined to the definitions file's folder.
bool TDefsReader::JoinFolder(const std::string& folder, fs::path& joined) const
{
  if (folder.find('\0') != std::string::npos || folder.size() >= MaxPathBytes)
    return false;
  const fs::path given(SlashPath(folder));
  joined = given.is_absolute() ? given : FBase / given;
  return joined.native().size() < MaxPathBytes;
}

void TDefsReader::SampleLine(size_t line, const std::vector<std::string>& fields, bool import)
{
  // A ';' at the start of any of columns 1 to 5 makes the whole line a comment.
  for (size_t k = 1; k <= 5; ++k)
    if (Field(fields, k).starts_with(";"))
      return;
  std::string file = SlashPath(TrimBlanks(Field(fields, 5)));
  if (file.empty())
    return;
  TNewSample entry;
  // The 20-byte limit counts the converted name.
  entry.Name = SingleByteWhereItFits(StripBar(Field(fields, 1)));
  if (entry.Name.size() > MaxNameBytes) {
    TellError(line, defstext::NameTooLong + Field(fields, 1));
    return;
  }
  // The loop: start and end joined by "-" (or by a blank); a part that is not a number counts as 0.
  const std::string loop(TrimBlanks(Field(fields, 2)));
  // "100-200" splits at '-', and "100 200" splits at blanks with the empty parts dropped. Anything
  // other than exactly two parts gives no loop; "-5-10", for example, gives three parts. A
  // negative, unreadable or too-large part becomes 0.
  const char separator = loop.find('-') != std::string::npos ? '-' : ' ';
  std::vector<std::string> ends = SplitFields(loop, separator);
  if (separator == ' ')
    std::erase_if(ends, [](const std::string& part) { return part.empty(); });
  if (ends.size() == 2) {
    long start = 0, end = 0;
    entry.HasLoop = true;
    entry.LoopStart = ReadDefInteger(TrimBlanks(ends[0]), start) && start >= 0 && start <= UINT32_MAX
                          ? static_cast<uint32_t>(start)
                          : 0;
    entry.LoopEnd =
        ReadDefInteger(TrimBlanks(ends[1]), end) && end >= 0 && end <= UINT32_MAX ? static_cast<uint32_t>(end) : 0;
  }
  long number = 0;
  // Only a root key of 0..127 and a correction of -127..127 are kept; anything else leaves 128,
  // which means not given.
  if (ReadDefInteger(TrimBlanks(Field(fields, 3)), number) && number >= 0 && number <= 127)
    entry.RootKey = static_cast<int>(number);
  if (ReadDefInteger(TrimBlanks(Field(fields, 4)), number) && number >= -127 && number <= 127)
    entry.Correction = static_cast<int>(number);
  const std::string folder(TrimBlanks(Field(fields, 6)));
  // A folder column changes the folder for this line and all later ones, but only when that folder
  // exists; a missing one is ignored without a message.
  if (!folder.empty()) {
    fs::path joined;
    if (!JoinFolder(folder, joined)) {
      TellError(line, defstext::InvalidPath + folder);
      return;
    }
    if (FFiles.IsFolder(joined.string()))
      FSampleFolder = joined;
  }
  if (!Lower(file).ends_with(".wav"))
    file += ".wav";
  const fs::path full = FSampleFolder / file;
  if (file.find('\0') == std::string::npos && FFiles.IsFile(full.string())) {
    entry.FileName = full.string();
  } else {
    entry.FileName = file;
    entry.NotFound = true;
    // When search folders are known, a missing file is searched for at once, and its absence is an
    // error. Otherwise it stays NotFound until CreateSamples, since a search paths line may come
    // later.
    if (!FSearchFolders.empty() && !SearchForSample(entry)) {
      TellError(line, Fill(defstext::FileNotFound, {file, entry.Name}));
      return;
    }
  }
  if (!import)
    return;
  // The limit counts the bank's samples plus those already queued.
  if (FBank.AllSamples.size() + FImports.size() >= MaxItems) {
    TellError(line, defstext::NotAllSamples);
    return;
  }
  FImports.push_back(std::move(entry));
}

void TDefsReader::SearchPathsLine(const std::vector<std::string>& fields)
{
  // Folders are appended in order and stored normalised. Reading stops at a ';' field, and empty,
  // invalid or missing folders are skipped.
  for (size_t k = 1; k < fields.size(); ++k) {
    const std::string_view folder = TrimBlanks(fields[k]);
    if (folder.starts_with(";"))
      break;
    fs::path joined;
    if (folder.empty() || !JoinFolder(std::string(folder), joined))
      continue;
    if (FFiles.IsFolder(joined.string()))
      FSearchFolders.push_back(joined.lexically_normal().string());
  }
  // Every search paths line walks the first 100 folders again to rebuild their lists.
  FSearchLists.clear();
  for (size_t k = 0; k < std::min(FSearchFolders.size(), MaxSearchFolders); ++k)
    FSearchLists.push_back(FFiles.IsFolder(FSearchFolders[k]) ? FFiles.WavFilesBelow(FSearchFolders[k])
                                                               : std::vector<std::string>());
}

// For each folder in order, it first tries folder/name and then any listed file whose lower-cased
// path ends with "/" plus the lower-cased name. The first match wins, so "Piano.wav" can find
// ".../sub/piano.WAV".
bool TDefsReader::SearchForSample(TNewSample& entry) const
{
  const std::string tail = "/" + Lower(entry.FileName);
  for (size_t k = 0; k < std::min(FSearchFolders.size(), MaxSearchFolders); ++k) {
    const std::string& folder = FSearchFolders[k];
    if (!FFiles.IsFolder(folder))
      continue;
    const std::string direct = (fs::path(folder) / entry.FileName).string();
    if (FFiles.IsFile(direct)) {
      entry.FileName = direct;
      entry.NotFound = false;
      return true;
    }
    if (k < FSearchLists.size())
      for (const std::string& path : FSearchLists[k])
        if (Lower(path).ends_with(tail)) {
          entry.FileName = path;
          entry.NotFound = false;
          return true;
        }
  }
  return false;
}

// The loop of a definitions line counts like a sample's own loop fields: its end is the point after
// the loop, so it may equal the number of points. Otherwise it is checked as a WAV file's loop is:
// an end up to 3 points too far is moved onto the last, anything else that does not fit means the
// line gives no loop (the WAV file's own loop stands).
void TDefsReader::ApplyLoop(RSampleData sample, const TNewSample& entry) const
{
  const uint64_t n = sample->NumSamples, start = entry.LoopStart;
  uint64_t end = entry.LoopEnd;
  // For example, with 1000 points, a loop of 100-1002 lies within n + 3 and is cut to 100-1000,
  // while an end of 8 or less is refused. The n == 0 test comes first so that n - 1 cannot wrap. A
  // loop of 0-0 is dropped without a message.
  if (n == 0 || start > end || start > n - 1 || end <= 8 || end > n + 3) {
    if (!(start == 0 && end == 0))
      Info("Definitions: the loop %u-%u of \"%s\" does not fit its %u points; it is not used", entry.LoopStart,
           entry.LoopEnd, entry.Name.c_str(), sample->NumSamples);
    return;
  }
  end = std::min(end, n);
  sample->Startloop = static_cast<uint32_t>(start);
  sample->Endloop = static_cast<uint32_t>(end);
}

// Runs only once, and later calls return true. Any still-missing file is searched for again, and
// the first one not found is an error.
bool TDefsReader::CreateSamples(size_t line)
{
  if (FSamplesCreated)
    return true;
  FSamplesCreated = true;
  for (TNewSample& entry : FImports)
    if (entry.NotFound && !SearchForSample(entry)) {
      TellError(line, Fill(defstext::FileNotFound, {entry.FileName, entry.Name}));
      return false;
    }
  const bool progress = FImports.size() > ProgressAbove;
  if (progress) {
    UI().ProgressBegin(defstext::AddingCaption, static_cast<int64_t>(FImports.size()));
    char label[64];
    std::snprintf(label, sizeof label, defstext::AddingSamples, static_cast<int>(FImports.size()));
    UI().ProgressLabel(label, static_cast<int64_t>(FImports.size()));
  }
  size_t handled = 0;
  for (size_t k = 0; k < FImports.size(); ++k) {
    if (progress && !UI().ProgressStep(static_cast<int64_t>(k)))
      break;
    TNewSample& entry = FImports[k];
    RSampleData left = nullptr, right = nullptr;
    // A result of 1 or 2 adds that many samples. -1 counts as handled but leaves Left empty, so no
    // zone finds that entry. Any other result, or a cancelled progress dialog, leaves handled
    // short, which gives NotAllSamples.
    const int made = AddWavFile(FBank, entry.FileName, left, entry.Name, static_cast<int>(k), right);
    if (made == 1 || made == 2) {
      ++handled;
      entry.Left = left;
      entry.Right = made == 2 ? right : nullptr;
      FResult.SamplesAdded += made;
      // The loop, root key and correction apply to both channels of a stereo file.
      for (RSampleData sample : {entry.Left, entry.Right}) {
        if (!sample)
          continue;
        if (entry.HasLoop)
          ApplyLoop(sample, entry);
        if (entry.RootKey < 128)
          sample->OriginalKey = static_cast<uint8_t>(entry.RootKey);
        if (entry.Correction < 128)
          sample->Correction = static_cast<int8_t>(entry.Correction);
      }
    } else if (made == -1) {
      ++handled;
    }
  }
  if (progress)
    UI().ProgressEnd();
  if (handled < FImports.size()) {
    TellError(line, defstext::NotAllSamples);
    return false;
  }
  return true;
}

void TDefsReader::StartMode(TMode mode)
{
  FMode = mode;
  FHaveItem = false;
  FZones.clear();
}

// A non-empty first column is a section word: it finishes the current item, and "presets" or "end
// of instruments" moves instrument reading on to presets. A non-empty second column starts an
// item, and any other line is a parameter line.
void TDefsReader::ReadItems(size_t first)
{
  size_t line = first;
  for (; line < FLines.size() && !FError; ++line) {
    const std::vector<std::string> fields = Fields(line);
    if (IsEmptyLine(fields))
      continue;
    if (!fields[0].empty()) {
      const std::string word = Word(fields[0]);
      FinishItem();
      if (FError)
        return;
      if (FMode == mdInstruments && word == "presets") {
        StartMode(mdPresets);
        continue;
      }
      if (FMode == mdInstruments && word == "end of instruments") {
        for (++line; line < FLines.size(); ++line) {
          const std::vector<std::string> next = Fields(line);
          if (!next.empty() && Word(next[0]) == "presets")
            break;
        }
        if (line >= FLines.size())
          return;
        StartMode(mdPresets);
        continue;
      }
      // Any other section word ends reading, including "presets" met while presets are already
      // being read.
      return;
    }
    if (!Field(fields, 1).empty()) {
      FinishItem();
      if (!FError)
        StartItem(line, fields);
      continue;
    }
    ParameterLine(line, fields);
  }
  if (!FError && !FZones.empty())
    FinishItem();
}

void TDefsReader::StartItem(size_t line, const std::vector<std::string>& fields)
{
  // The limit is checked before the zones are cleared, and an error leaves no item open.
  FItemName = SingleByteWhereItFits(StripBar(fields[1]));
  if (FMode == mdInstruments ? FBank.AllInsts.size() >= MaxItems : FBank.AllPresets.size() >= MaxItems) {
    TellError(line, FMode == mdInstruments ? defstext::TooManyInstruments : defstext::TooManyPresets);
    return;
  }
  FZones.clear();
  FHaveItem = true;
  if (FMode != mdPresets)
    return;
  long bank = -1, preset = -1;
  const std::string bankField = Field(fields, 3), presetField = Field(fields, 4);
  // A preset needs a bank of 0..128 in column 3 and a preset of 0..127 in column 4.
  if (!ReadDefInteger(TrimBlanks(bankField), bank) || !ReadDefInteger(TrimBlanks(presetField), preset) || bank < 0 ||
      bank > 128 || preset < 0 || preset > 127) {
    TellError(line, Fill(defstext::BadBankOrPreset, {FItemName, bankField, presetField}));
    FHaveItem = false;
    return;
  }
  FItemBank = static_cast<int>(bank);
  FItemPreset = static_cast<int>(preset);
}

void TDefsReader::ParameterLine(size_t line, const std::vector<std::string>& fields)
{
  // The keyword is the first non-blank field from column 2 on.
  size_t keyword = 2;
  while (keyword < fields.size() && TrimBlanks(fields[keyword]).empty())
    ++keyword;
  if (keyword >= fields.size() || !FHaveItem)
    return;  // parameters before any item belong to none
  const std::string_view word = TrimBlanks(fields[keyword]);
  if (word.starts_with(";"))
    return;
  // The zone-line word is matched without regard to case; generator keywords are matched exactly,
  // and unknown ones are ignored without a message.
  if (Lower(word) == (FMode == mdPresets ? "instrument name" : "sample name")) {
    ZoneLine(line, fields, keyword);
    return;
  }
  const int row = FindDefKeyword(word);
  if (row < 0)
    return;
  const TDefKeyword& entry = DefKeywords[static_cast<size_t>(row)];
  if (entry.Conversion == dcRange)
    RangeLine(fields, keyword, entry.Gen);
  else
    GeneratorLine(line, fields, entry);
}

void TDefsReader::AddSplitLink(TZone& zone, RSampleData partner) const
{
  // The partner must differ from the named sample and belong to the bank.
  if (!partner || partner == zone.Sample || !FBank.HasSample(partner))
    return;
  zone.HasLink = true;
  zone.LinkSample = partner;
  zone.LinkGens = {};
  zone.LinkGens[genSampleID].Set(partner->Indx);
  // The left channel to the left: the named sample may be either one of the pair.
  const bool namedIsRight = (zone.Sample->SampleType & 0x7FFF) == rightSample;
  // Pan is counted in tenths of a percent, so ±500 is fully to one side. A named right sample pans
  // +500 and its partner -500. The mask drops the top bit of SampleType before the comparison.
  zone.Gens[genPan].Set(static_cast<uint16_t>(static_cast<int16_t>(namedIsRight ? 500 : -500)));
  zone.LinkGens[genPan].Set(static_cast<uint16_t>(static_cast<int16_t>(namedIsRight ? -500 : 500)));
}

void TDefsReader::ZoneLine(size_t line, const std::vector<std::string>& fields, size_t keyword)
{
  // A further zone line of the same item adds its zones after those already made.
  if (FZones.empty())
    FZones.emplace_back();
  for (size_t k = keyword + 1; k < fields.size(); ++k) {
    const std::string& field = fields[k];
    if (TrimBlanks(field).starts_with(";"))
      break;
    const std::string word = Word(field);
    // Empty and "global" columns add no zone.
    if (word.empty() || word == "global")
      continue;
    if (FZones.size() >= MaxItems) {
      TellError(line, defstext::TooManyZones + FItemName);
      return;
    }
    const std::string name = SingleByteWhereItFits(StripBar(field));
    TZone zone;
    // Built on the first zone, when all of this run's samples exist.
    BuildNames();
    if (FMode == mdPresets) {
      const auto inst = FInstNames.find(name);
      if (inst == FInstNames.end()) {
        TellError(line, defstext::InstrumentNotFound + name);
        return;
      }
      zone.Inst = inst->second;
    } else {
      // This run's samples first, then the bank's (the first of a name in each).
      RSampleData partner = nullptr;
      if (const auto entry = FImportNames.find(name); entry != FImportNames.end()) {
        zone.Sample = FImports[entry->second].Left;
        // The partner is the right channel of a stereo import, or the SampleLink of a bank sample.
        partner = FImports[entry->second].Right;
      } else if (const auto sample = FSampleNames.find(name); sample != FSampleNames.end()) {
        zone.Sample = sample->second;
        partner = zone.Sample->SampleLink;
      } else {
        TellError(line, defstext::SampleNotFound + name);
        return;
      }
      zone.Gens[genSampleID].Set(zone.Sample->Indx);
      AddSplitLink(zone, partner);
    }
    FZones.push_back(std::move(zone));
  }
}

void TDefsReader::BuildNames()
{
  // emplace keeps the first sample or instrument of each name.
  if (FNamesBuilt)
    return;
  FNamesBuilt = true;
  for (size_t k = 0; k < FImports.size(); ++k)
    if (FImports[k].Left)
      FImportNames.emplace(FImports[k].Name, k);
  for (const auto& sample : FBank.AllSamples)
    if (sample)
      FSampleNames.emplace(sample->SName.str(), sample.get());
  for (const auto& inst : FBank.AllInsts)
    if (inst)
      FInstNames.emplace(inst->IName.str(), inst.get());
}

// A zone-2 text of "-72" after a zone-1 range of 0-60 gives 61-72. A field that DefTextToRange
// refuses leaves the generator unset.
void TDefsReader::RangeLine(const std::vector<std::string>& fields, size_t keyword, int gen)
{
  for (size_t z = 0; z < FZones.size(); ++z) {
    const size_t k = keyword + 1 + z;
    if (k >= fields.size())
      break;
    const std::string_view text = TrimBlanks(fields[k]);
    if (text.starts_with(";"))
      break;
    if (text.empty())
      continue;
    int previousHigh = -1;
    if (z > 0 && FZones[z - 1].Gens[static_cast<size_t>(gen)].defined)
      previousHigh = FZones[z - 1].Gens[static_cast<size_t>(gen)].hi();
    uint8_t lo = 0, hi = 127;
    if (DefTextToRange(text, static_cast<int>(z), previousHigh, lo, hi))
      FZones[z].Set(gen, static_cast<uint16_t>(lo | (hi << 8)));
  }
}

void TDefsReader::GeneratorLine(size_t line, const std::vector<std::string>& fields, const TDefKeyword& keyword)
{
  for (size_t z = 0; z < FZones.size(); ++z) {
    // Zone z reads column 3 + z, wherever the keyword stands.
    const size_t k = 3 + z;
    if (k >= fields.size())
      break;
    if (TrimBlanks(fields[k]).empty())
      continue;
    int amount = 0;
    const TDefValue value = DefTextToAmount(keyword, fields[k], FMode == mdPresets, amount);
    if (value == dvEndOfLine)
      break;
    if (value == dvInvalidNumber) {
      TellError(line, defstext::InvalidNumber + std::string(TrimBlanks(fields[k])));
      return;
    }
    // This case only shows a message and does not set FError, so reading goes on, with this line's
    // later zones left unset.
    if (value == dvBadSampleMode) {
      UI().ShowMessage(mkError, defstext::OnlyModes013);
      return;
    }
    // Limited as the bank reader limits what a file holds: times and frequencies to their range.
    // Other values beyond the catalogue's range are legal in a bank and stay what the file says.
    if (FMode == mdInstruments && GenTable[keyword.Gen].Snap != gsNone)
      GetAmountWithinLimits(keyword.Gen, amount);
    // A negative amount is stored as the bit pattern of its int16_t.
    FZones[z].Set(keyword.Gen, static_cast<uint16_t>(static_cast<int16_t>(amount)));
  }
}

void TDefsReader::FinishItem()
{
  if (!FHaveItem)
    return;
  if (FMode == mdInstruments)
    CreateInstrument();
  else if (FMode == mdPresets)
    CreatePreset();
  FZones.clear();
  FHaveItem = false;
}

void TDefsReader::CreateInstrument()
{
  RInstData inst = AddNewInstrument(FBank, FItemName, false);
  inst->IChanged = true;
  // Registering the instrument lets presets later in the same file find it; an earlier instrument
  // of the same name still wins.
  if (FNamesBuilt)
    FInstNames.emplace(inst->IName.str(), inst);
  ++FResult.InstrumentsAdded;
  if (FZones.empty())
    return;  // the global split alone
  inst->SplitIGENs.clear();
  auto addSplit = [&](RSampleData sample, const sfInstGenListArr& gens) {
    RInstGenData split;
    split.iSampleData = sample;
    split.igens = gens;
    split.numIGENS = CountDefined(gens);
    inst->SplitIGENs.push_back(std::move(split));
  };
  for (size_t z = 0; z < FZones.size(); ++z) {
    const TZone& zone = FZones[z];
    // Zone 0 becomes the split without a sample. Each linked zone adds its partner's split right
    // after its own.
    addSplit(z > 0 ? zone.Sample : nullptr, zone.Gens);
    if (zone.HasLink)
      addSplit(zone.LinkSample, zone.LinkGens);
  }
}

// Skips presets already queued for replacement.
RPresetData TDefsReader::ExistingPreset(int bank, int preset) const
{
  for (const auto& p : FBank.AllPresets)
    if (p->Bank == bank && p->Preset == preset &&
        std::find(FReplaced.begin(), FReplaced.end(), p.get()) == FReplaced.end())
      return p.get();
  return nullptr;
}

void TDefsReader::CreatePreset()
{
  if (RPresetData existing = ExistingPreset(FItemBank, FItemPreset)) {
    std::string text = Fill(defstext::ReplacePreset, {FItemName});
    // The name fills "%s", and "%d:%d" becomes the bank and preset, for example "0:5". Declining
    // skips this item but keeps reading.
    text.replace(text.find("%d:%d"), 5, std::to_string(FItemBank) + ":" + std::to_string(FItemPreset));
    if (UI().Ask(mkConfirmation, text, mbYes | mbNo) != mrYes) {
      ++FResult.PresetsSkipped;
      return;
    }
    // Deleted only once the whole file has been read: a later error leaves it where it was.
    FReplaced.push_back(existing);
  }
  RPresetData preset = AddNewPreset(FBank, FItemName, FItemBank, FItemPreset);
  preset->PChanged = true;
  ++FResult.PresetsAdded;
  if (FZones.empty())
    return;  // the global layer alone
  preset->Layers.clear();
  for (size_t z = 0; z < FZones.size(); ++z) {
    const TZone& zone = FZones[z];
    RPresetLayersData layer;
    layer.pgens = zone.Gens;
    if (z > 0) {
      layer.instData = zone.Inst;
      // Each layer's instrument generator is set to its instrument's index.
      layer.pgens[genInstrument].Set(zone.Inst->IIndx);
    }
    if (layer.pgens[genKeyRange].defined)
      layer.keyRan = {layer.pgens[genKeyRange].lo(), layer.pgens[genKeyRange].hi()};
    if (layer.pgens[genVelRange].defined)
      layer.velRan = {layer.pgens[genVelRange].lo(), layer.pgens[genVelRange].hi()};
    layer.numPGens = CountDefined(layer.pgens);
    preset->Layers.push_back(std::move(layer));
  }
}

void TDefsReader::Finish()
{
  if (!FError) {
    for (RPresetData replaced : FReplaced)
      DeletePreset(replaced);
    // On success, the bank is marked changed even when nothing was added.
    FResult.PresetsReplaced = static_cast<int>(FReplaced.size());
    FResult.Outcome = doImported;
    FBank.FChanged = true;
    return;
  }
  // Everything this run added lies beyond what the bank held; nothing the bank held was changed.
  FBank.AllPresets.resize(std::min(FBank.AllPresets.size(), FPresets0));
  FBank.AllInsts.resize(std::min(FBank.AllInsts.size(), FInsts0));
  FBank.AllSamples.resize(std::min(FBank.AllSamples.size(), FSamples0));
  FBank.FChanged = FOptions.NewBank ? false : FWasChanged;
  FResult.Outcome = doRolledBack;
  FResult.SamplesAdded = FResult.InstrumentsAdded = FResult.PresetsAdded = 0;
  UI().ShowMessage(mkInformation, defstext::FixAndRetry);
}

}  // namespace

TDefsFiles& FileSystemDefsFiles()
{
  // One shared instance serves every reader that is given no Files.
  static TRealFiles files;
  return files;
}

TDefsReadResult ReadDefinitions(TSf2Riff& bank, std::string_view bytes, const std::string& baseFolder,
                                const TDefsReadOptions& options)
{
  // The bytes are decoded into lines, and baseFolder resolves the relative folders in the file.
  TDefsReader reader(bank, options, SplitTextLines(DecodeTextFile(bytes)), fs::path(baseFolder));
  return reader.Run();
}

TDefsReadResult ReadDefinitionsFile(TSf2Riff& bank, const std::string& fileName, const TDefsReadOptions& options)
{
  std::string why;
  std::string bytes;
  auto source = TFileByteSource::Open(fileName, &why);
  // The size is checked before reading. A short read shrinks the text to the bytes ReadAt
  // returned.
  if (source && source->Size() > MaxFileBytes) {
    why = std::strerror(EFBIG);
  } else if (source) {
    bytes.resize(static_cast<size_t>(source->Size()));
    bytes.resize(source->ReadAt(0, bytes.data(), bytes.size()));
  }
  if (!source || !why.empty()) {
    UI().ShowMessage(mkError, defstext::CouldNotOpenFile + why);
    return {};
  }
  // Relative folders in the file resolve against the file's own absolute, normalised folder.
  const fs::path base = fs::absolute(fileName).lexically_normal().parent_path();
  return ReadDefinitions(bank, bytes, base.string(), options);
}

}  // namespace zelto
