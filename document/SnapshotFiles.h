// Snapshot files: the whole state of a bank, beside the SoundFont file that holds its unchanged audio.
// Reading and writing are TSf2Riff::ReadSnapshot and TSf2Riff::WriteSnapshot.
#pragma once

#include <string>

namespace zelto {

// The SoundFont path stored at the start of a snapshot, made absolute with the snapshot's folder;
// empty when the file cannot be read. [ANY]
std::string GetSnapshotSF2Name(const std::string& snapshotFileName);

// The wave file that belongs to a snapshot: its name with the extension ".swav". [ANY]
std::string SnapshotWaveName(const std::string& snapshotFileName);

// Texts are stored as UTF-16 (the path) or bytes; these convert paths, keeping bytes that are not
// UTF-8 through a round trip. [ANY]
std::u16string PathToUtf16(const std::string& path);
std::string PathFromUtf16(const std::u16string& text);

}  // namespace zelto
