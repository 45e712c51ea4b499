// The small pictures of the bank trees: one per node kind, used and unused items told apart.
#pragma once

#include <QIcon>

namespace zelto {

enum TNodeIcon {
  niFolderOpen,
  niFolderClosed,
  niSampleUsed,
  niSampleUnused,
  niInstrumentUsed,
  niInstrumentUnused,
  niPreset,
  niSplit,
  niLayer,
  niCount
};

// The icon, drawn once per process. [UI]
const QIcon& NodeIcon(TNodeIcon which);

}  // namespace zelto
