#include <gtest/gtest.h>

#include <map>

#include "ads/ad_manager.h"
#include "audio/sound_manager.h"
#include "camera/camera_manager.h"
#include "economy/cash_manager.h"
#include "economy/fuel_manager.h"
#include "economy/vehicle_manager.h"
#include "bike/bike_control.h"
#include "bike/vehicle_controller.h"
#include "input/input_manager.h"
#include "platform/services/analytics/analytics_database.h"
#include "services/cloud_services_manager.h"
#include "session/game_manager.h"
#include "session/save_data_manager.h"
#include "support/session_fixture.h"
#include "support/stand_ins.h"
#include "traffic/traffic_lane_manager.h"
#include "ui/message_popup_manager.h"
#include "ui/screen_manager.h"

namespace vandrell {
namespace {

using Screen = ScreenManager::ScreenType;
using test::InputStandIn;
using test::PopupRecorder;
using test::VehicleStandIn;

struct ScreenStandIn : ScreenManager {
  std::vector<Screen> shown;
  std::vector<Screen> hidden;
  void SetScreen(Screen type, bool, bool) override { shown.push_back(type); }
  void HideScreen(Screen type) override { hidden.push_back(type); }
  bool IsIngame() override { return !shown.empty() && shown.back() == Screen::Ingame; }
};

struct CameraStandIn : CameraManager {
  std::vector<CameraMode> modes;
  Vector3 moved;
  void SetCameraMode(CameraMode mode, bool) override { modes.push_back(mode); }
  void SeamlessTeleport(Vector3 offset) override { moved = moved + offset; }
};

struct AdStandIn : AdManager {
  int bannerHides = 0;
  int interstitialLoads = 0;
  void HideBannerAd(bool) override { ++bannerHides; }
  void LoadInterstitialAd(bool, bool) override { ++interstitialLoads; }
};

struct SoundStandIn : SoundManager {
  int mutes = 0, unmutes = 0;
  void TempMuteSound() override { ++mutes; }
  void TempUnmuteSound() override { ++unmutes; }
};

struct FuelStandIn : FuelManager {
  int topUps = 0;
  void SetMinFuel() override { ++topUps; }
};

struct CashStandIn : CashManager {
  void AddCash(int amount, bool) override { SaveDataManager::Instance->PlayerAnalytics.PlayerCash += amount; }
};

// Places a car on every attempt until the lanes are full.
struct TrafficStandIn : TrafficLaneManager {
  int capacity = 1000;
  int attempts = 0;
  void SpawnRandomTrafficVehicle(int, int) override {
    ++attempts;
    if (TotalAIVehicles < capacity) ++TotalAIVehicles;
  }
};

class GameManagerTest : public test::SessionTest {
 protected:
  // The stand-in managers, the records, and a game manager with four maps.
  GameManager& Build(bool consentGiven = true) {
    GameObject& managers = Create("Managers");
    screens = &managers.AddComponent<ScreenStandIn>();
    camera = &managers.AddComponent<CameraStandIn>();
    ads = &managers.AddComponent<AdStandIn>();
    ads->isGrantedPersonalisation = consentGiven;
    sound = &managers.AddComponent<SoundStandIn>();
    input = &managers.AddComponent<InputStandIn>();
    managers.AddComponent<CashStandIn>();
    fuel = &managers.AddComponent<FuelStandIn>();
    vehicles = &managers.AddComponent<VehicleStandIn>();
    popups = &managers.AddComponent<PopupRecorder>();
    traffic = &managers.AddComponent<TrafficStandIn>();
    save = &managers.AddComponent<SaveDataManager>();
    GameObject& game = Create("Game");
    GameManager& gm = game.AddComponent<GameManager>();
    for (int map = 0; map < 4; ++map) {
      gm.MapObjects.push_back(&Create("Map" + std::to_string(map)));
      gm.SpawnPositions.push_back(&Create("Spawn" + std::to_string(map)).transform());
    }
    return gm;
  }

  void StartFrame() { engine().RunFrames(1, 0.02f); }

  ScreenStandIn* screens = nullptr;
  CameraStandIn* camera = nullptr;
  AdStandIn* ads = nullptr;
  SoundStandIn* sound = nullptr;
  InputStandIn* input = nullptr;
  PopupRecorder* popups = nullptr;
  TrafficStandIn* traffic = nullptr;
  FuelStandIn* fuel = nullptr;
  VehicleStandIn* vehicles = nullptr;
  SaveDataManager* save = nullptr;
};

TEST_F(GameManagerTest, StartShowsTheGarageOrFirstTheConsentScreen) {
  GameManager& gm = Build(true);
  StartFrame();
  EXPECT_EQ(screens->shown, std::vector<Screen>{Screen::BikeSelect});
  EXPECT_EQ(camera->modes, std::vector<CameraManager::CameraMode>{CameraManager::CameraMode::Garage});
  EXPECT_EQ(gm.ActiveMapID(), 3);
  EXPECT_TRUE(gm.MapObjects[3]->activeSelf());
  EXPECT_FALSE(gm.MapObjects[0]->activeSelf());
  EXPECT_EQ(ads->bannerHides, 0);
  // The first launch time is taken from the trusted clock once it exists; none here.
  EXPECT_EQ(save->PlayerAnalytics.firstAppLaunchTimestamp, -1);

  Restart();
  Build(false);
  StartFrame();
  EXPECT_EQ(screens->shown, std::vector<Screen>{Screen::AdPersonalisation});
  EXPECT_EQ(camera->modes, std::vector<CameraManager::CameraMode>{CameraManager::CameraMode::Menu});
  EXPECT_EQ(ads->bannerHides, 1);
  GameManager::Instance->ContinuePastAdPersonalisation();
  EXPECT_EQ(screens->shown.back(), Screen::BikeSelect);
}

TEST_F(GameManagerTest, SavedHandednessAndControlMethodAreAppliedAtStart) {
  GameManager& gm = Build();
  save->PlayerSettings.IsRightHanded = false;
  save->PlayerSettings.ControlMethod = GameManager::ControlMethods::Tilt;
  GameObject& right = Create("Right");
  GameObject& left = Create("Left");
  GameObject& steering = Create("Steering");
  left.SetActive(false);
  gm.RightHandedObjects = {&right};
  gm.LeftHandedObjects = {&left};
  gm.turnControls = {&steering};
  GameObject& labelObject = Create("Label");
  gm.HandedModeLabel = &labelObject.AddComponent<UiLabel>();
  StartFrame();
  EXPECT_FALSE(right.activeSelf());
  EXPECT_TRUE(left.activeSelf());
  EXPECT_FALSE(steering.activeSelf());
  EXPECT_EQ(gm.HandedModeLabel->text(), "Switch to right handed mode");
  EXPECT_EQ(gm.SelectedControlMethod, GameManager::ControlMethods::Tilt);
  // Both were written back at start.
  Restart();
  EXPECT_FALSE(Create("Save").AddComponent<SaveDataManager>().PlayerSettings.IsRightHanded);
}

TEST_F(GameManagerTest, LevelEntryPreSpawnsTrafficPerMapWithABound) {
  struct Case {
    int map;
    int capacity;
    int expectedCars;
  };
  for (Case c : {Case{0, 1000, 100}, Case{1, 1000, 300}, Case{2, 1000, 0}, Case{0, 40, 40}}) {
    SCOPED_TRACE(c.map);
    Restart();
    infos_.clear();
    errors_.clear();
    GameManager& gm = Build();
    traffic->capacity = c.capacity;
    StartFrame();
    gm.SetMap(c.map);
    gm.EnterGame();
    engine().RunFrames(100, 0.02f);
    EXPECT_EQ(traffic->TotalAIVehicles, c.expectedCars);
    EXPECT_EQ(screens->shown.back(), Screen::Ingame);
    if (c.capacity < 100) {
      EXPECT_EQ(traffic->attempts, 100 * gm.PreSpawnAttemptsPerCar);
      EXPECT_TRUE(Logged(errors_, "Traffic pre-spawn placed 40 cars on map 0"));
    }
  }
}

TEST_F(GameManagerTest, PauseKeepsTheFirstTimeScaleAndTheBackscreenRestoresPause) {
  GameManager& gm = Build();
  StartFrame();
  Time::SetTimeScale(0.5f);
  gm.SetPausedState(true);
  gm.SetPausedState(true);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_FLOAT_EQ(gm.TimescaleBeforePause, 0.5f);
  EXPECT_EQ(sound->mutes, 1);
  gm.SetBackscreenState(true);
  EXPECT_TRUE(gm.WasPausedBeforeBackscreen());
  EXPECT_EQ(screens->shown.back(), Screen::Backscreen);
  gm.SetBackscreenState(false);
  EXPECT_TRUE(gm.IsPaused());
  EXPECT_EQ(screens->hidden, std::vector<Screen>{Screen::Backscreen});
  gm.TogglePausedState();
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
  EXPECT_FALSE(gm.IsMuted());
  EXPECT_EQ(sound->unmutes, 1);
}

TEST_F(GameManagerTest, TouchModeSwitchesOnlyOnce) {
  GameManager& gm = Build();
  std::vector<GameObject*> toggles;
  for (int i = 0; i < 3; ++i) {
    toggles.push_back(&Create("Toggle" + std::to_string(i)));
    gm.ControllerInputToggleObjects.push_back(toggles.back());
  }
  gm.TouchModeFirstObjRef = true;
  StartFrame();
  gm.SetControllerUIMode();
  for (auto* t : toggles) EXPECT_FALSE(t->activeSelf());
  gm.SetTouchUIMode();
  for (auto* t : toggles) EXPECT_TRUE(t->activeSelf());
  toggles[0]->SetActive(false);
  gm.SetTouchUIMode();
  EXPECT_FALSE(toggles[0]->activeSelf());
}

TEST_F(GameManagerTest, SecondCityCostsExactly500000) {
  struct Case {
    int cash;
    bool owned;
    int cashAfter;
  };
  for (Case c : {Case{500000, true, 0}, Case{499999, false, 499999}}) {
    PlayerPrefs::DeleteAll();
    Restart();
    GameManager& gm = Build();
    StartFrame();
    save->PlayerAnalytics.PlayerCash = c.cash;
    gm.PurchaseMap2();
    EXPECT_EQ(save->PlayerAnalytics.isMap2Owned, c.owned);
    EXPECT_EQ(save->PlayerAnalytics.PlayerCash, c.cashAfter);
    if (!c.owned) {
      EXPECT_EQ(popups->bodies, std::vector<std::string>{"NEED AN EXTRA 1 CASH TO UNLOCK VIRUVERIVEV!"});
    }
  }
}

TEST_F(GameManagerTest, FocusChangeZeroesTheFiveTouchAxes) {
  Build();
  StartFrame();
  for (const char* axis : {"Vertical_TouchInput", "Vertical_BoostInput", "Lean_TouchInput", "Horizontal_TouchInput", "Acceleration"})
    input->axes[axis] = 1;
  engine().SetApplicationFocus(false);
  engine().RunFrames(1, 0.02f);
  ASSERT_EQ(input->axes.size(), 5u);
  for (const auto& [name, value] : input->axes) EXPECT_EQ(value, 0) << name;
}

TEST_F(GameManagerTest, QuitLogsTheFourSessionStatsInOrder) {
  GameObject& cloud = Create("Cloud");
  cloud.AddComponent<CloudServicesManager>();
  GameManager& gm = Build();
  gm.AnalyticsTotalRefuels = 2;
  gm.AnalyticsTotalInterstitialImpressions = 3;
  gm.AnalyticsTotalBannerImpressions = 4;
  ASSERT_TRUE(RunUntilCloudReady(CloudServicesManager::IsInitialised));
  engine().Shutdown();
  SetAnalyticsService(nullptr);
  AnalyticsRecords records = ReadAnalyticsDatabase(folder_ / "analytics.sqlite");
  std::vector<std::string> values;
  for (const auto& e : records.events) {
    if (e.name != "session_exit_stats") continue;
    ASSERT_EQ(e.parameters.size(), 1u);
    EXPECT_EQ(e.parameters[0].name, "2_refuels");
    values.push_back(std::get<std::string>(e.parameters[0].value));
  }
  EXPECT_EQ(values, (std::vector<std::string>{"3_interstitial_impressions", "4_banner_impressions",
                                              "0_miles_driven__session_", "0_miles_driven__total_"}));
}

TEST_F(GameManagerTest, InterstitialWaitIsBoundedAndOnlyALoadedOneTopsUpFuel) {
  struct Case {
    const char* name;
    bool wanted, tvBuild, ready, loadingForever;
    int loads, topUps;
    int minFrames;  // the level is not entered before this many frames
  };
  for (Case c : {Case{"not wanted", false, false, false, false, 0, 0, 50},
                 Case{"television", true, true, false, false, 0, 0, 50},
                 Case{"ready", true, false, true, false, 1, 1, 50},
                 Case{"never loads", true, false, false, true, 1, 0, 170}}) {
    SCOPED_TRACE(c.name);
    Restart();
    GameManager& gm = Build();
    StartFrame();
    gm.InterstitialWanted = c.wanted;
    gm.IsAndroidTVBuild = c.tvBuild;
    ads->intIsReady[0] = c.ready;
    ads->intIsLoading[0] = c.loadingForever;
    ads->intWantedVisible[0] = c.loadingForever;
    gm.SetMap(0);
    gm.EnterGame();
    engine().RunFrames(c.minFrames - 5, 0.02f);
    EXPECT_NE(screens->shown.back(), Screen::Ingame);
    engine().RunFrames(60, 0.02f);
    EXPECT_EQ(screens->shown.back(), Screen::Ingame);
    EXPECT_EQ(ads->interstitialLoads, c.loads);
    EXPECT_EQ(fuel->topUps, c.topUps);
    EXPECT_EQ(vehicles->calls, (std::vector<std::string>{"garage", "load"}));
    EXPECT_FALSE(gm.IsPaused());
    // In-game time counts scaled time only.
    float inGame = gm.TimeSinceLevelEnter();
    EXPECT_GT(inGame, 0.0f);
    gm.SetPausedState(true);
    engine().RunFrames(5, 0.02f);
    EXPECT_EQ(gm.TimeSinceLevelEnter(), inGame);
  }
}

TEST_F(GameManagerTest, GarageTransitionsLeaveTheLevelFirst) {
  using Mode = CameraManager::CameraMode;
  struct Case {
    void (GameManager::*go)();
    Mode mode;
    Screen screen;
    const char* entry;
  };
  for (Case c : {Case{&GameManager::GoGarage, Mode::Garage, Screen::BikeSelect, "garage"},
                 Case{&GameManager::GoRiderSelect, Mode::RiderSelect, Screen::RiderSelect, "rider"},
                 Case{&GameManager::GoWorkshop, Mode::Garage, Screen::BikeCustomise, "workshop"}}) {
    Restart();
    GameManager& gm = Build();
    StartFrame();
    gm.SetMap(0);
    GameObject& bike = Create("Bike");
    vehicles->active.BikeControl = &bike.AddComponent<BikeControl>();
    vehicles->hasActive = true;
    screens->shown.push_back(Screen::Ingame);
    (gm.*c.go)();
    EXPECT_EQ(gm.ActiveMapID(), 3);
    EXPECT_EQ(camera->modes.back(), c.mode);
    EXPECT_EQ(screens->shown.back(), c.screen);
    EXPECT_EQ(vehicles->calls.back(), c.entry);
    engine().RunFrames(1, 0.02f);
    EXPECT_FALSE(vehicles->active.BikeControl) << "the ridden bike is destroyed";
  }
}

TEST_F(GameManagerTest, CrossingTheMapEdgeKeepsTheMotionAndMovesTheCamera) {
  PhysicsWorld::Install(engine());
  GameManager& gm = Build();
  GameObject& ground = Create("FarGround");
  ground.transform().SetPosition({1000, -1, 0});
  ground.AddComponent<BoxCollider>().SetSize({50, 2, 50});
  GameObject& car = Create("KitVehicle");
  car.transform().SetPosition({0, 5, 0});
  car.AddComponent<BoxCollider>();
  auto& body = car.AddComponent<Rigidbody>();
  body.SetUseGravity(false);
  vehicles->active.BikeHandler = &car.AddComponent<VehicleController>();
  vehicles->active.SelfRigidbody = &body;
  vehicles->hasActive = true;
  StartFrame();
  body.SetVelocity({3, 0, 4});
  body.SetAngularVelocity({0, 1, 0});
  gm.SeamlessTeleport({1000, 0, 0});
  // The body's pose is its object's; the physics world picks it up at the next step.
  EXPECT_NEAR(car.transform().position().x, 1000, 1e-3);
  EXPECT_NEAR(car.transform().position().y, 0, 1e-3);  // landed on the far ground's top
  EXPECT_NEAR(camera->moved.x, 1000, 1e-3);
  EXPECT_NEAR(camera->moved.y, -5, 1e-3);
  EXPECT_NEAR(body.velocity().z, 4, 1e-4);
  EXPECT_NEAR(body.angularVelocity().y, 1, 1e-4);
  EXPECT_FALSE(body.isKinematic());
}

TEST_F(GameManagerTest, BackKeyGoesBackAndTheFlashResetsToBlack) {
  struct BackInput : InputStandIn {
    bool GetBackscreenKey() override { return true; }
  };
  struct BackScreens : ScreenStandIn {
    int backs = 0;
    void Back() override { ++backs; }
  };
  GameManager& gm = Build();
  GameObject& extra = Create("Extra");
  auto& back = extra.AddComponent<BackScreens>();
  extra.AddComponent<BackInput>();
  ScreenManager::instance = &back;
  InputManager::Instance = extra.GetComponent<BackInput>();
  GameObject& button = Create("GarageButton");
  auto& flash = button.AddComponent<TweenAlpha>();
  auto& sprite = button.AddComponent<UiWidget>();
  gm.BikeSelectFlash = &flash;
  engine().RunFrames(2, 0.02f);
  EXPECT_EQ(back.backs, 2);
  gm.SetIngameBikeSelectFlashState(true);
  EXPECT_TRUE(flash.enabled());
  gm.SetIngameBikeSelectFlashState(false);
  EXPECT_FALSE(flash.enabled());
  EXPECT_EQ(sprite.color(), Color::black);
}

TEST_F(GameManagerTest, ControlSelectionIsOfferedJustBeforeTheRide) {
  struct ControllerInput : InputStandIn {
    bool IsControllerActive() const override { return true; }
  };
  struct Case {
    bool always, firstLaunch, hasSelected, controller, asked;
  };
  for (Case c : {Case{true, false, false, false, true}, Case{true, false, false, true, false},
                 Case{false, true, false, true, true}, Case{false, true, true, false, false},
                 Case{false, false, false, false, false}}) {
    Restart();
    GameManager& gm = Build();
    if (c.controller) InputManager::Instance = &Create("Pad").AddComponent<ControllerInput>();
    gm.AlwaysAskControlSelection = c.always;
    gm.AskControlSelectionFirstLaunch = c.firstLaunch;
    save->PlayerAnalytics.HasSelectedControls = c.hasSelected;
    StartFrame();
    gm.EnterGame();
    engine().RunFrames(80, 0.02f);
    ASSERT_GE(screens->shown.size(), 2u);
    EXPECT_EQ(screens->shown.back(), Screen::Ingame);
    EXPECT_EQ(screens->shown[screens->shown.size() - 2] == Screen::ControlSelect, c.asked)
        << c.always << c.firstLaunch << c.hasSelected << c.controller;
  }
}

TEST_F(GameManagerTest, SetMapMovesTheRiddenBikeToTheSpawnPoint) {
  GameManager& gm = Build();
  gm.SpawnPositions[1]->SetPosition({10, 2, -30});
  gm.SpawnPositions[1]->SetRotation(Quaternion::Euler(0, 90, 0));
  GameObject& bike = Create("BikeContainer");
  vehicles->active.Container = &bike;
  vehicles->hasActive = true;
  StartFrame();
  gm.SetMap(1);
  EXPECT_EQ(gm.ActiveMapID(), 1);
  EXPECT_EQ(bike.transform().position(), Vector3(10, 2, -30));
  EXPECT_NEAR(bike.transform().eulerAngles().y, 90, 1e-3);
  EXPECT_EQ(gm.SpawnPosition(), Vector3(10, 2, -30));
}

}  // namespace
}  // namespace vandrell
