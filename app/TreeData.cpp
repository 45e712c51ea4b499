// Node labels and the sort orders of the bank trees.
#include "TreeData.h"

#include "AppTexts.h"

#include <QCollator>
#include <QString>

#include <algorithm>
#include <cstdio>

namespace zelto {
namespace {

const QCollator& Collator()
{
  static const QCollator collator = [] {
    QCollator c;  // the user's default locale
    c.setCaseSensitivity(Qt::CaseInsensitive);
    c.setNumericMode(false);
    return c;
  }();
  return collator;
}

int CompareLabels(const std::string& a, const std::string& b)
{
  return Collator().compare(QString::fromLatin1(a.data(), static_cast<qsizetype>(a.size())),
                            QString::fromLatin1(b.data(), static_cast<qsizetype>(b.size())));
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
  if (row < 0 || row >= static_cast<int>(Children.size()))
    return nullptr;
  return Children[static_cast<size_t>(row)].get();
}

void TTreeData::NumberChildren()
{
  for (size_t i = 0; i < Children.size(); ++i)
    Children[i]->Row = static_cast<int>(i);
}

bool CompareByName(const TTreeData& a, const TTreeData& b)
{
  return CompareLabels(a.iName(), b.iName()) < 0;
}

bool CompareByPresetName(const TTreeData& a, const TTreeData& b)
{
  const std::string la = a.iName(), lb = b.iName();
  return CompareLabels(la.size() > 10 ? la.substr(10) : std::string(), lb.size() > 10 ? lb.substr(10) : std::string()) < 0;
}

void SortNodes(std::vector<std::unique_ptr<TTreeData>>& nodes, bool byPresetName)
{
  // Labels are computed once per node, not once per comparison.
  std::vector<std::pair<QString, std::unique_ptr<TTreeData>>> keyed;
  keyed.reserve(nodes.size());
  for (auto& child : nodes) {
    std::string label = child->iName();
    if (byPresetName)
      label = label.size() > 10 ? label.substr(10) : std::string();
    keyed.emplace_back(QString::fromLatin1(label.data(), static_cast<qsizetype>(label.size())), std::move(child));
  }
  const QCollator& collator = Collator();
  std::stable_sort(keyed.begin(), keyed.end(),
                   [&](const auto& x, const auto& y) { return collator.compare(x.first, y.first) < 0; });
  for (size_t i = 0; i < keyed.size(); ++i)
    nodes[i] = std::move(keyed[i].second);
}

}  // namespace zelto
