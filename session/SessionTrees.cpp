// The bank trees: the three roots' children built from the document, the focused node kept across
// a rebuild by the identity of its record, and expansion.
#include "SessionInternal.h"

#include "SessionTexts.h"
#include "UserInterface.h"

#include <algorithm>
#include <set>

namespace zelto {

// Makes the three roots with their kinds and with Row set to 0, 1 and 2, then keeps raw aliases to
// them; FRoots keeps ownership, and the code here only ever replaces a root's Children, never the
// root itself.
TSoundFontData::TSoundFontData()
{
  const TNodeType kinds[3] = {nSamples, nInstruments, nPresets};
  for (int i = 0; i < 3; ++i) {
    FRoots[i] = std::make_unique<TTreeData>();
    FRoots[i]->iType = kinds[i];
    FRoots[i]->Row = i;
  }
  SampleNode = FRoots[riSamples].get();
  InstNode = FRoots[riInstruments].get();
  ProgNode = FRoots[riPresets].get();
}

// Climbs the Parent links to the topmost node and returns its position among the roots, or -1 for
// null or for a tree not rooted here; a split climbs through its instrument to the Instruments
// root and gets that root's index.
int TSoundFontData::RootIndexOf(const TTreeData* node) const
{
  while (node && node->Parent)
    node = node->Parent;
  for (int i = 0; i < 3; ++i)
    if (node == FRoots[i].get())
      return i;
  return -1;
}

// Compares pointers without dereferencing the node searched for, over three levels only: root,
// then sample, instrument or preset, then split or layer, the depth the builders make. A pointer
// left over from an older tree yields false.
bool TSoundFontData::Holds(const TTreeData* node) const
{
  if (!node)
    return false;
  for (const auto& root : FRoots) {
    if (root.get() == node)
      return true;
    for (const auto& child : root->Children) {
      if (child.get() == node)
        return true;
      for (const auto& zone : child->Children)
        if (zone.get() == node)
          return true;
    }
  }
  return false;
}

namespace {

// What identifies a node across a rebuild: its kind, its record and its zone number.
struct TNodeKey {
  TNodeType Type = nNone;
  uint64_t Uid = 0;
  int32_t SLIndex = -1;
  bool Matches(const TTreeData& n) const { return n.iType == Type && n.Uid == Uid && n.SLIndex == SLIndex; }
};

TNodeKey KeyOf(const TTreeData& n)
{
  return {n.iType, n.Uid, n.SLIndex};
}

// Searches only the root's children and grandchildren and returns the first match in build order.
TTreeData* FindByKey(TTreeData* root, const TNodeKey& key)
{
  for (const auto& child : root->Children) {
    if (key.Matches(*child))
      return child.get();
    for (const auto& grandchild : child->Children)
      if (key.Matches(*grandchild))
        return grandchild.get();
  }
  return nullptr;
}

// The caller sets Uid and the record pointers.
std::unique_ptr<TTreeData> MakeNode(TNodeType type, int32_t index, TTreeData* parent)
{
  auto node = std::make_unique<TTreeData>();
  node->iType = type;
  node->SLIndex = index;
  node->Parent = parent;
  return node;
}

}  // namespace

void TEditorSession::SetFocused(PSoundFontData sfd, TTreeData* node)
{
  // Returning early on an unchanged node keeps a repeated call from sending another ckFocus
  // notice.
  if (sfd->Focused == node)
    return;
  sfd->Focused = node;
  // The tree shows the focused node: its parents open.
  for (TTreeData* up = node ? node->Parent : nullptr; up; up = up->Parent)
    up->Expanded = true;
  Changed(ckFocus, IndexOf(sfd));
}

void TEditorSession::SetExpanded(int slot, TTreeData* node, bool expanded)
{
  if (slot < 0 || slot >= NumSlots || !node)
    return;
  Command("Expand", [&] {
    PSoundFontData sfd = &Slot(slot);
    // Holds rejects a node pointer that no longer belongs to this bank, such as one kept from
    // before a rebuild, before it is written to.
    if (!sfd->Holds(node))
      return;
    node->Expanded = expanded;
    // A node the user opens becomes the focused one, without click handling.
    if (expanded)
      SetFocused(sfd, node);
    Changed(ckFocus, slot);
  });
}

void TEditorSession::ClearTrees(PSoundFontData sfd)
{
  // Selected holds raw node pointers and Focused points into the children, so both are reset
  // within the same rebuild bracket as the children they refer to.
  BeginTreeRebuild(sfd);
  sfd->NodeHistory.clear();
  sfd->Selected.clear();
  for (int i = 0; i < 3; ++i)
    sfd->Root(i)->Children.clear();
  sfd->Focused = nullptr;
  EndTreeRebuild(sfd);
}

void TEditorSession::BuildRoots(PSoundFontData sfd, unsigned roots)
{
  if (roots & RootBit(riSamples))
    BuildSampleNode(sfd);
  if (roots & RootBit(riInstruments))
    BuildInstNode(sfd);
  if (roots & RootBit(riPresets))
    BuildProgNode(sfd);
}

// Puts new children under a root: the history is emptied, the focused node and every opened node
// are found again among the new ones by their records' identity.
namespace {
// It must be built before the old children are dropped: it reads the focus and the expanded
// children while they still exist and keeps only keys afterwards.
struct TRebuild {
  TTreeData* Root;
  bool FocusHere = false;
  TNodeKey Focus, FocusParent;
  std::set<std::pair<int, uint64_t>> Opened;  // kind and record of each expanded node

  TRebuild(TSoundFontData& slot, TTreeData* root) : Root(root)
  {
    // The focus is remembered only when it lies below this root; a focused root needs no key
    // because the root survives, and focus under another root is left alone.
    if (slot.Focused && slot.Focused != root && slot.RootIndexOf(slot.Focused) == slot.RootIndexOf(root)) {
      FocusHere = true;
      Focus = KeyOf(*slot.Focused);
      if (slot.Focused->Parent && slot.Focused->Parent != root)
        FocusParent = KeyOf(*slot.Focused->Parent);
    }
    for (const auto& child : root->Children)
      if (child->Expanded)
        Opened.insert({child->iType, child->Uid});
  }
  void Finish(TSoundFontData& slot, std::vector<std::unique_ptr<TTreeData>> children)
  {
    for (auto& child : children) {
      child->Parent = Root;
      // Only first-level nodes get their open state back, matched by kind and Uid, not by SLIndex.
      child->Expanded = Opened.count({child->iType, child->Uid}) > 0;
      child->NumberChildren();
    }
    Root->Children = std::move(children);
    Root->NumberChildren();
    if (!FocusHere)
      return;
    // If the focused split or layer is gone, as with split 3 after its instrument dropped to three
    // splits, the parent's key is tried; when both fail, the root takes the focus.
    TTreeData* found = FindByKey(Root, Focus);
    if (!found && FocusParent.Type != nNone)
      found = FindByKey(Root, FocusParent);
    slot.Focused = found ? found : Root;
  }
};
}  // namespace

void TEditorSession::RebuildRoot(PSoundFontData sfd, TTreeData* root, const TFillRoot& fill)
{
  BeginTreeRebuild(sfd);
  TRebuild rebuild(*sfd, root);
  sfd->NodeHistory.clear();
  // The selected nodes under this root go with it.
  const int rootIndex = sfd->RootIndexOf(root);
  // Selected nodes under the other roots stay, because this rebuild frees none of their nodes.
  std::erase_if(sfd->Selected, [&](const TTreeData* n) { return sfd->RootIndexOf(n) == rootIndex; });
  std::vector<std::unique_ptr<TTreeData>> children;
  // Without a document the fill is skipped and the root ends up empty, which also moves any
  // remembered focus to the root.
  if (TSf2Riff* doc = sfd->Sf2File.get()) {
    TBusyCursor busy;
    fill(*doc, children);
  }
  rebuild.Finish(*sfd, std::move(children));
  // When the rebuild has emptied the selection, the focused node becomes the selection, even if it
  // is the root.
  if (sfd->Selected.empty() && sfd->Focused)
    sfd->Selected.push_back(sfd->Focused);
  EndTreeRebuild(sfd);
}

void TEditorSession::BuildSampleNode(PSoundFontData sfd)
{
  sfd = SlotOrCurrent(sfd);
  RebuildRoot(sfd, sfd->SampleNode, [&](TSf2Riff& doc, std::vector<std::unique_ptr<TTreeData>>& children) {
    if (doc.AllSamples.empty()) {
      Info_2(texts::TraceNoSamples);
      return;
    }
    Info_2(texts::TraceBuildSamples + std::to_string(doc.AllSamples.size()));
    for (size_t i = 0; i < doc.AllSamples.size(); ++i)
      if (RSampleData sd = doc.AllSamples[i].get()) {
        // SLIndex is the sample's position in AllSamples, which counts the null entries skipped
        // here, so the indices can have gaps.
        auto node = MakeNode(nSample, static_cast<int32_t>(i), sfd->SampleNode);
        node->SD = sd;
        node->Uid = sd->Uid;
        children.push_back(std::move(node));
      }
    if (FPrefs.AlphaSort)
      SortNodes(children, false);
  });
}

void TEditorSession::BuildInstNode(PSoundFontData sfd)
{
  sfd = SlotOrCurrent(sfd);
  RebuildRoot(sfd, sfd->InstNode, [&](TSf2Riff& doc, std::vector<std::unique_ptr<TTreeData>>& children) {
    for (const auto& inst : doc.AllInsts) {
      if (!inst)
        continue;
      auto node = MakeNode(nInstrument, -1, sfd->InstNode);
      node->Inst = inst.get();
      node->Uid = inst->Uid;
      // Each split's SLIndex is its position in the instrument, 0 to numSplits()-1.
      for (int s = 0; s < inst->numSplits(); ++s) {
        auto split = MakeNode(nSplit, s, node.get());
        split->Inst = inst.get();
        split->Uid = inst->Uid;
        node->Children.push_back(std::move(split));
      }
      children.push_back(std::move(node));
    }
    if (FPrefs.AlphaSort)
      SortNodes(children, false);
  });
}

void TEditorSession::BuildProgNode(PSoundFontData sfd)
{
  sfd = SlotOrCurrent(sfd);
  const bool bankTab = sfd->CurrTab < NumBankTabs;  // the preview slot lists no layers
  RebuildRoot(sfd, sfd->ProgNode, [&](TSf2Riff& doc, std::vector<std::unique_ptr<TTreeData>>& children) {
    for (const auto& preset : doc.AllPresets) {
      auto node = MakeNode(nPreset, -1, sfd->ProgNode);
      node->Prst = preset.get();
      node->Uid = preset->Uid;
      // In the preview slot bankTab is false, so this loop never runs and the presets get no
      // children.
      for (int l = 0; bankTab && l < preset->numLayers(); ++l) {
        auto layer = MakeNode(nLayer, l, node.get());
        layer->Prst = preset.get();
        layer->Uid = preset->Uid;
        // Layer 0 gets no instrument pointer; from layer 1 on, Inst is the instData of the
        // matching entry in Layers.
        layer->Inst = l > 0 ? preset->Layers[static_cast<size_t>(l)].instData : nullptr;
        node->Children.push_back(std::move(layer));
      }
      children.push_back(std::move(node));
    }
    // Presets are always sorted: by the whole label (bank, then number) or by name.
    SortNodes(children, FPrefs.AlphaSortPresets);
  });
}

}  // namespace zelto
