#pragma once

#include <filesystem>

namespace eng {

// The folders beside the saved data (data_folder.h), each the game's own and created on use:
//   cache:    what can be fetched again (house-advert posters): $XDG_CACHE_HOME/vandrell,
//             ~/.cache/vandrell
//   state:    the log files: $XDG_STATE_HOME/vandrell, ~/.local/state/vandrell
//   pictures: photos and screen captures: <the desktop's pictures folder>/Vandrell (XDG user
//             dirs), or a pictures folder in the data folder when the desktop names none.
// When the data folder is chosen explicitly (--data-dir, VANDRELL_DATA_DIR) all three are
// sub-folders of it (cache/, logs/, pictures/), so a test or a recorded session keeps every
// file it makes in one place and nothing in the player's home.
std::filesystem::path CacheFolder();
std::filesystem::path StateFolder();
std::filesystem::path PicturesFolder();

// The desktop's pictures folder from $XDG_CONFIG_HOME/user-dirs.dirs (~/.config/...), or empty
// when it names none, names the home folder itself (a disabled entry) or cannot be read.
std::filesystem::path DesktopPicturesFolder();

}  // namespace eng
