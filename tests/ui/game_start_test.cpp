#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "content/game_scene.h"
#include "ui/screen_manager.h"

namespace vandrell {
namespace {

TEST(GameStartTest, TheGameOpensOnTheConsentScreenOrTheGarage) {
  std::string pattern = (std::filesystem::temp_directory_path() / "vandrell-start-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  SetPersistentDataPath(pattern);
  {
    Engine engine;
    BuildGameScene(engine);
    engine.RunFrames(3, 1.0f / 60);
    ScreenManager* screens = ScreenManager::instance;
    ASSERT_NE(screens, nullptr);
    ASSERT_EQ(screens->activeScreens.size(), 1u);
    const auto open = screens->activeScreens.front();
    EXPECT_TRUE(open == ScreenManager::ScreenType::AdPersonalisation || open == ScreenManager::ScreenType::BikeSelect);
    ScreenData* screen = screens->GetScreenByType(open);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->screenObj->activeInHierarchy());
    engine.Shutdown();
  }
  SetPersistentDataPath({});
  std::filesystem::remove_all(pattern);
}

}  // namespace
}  // namespace vandrell
