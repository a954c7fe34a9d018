#pragma once
// Builds the game's user interface from the layout files: every screen, the top bar, the popup,
// the wait overlay, the in-game message line and the other overlays, and hands their widgets to
// the UI managers.

#include <filesystem>

#include "platform/engine.h"

namespace vandrell {

// The screen layouts shipped with the game.
std::filesystem::path GameScreensFolder();

// Registers the game's layout components (button actions, screen records); idempotent.
void RegisterGameUiComponents();

// Loads every layout of the folder under a new UI root and wires it to the instances of
// ScreenManager, MessagePopupManager and MiscUIManager (which must exist) and to an in-game
// message manager and wait overlay manager, added to the root when they have no instance.
// Returns the root, or null when a layout is broken (logged).
GameObject* BuildGameScreens(Scene& scene, const std::filesystem::path& folder);

}  // namespace vandrell
