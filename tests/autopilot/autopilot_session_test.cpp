// The autopilot plays the second city for two minutes of game time on the real physics, traffic
// and economy, and the session it records holds up.
#include <gtest/gtest.h>

#include <string>

#include "autopilot/autopilot.h"
#include "bike/bike_animation.h"
#include "bike/bike_control.h"
#include "content/game_scene.h"
#include "economy/vehicle_manager.h"
#include "platform/desktop/front_end.h"
#include "support/front_end.h"
#include "support/session_fixture.h"

namespace vandrell {
namespace {

class AutopilotSessionTest : public test::SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    // The game's own clock and a seeded generator, as the program's autopilot runs.
    Lockstep::Enable(1'767'225'600);
    Random::InitState(3);
    engine_.reset();
    engine_ = std::make_unique<Engine>();
    ASSERT_TRUE(InstallDesktopBackends(engine(), eng::test::TestFrontEnd(FrontEndMode::Headless)));
    BuildGameScene(engine());
  }
  void TearDown() override {
    SessionTest::TearDown();
    Lockstep::Disable();
  }

  // Plays until the autopilot is done, at 1/60 s a frame, with a cap well past its minutes. A
  // rider that has not come off by throwAt seconds is thrown by the game's own crash sequence, so
  // the way back is tried whatever the ride was like.
  Autopilot& Play(AutopilotSettings settings, float throwAt) {
    Autopilot& pilot = Create("Autopilot").AddComponent<Autopilot>();
    pilot.settings = settings;
    const int cap = int(settings.minutes * 3600 * 2) + 20000;
    for (int frame = 0; frame < cap && !pilot.done(); ++frame) {
      engine().StepFrame(1.0f / 60);
      if (pilot.playedSeconds() < throwAt || pilot.recorder.counts.crashes > 0 || thrown_) continue;
      BikeControl* bike =
          VehicleManager::Instance ? VehicleManager::Instance->activeBikeControl.get() : nullptr;
      if (!bike || !bike->bikeAnimation || bike->Crashed || bike->Speed < 5) continue;
      bike->bikeAnimation->DoCrash();
      thrown_ = true;
    }
    return pilot;
  }
  bool thrown_ = false;

  static int Events(const Autopilot& pilot, std::string_view kind) {
    return pilot.recorder.eventCount(kind);
  }
};

// Reckless, so that it rides into something (and if it has not by half a minute, it is thrown):
// the point is that the way back works.
TEST_F(AutopilotSessionTest, TwoMinutesInTheSecondCityCollectCrashRecoverAndAddUp) {
  Autopilot& pilot = Play({3, 1, "reckless", 2, false}, 30);
  ASSERT_TRUE(pilot.done());
  EXPECT_FALSE(pilot.endedOnError()) << pilot.recorder.ended;
  EXPECT_NEAR(pilot.playedSeconds(), 120, 0.5f);
  const SessionRecorder::Counts& counts = pilot.recorder.counts;

  EXPECT_GE(counts.donuts + counts.badges + counts.stuntJumps, 1) << "nothing collected";
  EXPECT_EQ(Events(pilot, "pickup"), counts.donuts + counts.badges + counts.stuntJumps);
  // Refuelled, or never ran dry.
  EXPECT_EQ(Events(pilot, "outOfFuel"), counts.fuelStops);
  EXPECT_GE(counts.crashes, 1) << "never crashed, so the recovery went untried";
  EXPECT_GE(Events(pilot, "recovered"), 1);
  EXPECT_EQ(counts.recoveries, Events(pilot, "recovered"));
  EXPECT_EQ(Events(pilot, "cashUnexplained"), 0);
  EXPECT_EQ(Events(pilot, "cashMismatch"), 0);

  const long long saved = Autopilot::SavedCash();
  EXPECT_EQ(counts.cashStart + counts.earned - counts.spent, saved);

  // The session file reads back as JSON with the tally agreeing.
  const std::filesystem::path file = folder_ / "session-m1-reckless-s3.json";
  ASSERT_TRUE(pilot.WriteSession(file));
  const DataValue session = DataValue::ReadFile(file);
  EXPECT_EQ(session["format"].AsString(), "vandrell-autopilot-session");
  EXPECT_EQ(session["map"].AsInt(), 1);
  EXPECT_EQ(session["skill"].AsString(), "reckless");
  EXPECT_EQ(session["ended"].AsString(), "time");
  EXPECT_GE(session["samples"].size(), 12u);
  EXPECT_TRUE(session["totals"]["agree"].AsBool());
  EXPECT_EQ(session["totals"]["savedCash"].AsInt64(), saved);
  EXPECT_GT(session["collectables"].size(), 0u);
  EXPECT_GT(session["samples"][size_t(0)]["rssKiB"].AsInt64(), 0);
  // The first crash is followed by the rider back on the bike, and the ride goes on after.
  const DataValue& events = session["events"];
  double crashAt = -1, backAt = -1;
  for (size_t i = 0; i < events.size(); ++i) {
    const std::string& kind = events[i]["kind"].AsString();
    const double t = events[i]["t"].AsNumber();
    if (kind == "crash" && crashAt < 0) crashAt = t;
    if (kind == "recovered" && crashAt >= 0 && backAt < 0 &&
        events[i]["how"].AsString() == "respawn")
      backAt = t;
  }
  ASSERT_GE(crashAt, 0);
  EXPECT_GT(backAt, crashAt);
  EXPECT_LT(backAt - crashAt, 10) << "the game respawns the rider within seconds";
  EXPECT_LT(pilot.recorder.counts.crashes, 12) << "a crash every ten seconds is no ride";
}

}  // namespace
}  // namespace vandrell
