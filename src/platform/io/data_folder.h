#pragma once

#include <filesystem>

namespace eng {

// The folder where the game keeps its saved files (preference store, cached images, photos).
// Chosen by, in order: SetPersistentDataPath (the app's --data-dir), the VANDRELL_DATA_DIR
// environment variable, $XDG_DATA_HOME/vandrell, ~/.local/share/vandrell. It is created on first
// use; if it cannot be created the path is still returned and file writes into it fail.
std::filesystem::path PersistentDataPath();

// Throws DataError naming where the choice came from when the chosen folder is not a folder and
// cannot be made one: a session there would keep its progress nowhere.
void RequireUsableDataPath();

// An explicit folder wins over the environment; an empty path forgets the explicit choice.
void SetPersistentDataPath(const std::filesystem::path& path);

// True when the folder was chosen (SetPersistentDataPath or VANDRELL_DATA_DIR) rather than
// taken from the desktop's defaults.
bool PersistentDataPathChosen();

}  // namespace eng
