#pragma once

#include <filesystem>

namespace eng {

// The folder of the game's authored content (maps, catalogue, layouts, sounds' settings),
// read-only and apart from the saved data. Chosen by, in order: SetContentFolder (the app's
// --content-dir), the VANDRELL_CONTENT_DIR environment variable, share/vandrell beside the
// program's bin/ folder (an installed game), and the nearest folder named "data" holding
// session.json found walking up from the running program's own folder, so a build inside the
// checkout finds it wherever the checkout has moved. Throws
// std::runtime_error, saying how to point at it, when none is found.
std::filesystem::path ContentFolder();

// An explicit folder wins over the rest; an empty path forgets the explicit choice.
void SetContentFolder(const std::filesystem::path& folder);

// True when the folder looks like the game's content (it holds session.json).
bool IsContentFolder(const std::filesystem::path& folder);

}  // namespace eng
