#pragma once
// The whole game drawn by the real renderer without a display, consent given, and a fresh ride
// on a map: where the rendered ride tests start.

#include <filesystem>

#include "support/front_end.h"
#include "ads/ad_manager.h"
#include "content/game_scene.h"
#include "session/game_manager.h"

namespace vandrell::test {

// The game scene over the shipped data, its preferences in the given file, in the garage;
// false when the back ends do not start.
inline bool StartOffscreenGame(Engine& engine, const std::filesystem::path& prefs) {
  PlayerPrefs::Open(prefs);
  if (!InstallOffscreenGame(engine)) return false;
  BuildGameScene(engine);
  AdManager::instance->isGrantedPersonalisation = true;
  engine.RunFrames(30, 1.0f / 60);
  return true;
}

// Enters the map from where the game is and lets the level entry finish.
inline void EnterMap(Engine& engine, int map = 0) {
  GameManager::Instance->SetMap(map);
  GameManager::Instance->EnterGame();
  engine.RunFrames(240, 1.0f / 60);
}

}  // namespace vandrell::test
