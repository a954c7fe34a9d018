#pragma once

#include <filesystem>

namespace vandrell {

// The game's named layers live in data/layers.json; this names them in the engine at start-up,
// before any scene object asks for a layer by name. Throws on a malformed table.
void ApplyLayerTable(const std::filesystem::path& file);
void ApplyLayerTable();  // the table of the game's data folder

}  // namespace vandrell
