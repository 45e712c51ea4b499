// The multi-edit dialog's model: one generator of the global split of many instruments, or of the
// global layer of many presets, set at once. Presets are read and converted by the preset rules
// (factors and offsets), as the layers grid shows them. [UI]
#pragma once

#include "EditDialogs.h"

namespace zelto {

class TEditorSession;

// The dialog's rows for the generator: every instrument (or preset) of the current bank in order,
// none selected, with the current instrument's (or preset's) value as the old value.
TMultiEditRequest MultiEditRequest(TEditorSession& session, bool presets, int gen);
// "Select all with old value": the rows that hold the old value, and the rows without a value when
// the old value is what no value means.
void SelectAllWithOldValue(TMultiEditRequest& request);
// "Apply": the new value into the global zone of every selected row, with one undo state; the rows'
// values are filled in again. False when nothing changed (a sample mode other than 0, 1 and 3 is
// not applied).
bool ApplyMultiEdit(TEditorSession& session, TMultiEditRequest& request);
// Builds the request and shows the dialog until it is closed.
void RunMultiEdit(TEditorSession& session, bool presets, int gen);

}  // namespace zelto
