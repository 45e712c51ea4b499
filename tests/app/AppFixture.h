// Shared pieces of the window's tests: the editor's fixtures, and reading the trees through the
// window's models.
#pragma once

#include "BankTreeModel.h"
#include "BankTreeView.h"
#include "EditorFixtures.h"
#include "Korvan.h"

#include <QTreeView>

namespace zelto::test {

// The label of the slot's focused node, as the tree view has it current.
inline std::string ViewFocused(TKorvanForm& window, int slot = 0)
{
  const TTreeData* node = TBankTreeModel::NodeOf(window.Tree(slot)->currentIndex());
  return node ? node->iName() : std::string("<none>");
}

}  // namespace zelto::test
