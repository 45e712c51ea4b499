// The File Info page's contents: the bank's INFO rows (five of them editable) and its statistics.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zelto {

class TSf2Riff;

// Rows of the INFO list, in order.
enum TInfoRow { irFolder, irFileName, irInternalName, irVersion, irDate, irDesigner, irCopyright, irComments, irTargetEngine, irCount };

// The caption of a row ("Folder", "File name", "Internal name" ...).
const char* InfoRowCaption(int row);
// Whether a row may be edited, and the INFO string an editable row shows (nullptr for the others).
bool InfoRowEditable(int row);
std::string* InfoRowString(TSf2Riff& doc, int row);
// The text every row shows for doc, in row order.
std::vector<std::string> InfoRowTexts(const TSf2Riff& doc);

// The statistics rows: caption and value text.
std::vector<std::pair<std::string, std::string>> FileStatistics(TSf2Riff& doc);

}  // namespace zelto
