// Setting one global value in many instruments or presets.
#include "MultiEdit.h"

#include "EditOps.h"
#include "EditorSession.h"
#include "GenCatalogue.h"
#include "GenText.h"
#include "SessionUI.h"
#include "ZoneTexts.h"

namespace zelto {
namespace {

// What a global zone without the generator means: the catalogue default for instruments, no offset
// (0) for presets; ranges are full either way.
int16_t Unset(bool presets, int gen)
{
  // Key and velocity ranges count as full whether the zone is an instrument or a preset.
  if (gen == genKeyRange || gen == genVelRange)
    return static_cast<int16_t>(0x7F00);
  return presets ? int16_t{0} : GenTable[static_cast<size_t>(gen)].Default;
}

std::string Text(bool presets, int gen, int16_t amount)
{
  return presets ? PGenToStr(gen, amount) : GenToStr(gen, amount);
}

// The global zone's slot of a row's record.
const sfInstGenListX* GlobalSlot(const TSf2Riff& doc, bool presets, size_t index, int gen)
{
  if (presets) {
    const auto& p = doc.AllPresets[index];
    // This is the global layer's slot. It is nullptr for an empty slot or a preset with no layers.
    return p && p->numLayers() > 0 ? &p->Layers[0].pgens[static_cast<size_t>(gen)] : nullptr;
  }
  const auto& i = doc.AllInsts[index];
  return i && i->numSplits() > 0 ? &i->SplitIGENs[0].igens[static_cast<size_t>(gen)] : nullptr;
}

// The bank's records in order, as positions in their list (empty slots left out).
std::vector<size_t> Records(const TSf2Riff& doc, bool presets)
{
  // Row i of a request belongs to records[i]. FillValues and ApplyMultiEdit rebuild this list each
  // time to pair rows with records.
  std::vector<size_t> records;
  const size_t count = presets ? doc.AllPresets.size() : doc.AllInsts.size();
  for (size_t i = 0; i < count; ++i)
    if (presets ? doc.AllPresets[i] != nullptr : doc.AllInsts[i] != nullptr)
      records.push_back(i);
  return records;
}

void FillValues(const TSf2Riff& doc, TMultiEditRequest& r)
{
  const std::vector<size_t> records = Records(doc, r.Presets);
  // The bound on both sizes keeps row and record indexes inside their vectors.
  for (size_t row = 0; row < r.Rows.size() && row < records.size(); ++row) {
    TMultiEditRequest::TRow& each = r.Rows[row];
    const sfInstGenListX* slot = GlobalSlot(doc, r.Presets, records[row], r.Gen);
    each.Defined = slot && slot->defined;
    // Rows without a value still get the unset amount, so that SelectAllWithOldValue can compare
    // it, but their Value text stays empty.
    each.Amount = each.Defined ? slot->shAmount() : Unset(r.Presets, r.Gen);
    each.Value = each.Defined ? Text(r.Presets, r.Gen, each.Amount) : std::string();
  }
}

}  // namespace

TMultiEditRequest MultiEditRequest(TEditorSession& session, bool presets, int gen)
{
  TMultiEditRequest r;
  r.Presets = presets;
  r.Gen = gen;
  const TSf2Riff* doc = session.CurrentDoc();
  // A missing document or a generator outside the catalogue gives a request with no rows and no
  // Apply.
  if (!doc || gen < 0 || gen >= NumGenerators)
    return r;
  for (size_t index : Records(*doc, presets)) {
    TMultiEditRequest::TRow row;
    row.Name = presets ? doc->AllPresets[index]->PresetName.str() : doc->AllInsts[index]->IName.str();
    r.Rows.push_back(row);
  }
  FillValues(*doc, r);
  const sfInstGenListX* old = nullptr;
  if (presets) {
    RPresetData p = session.CurrentPresetData();
    // The current preset counts only when it belongs to the current document; otherwise the old
    // value is the unset one.
    old = p && p->Sf2 == doc && p->numLayers() > 0 ? &p->Layers[0].pgens[static_cast<size_t>(gen)] : nullptr;
  } else {
    RInstData i = session.CurrentInstrumentData();
    old = i && i->Sf2 == doc && i->numSplits() > 0 ? &i->SplitIGENs[0].igens[static_cast<size_t>(gen)] : nullptr;
  }
  const bool defined = old && old->defined;
  r.OldAmount = defined ? old->shAmount() : Unset(presets, gen);
  r.OldValue = defined ? Text(presets, gen, r.OldAmount) : std::string(zonetexts::MultiEditNone);
  // The lambda holds the session by reference, so the request must not be applied after the
  // session is gone.
  r.Apply = [&session](TMultiEditRequest& request) { return ApplyMultiEdit(session, request); };
  return r;
}

void SelectAllWithOldValue(TMultiEditRequest& request)
{
  // For example, with an instrument whose current global split lacks the generator, OldAmount is
  // the catalogue default. Every row without a value is then selected, along with each row that
  // holds that default.
  const bool oldIsUnset = request.OldAmount == Unset(request.Presets, request.Gen);
  for (TMultiEditRequest::TRow& row : request.Rows)
    if ((row.Defined && row.Amount == request.OldAmount) || (!row.Defined && oldIsUnset))
      row.Selected = true;
}

bool ApplyMultiEdit(TEditorSession& session, TMultiEditRequest& request)
{
  const TAmountEntry entry = MultiEditAmount(request.Gen, request.NewValue, request.Presets);
  TSf2Riff* doc = session.CurrentDoc();
  // An entry that is not a plain value leaves the bank untouched and returns false.
  if (entry.Status != asValue || !doc)
    return false;
  const std::vector<size_t> records = Records(*doc, request.Presets);
  const bool changed = session.EditValues(request.Presets ? UndoEditAllPresets : UndoEditAllInstr, [&](TSf2Riff& bank) {
    bool any = false;
    for (size_t row = 0; row < request.Rows.size() && row < records.size(); ++row) {
      const sfInstGenListX* slot = GlobalSlot(bank, request.Presets, records[row], request.Gen);
      // Rows that already hold the new amount are skipped, so they do not count toward the result.
      if (!request.Rows[row].Selected || !slot || (slot->defined && slot->genAmount == entry.Amount))
        continue;
      if (request.Presets)
        SetPGENValue(bank.AllPresets[records[row]].get(), 0, request.Gen, entry.Amount);
      else
        SetIGENValue(bank.AllInsts[records[row]].get(), 0, request.Gen, entry.Amount);
      any = true;
    }
    return any;
  });
  // The refill runs even when nothing changed, so the rows always show the bank as it is now.
  FillValues(*doc, request);
  return changed;
}

void RunMultiEdit(TEditorSession& session, bool presets, int gen)
{
  TSessionUI* ui = SessionUI();
  // Without a UI or a document, nothing is shown.
  if (!ui || !session.CurrentDoc())
    return;
  TMultiEditRequest request = MultiEditRequest(session, presets, gen);
  ui->MultiEditDialog(request);
}

}  // namespace zelto
