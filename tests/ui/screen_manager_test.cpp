#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace vandrell {
namespace {

using Call = test::BannerRecorder::Call;

class ScreenManagerTest : public test::UiManagersTest {};

TEST_F(ScreenManagerTest, ClosingOthersLeavesOneScreenAndSwitchesObjects) {
  GameObject& garage = AddScreen(Screen::BikeSelect);
  GameObject& maps = AddScreen(Screen::LevelSelect);
  screens->SetScreen(Screen::BikeSelect, true, true);
  screens->SetScreen(Screen::LevelSelect, true, true);
  EXPECT_EQ(screens->activeScreens, std::vector<Screen>{Screen::LevelSelect});
  EXPECT_FALSE(garage.activeSelf());
  EXPECT_TRUE(maps.activeSelf());
  EXPECT_TRUE(screens->IsScreenTopmostActive(Screen::LevelSelect));
  EXPECT_FALSE(screens->IsScreenActive(Screen::BikeSelect));
}

TEST_F(ScreenManagerTest, AScreenOpenedTwiceIsStackedTwiceAndOneHideRemovesTheLaterEntry) {
  AddScreen(Screen::BikeSelect);
  GameObject& rating = AddScreen(Screen::Rating);
  screens->SetScreen(Screen::Rating, true, true);
  screens->SetScreen(Screen::BikeSelect, false, true);
  screens->SetScreen(Screen::Rating, false, true);
  EXPECT_EQ(screens->activeScreens, (std::vector<Screen>{Screen::Rating, Screen::BikeSelect, Screen::Rating}));
  screens->HideScreen(Screen::Rating);
  EXPECT_EQ(screens->activeScreens, (std::vector<Screen>{Screen::Rating, Screen::BikeSelect}));
  EXPECT_EQ(screens->activeScreen(), Screen::BikeSelect);
  // The earlier entry's object was switched off by the hide: the stack, not the object, keeps it.
  EXPECT_FALSE(rating.activeSelf());
}

TEST_F(ScreenManagerTest, HidingTheScreenBelowReshowsTheOneUnderIt) {
  GameObject& garage = AddScreen(Screen::BikeSelect);
  AddScreen(Screen::Backscreen);
  screens->SetScreen(Screen::BikeSelect, true, true);
  screens->SetScreen(Screen::Backscreen, false, true);
  garage.SetActive(false);
  screens->HideScreen(Screen::Backscreen);
  EXPECT_TRUE(garage.activeSelf());
  EXPECT_EQ(screens->activeScreen(), Screen::BikeSelect);
  screens->HideScreen(Screen::Backscreen);  // not open: nothing
  EXPECT_EQ(screens->activeScreens, std::vector<Screen>{Screen::BikeSelect});
}

TEST_F(ScreenManagerTest, HidingTheLastScreenKeepsActiveScreenAndTheInGameAnswer) {
  AddScreen(Screen::Ingame);
  screens->SetScreen(Screen::Ingame, true, true);
  EXPECT_TRUE(screens->IsIngame());
  screens->HideScreen(Screen::Ingame);
  EXPECT_TRUE(screens->activeScreens.empty());
  EXPECT_EQ(screens->activeScreen(), Screen::Ingame);
  EXPECT_TRUE(screens->IsIngame());
  EXPECT_EQ(screens->GetActiveScreenAdState(), Banner::Unchanged);
}

TEST_F(ScreenManagerTest, BackDoesNothingOnInertScreens) {
  screens->Back();  // no screen yet
  EXPECT_EQ(screens->activeScreen(), Screen::Unknown);
  EXPECT_TRUE(screens->activeScreens.empty());
  for (Screen type : {Screen::Loading, Screen::OutOfFuel, Screen::AdPersonalisation, Screen::Rating}) {
    AddScreen(type);
    screens->SetScreen(type, true, true);
    screens->Back();
    EXPECT_EQ(screens->activeScreen(), type);
    EXPECT_EQ(screens->activeScreens, std::vector<Screen>{type});
  }
}

TEST_F(ScreenManagerTest, BackFromControlSelectionOpensThePause) {
  AddScreen(Screen::ControlSelect);
  AddScreen(Screen::Pause);
  screens->SetScreen(Screen::ControlSelect, true, true);
  screens->Back();
  EXPECT_EQ(screens->activeScreens, std::vector<Screen>{Screen::Pause});
}

TEST_F(ScreenManagerTest, BannerFollowsThePlacementButIsLeftAloneBehindTheBackscreen) {
  AddScreen(Screen::BikeSelect, Banner::Bottom);
  AddScreen(Screen::Backscreen, Banner::Top);
  AddScreen(Screen::Loading, Banner::None);
  AddScreen(Screen::Rating, Banner::Unchanged);
  screens->SetScreen(Screen::BikeSelect, true, true);
  ASSERT_EQ(ads->calls, std::vector<Call>{Call::Load});
  EXPECT_EQ(ads->loadedAt.back(), AdManager::AdPosition::Bottom);

  screens->SetScreen(Screen::Backscreen, false, true);
  EXPECT_EQ(ads->loadedAt.back(), AdManager::AdPosition::Top);
  ads->calls.clear();
  screens->SetScreen(Screen::BikeSelect, false, true);  // a Bottom screen while the back-screen is open
  EXPECT_TRUE(ads->calls.empty());

  screens->SetScreen(Screen::Rating, true, true);
  EXPECT_TRUE(ads->calls.empty()) << "Unchanged leaves the banner";
  screens->SetScreen(Screen::Loading, true, true);
  EXPECT_EQ(ads->calls, std::vector<Call>{Call::Hide});
  ads->calls.clear();
  screens->SetScreen(Screen::BikeSelect, true, false);  // banner not allowed
  EXPECT_EQ(ads->calls, std::vector<Call>{Call::Hide});
  EXPECT_EQ(screens->GetActiveScreenAdState(), Banner::Bottom);
}

TEST_F(ScreenManagerTest, TopBarAndItsBackButtonFollowTheScreen) {
  GameObject& bar = engine.scene().CreateObject("TopBar");
  GameObject& back = engine.scene().CreateObject("Back", &bar.transform());
  screens->menuTopBar = &bar;
  screens->menuTopBarBackButton = &back;
  AddScreen(Screen::Ingame, Banner::Unchanged, ScreenManager::MenuTopBarMode::ForceHide);
  AddScreen(Screen::BikeSelect, Banner::Unchanged, ScreenManager::MenuTopBarMode::ForceShow);
  AddScreen(Screen::Rating, Banner::Unchanged, ScreenManager::MenuTopBarMode::Unchanged);
  screens->screens.back().forceHideBackButton = true;

  screens->SetScreen(Screen::Ingame, true, true);
  EXPECT_FALSE(bar.activeSelf());
  screens->SetScreen(Screen::BikeSelect, true, true);
  EXPECT_TRUE(bar.activeSelf());
  EXPECT_TRUE(back.activeSelf());
  screens->SetScreen(Screen::Rating, false, true);
  EXPECT_TRUE(bar.activeSelf());
  EXPECT_FALSE(back.activeSelf());

  // With the bar hidden the back button is not touched.
  screens->SetMenuTopBarActive(false);
  screens->SetMenuTopBarBackButtonActive(true);
  EXPECT_FALSE(back.activeSelf());
}

TEST_F(ScreenManagerTest, LinkedObjectsAndEventsRunWithTheScreen) {
  GameObject& linked = engine.scene().CreateObject("Linked");
  AddScreen(Screen::Pause);
  std::vector<std::string> ran;
  ScreenData& pause = screens->screens.back();
  pause.linkedObjects.push_back(&linked);
  pause.linkedEvents = {[&] { ran.push_back("show1"); }, [&] { ran.push_back("show2"); }};
  pause.linkedHideEvents = {[&] { ran.push_back("hide"); }};
  AddScreen(Screen::Ingame);
  screens->SetScreen(Screen::Pause, true, true);
  EXPECT_TRUE(linked.activeSelf());
  screens->SetScreen(Screen::Ingame, true, true);
  EXPECT_FALSE(linked.activeSelf());
  EXPECT_EQ(ran, (std::vector<std::string>{"show1", "show2", "hide"}));
}

}  // namespace
}  // namespace vandrell
