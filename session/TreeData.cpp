// Node labels and the sort orders of the bank trees.
#include "TreeData.h"

#include "SessionTexts.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <locale>

namespace zelto {
namespace {

// Builds the labels the bank tree shows from the records each node points to, and sorts sibling
// nodes by those labels. Each label becomes wide text (UTF-8 when the bytes are valid, else one
// character per byte) and is lowered. It is then compared with the collation of the environment's
// locale, which is read once and shared by every comparison. SortNodes folds each label once
// before a stable sort, and leaves the Row numbers to NumberChildren.
bool DecodeUtf8(const std::string& bytes, std::wstring& out)
{
  out.clear();
  for (size_t i = 0; i < bytes.size();) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    size_t extra = 0;
    uint32_t code = c;
    if (c >= 0x80) {
      if ((c & 0xE0) == 0xC0)
        extra = 1, code = c & 0x1F;
      else if ((c & 0xF0) == 0xE0)
        extra = 2, code = c & 0x0F;
      else if ((c & 0xF8) == 0xF0)
        extra = 3, code = c & 0x07;
      else
        return false;
    }
    // A lead byte whose continuation bytes would run past the end fails the decode: i + extra is
    // the index of the last continuation byte, so it must be below the size.
    if (i + extra >= bytes.size() && extra > 0)
      return false;
    for (size_t k = 1; k <= extra; ++k) {
      const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80)
        return false;
      // Each continuation byte adds six bits; for the bytes C3 A9, 0x03 << 6 | 0x29 gives 0xE9.
      code = (code << 6) | (next & 0x3F);
    }
    out.push_back(static_cast<wchar_t>(code));
    i += extra + 1;
  }
  return true;
}

// A label as wide text for the user's locale: UTF-8 when the bytes are valid UTF-8, else one
// character per byte (the bank's single-byte text), folded to lower case.
std::wstring FoldedLabel(const std::string& label)
{
  std::wstring out;
  // Any invalid sequence makes the whole label fall back to one wide character per byte, so a
  // label is never partly decoded.
  if (!DecodeUtf8(label, out)) {
    out.clear();
    for (unsigned char c : label)
      out.push_back(static_cast<wchar_t>(c));
  }
  // Lowering uses towlower under the C library's current locale, which is separate from the
  // collation locale below.
  for (wchar_t& c : out)
    c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return out;
}

// The user's collation, taken once from the environment (the classic one when it names none).
const std::collate<wchar_t>& Collation()
{
  // The function-local static is built on first use only. When the environment names a locale the
  // library cannot make, std::locale("") throws and the classic locale is used instead.
  static const std::locale locale = [] {
    try {
      return std::locale("");
    } catch (const std::exception&) {
      return std::locale::classic();
    }
  }();
  return std::use_facet<std::collate<wchar_t>>(locale);
}

int CompareFolded(const std::wstring& a, const std::wstring& b)
{
  return Collation().compare(a.data(), a.data() + a.size(), b.data(), b.data() + b.size());
}

std::string AfterPresetNumber(const std::string& label)
{
  // PresetLabel's "%.3d:%.3d" prefix plus " = " is ten characters for three-digit numbers, so
  // "000:005 = Piano" yields "Piano". A label of ten characters or fewer yields an empty name.
  return label.size() > 10 ? label.substr(10) : std::string();
}

}  // namespace

std::string PresetLabel(const RPresetDataObj& preset)
{
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%.3d:%.3d", preset.Bank, preset.Preset);
  return std::string(prefix) + " = " + preset.PresetName.str();
}

std::string TTreeData::iName() const
{
  switch (iType) {
  case nSamples: return texts::RootSamples;
  case nInstruments: return texts::RootInstruments;
  case nPresets: return texts::RootPresets;
  case nSample: return SD ? SD->SName.str() : std::string();
  case nInstrument: return Inst ? Inst->IName.str() : std::string();
  case nPreset: return Prst ? PresetLabel(*Prst) : std::string();
  case nSplit:
    // Zone 0, and any index below it, is the global zone. An index past the instrument's splits,
    // or a missing instrument, gives an empty label.
    if (SLIndex <= 0)
      return texts::GlobalZone;
    if (!Inst || SLIndex >= Inst->numSplits())
      return {};
    if (RSampleData sd = Inst->SplitIGENs[static_cast<size_t>(SLIndex)].iSampleData)
      return sd->SName.str();
    return texts::SplitWithoutSample;
  case nLayer:
    if (SLIndex <= 0)
      return texts::GlobalZone;
    if (!Prst || SLIndex >= Prst->numLayers())
      return {};
    if (RInstData inst = Prst->Layers[static_cast<size_t>(SLIndex)].instData)
      return inst->IName.str();
    return texts::LayerWithoutInstrument;
  default: return {};
  }
}

TTreeData* TTreeData::Child(int row) const
{
  // A row outside the children gives nullptr rather than failing.
  if (row < 0 || row >= static_cast<int>(Children.size()))
    return nullptr;
  return Children[static_cast<size_t>(row)].get();
}

void TTreeData::NumberChildren()
{
  for (size_t i = 0; i < Children.size(); ++i)
    Children[i]->Row = static_cast<int>(i);
}

int CompareLabels(const std::string& a, const std::string& b)
{
  return CompareFolded(FoldedLabel(a), FoldedLabel(b));
}

bool CompareByName(const TTreeData& a, const TTreeData& b)
{
  return CompareLabels(a.iName(), b.iName()) < 0;
}

bool CompareByPresetName(const TTreeData& a, const TTreeData& b)
{
  return CompareLabels(AfterPresetNumber(a.iName()), AfterPresetNumber(b.iName())) < 0;
}

void SortNodes(std::vector<std::unique_ptr<TTreeData>>& nodes, bool byPresetName)
{
  // Labels are folded once per node, not once per comparison.
  std::vector<std::pair<std::wstring, std::unique_ptr<TTreeData>>> keyed;
  keyed.reserve(nodes.size());
  for (auto& child : nodes) {
    const std::string label = child->iName();
    keyed.emplace_back(FoldedLabel(byPresetName ? AfterPresetNumber(label) : label), std::move(child));
  }
  // stable_sort keeps nodes with equal folded labels in their previous order.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& x, const auto& y) { return CompareFolded(x.first, y.first) < 0; });
  // The nodes go back into the same vector, which keeps its size. Their Row fields still hold the
  // old positions until NumberChildren runs.
  for (size_t i = 0; i < keyed.size(); ++i)
    nodes[i] = std::move(keyed[i].second);
}

}  // namespace zelto
