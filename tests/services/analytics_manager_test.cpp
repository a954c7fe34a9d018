#include <gtest/gtest.h>

#include "services/analytics_manager.h"
#include "services/cloud_services_manager.h"
#include "platform/services/analytics/analytics_database.h"
#include "support/session_fixture.h"

namespace vandrell {
namespace {

class AnalyticsTest : public test::SessionTest {
 protected:
  CloudServicesManager& StartCloud(bool debugMode = false) {
    GameObject& cloud = Create("Cloud");
    cloud.SetActive(false);
    auto& manager = cloud.AddComponent<CloudServicesManager>();
    manager.debugMode = debugMode;
    cloud.SetActive(true);
    return manager;
  }

  AnalyticsRecords Records() {
    SetAnalyticsService(nullptr);  // closes the database
    return ReadAnalyticsDatabase(folder_ / "analytics.sqlite");
  }
};

TEST(AnalyticsFormattingTest, NamesAreCleanedAndCut) {
  using F = AnalyticsManager::FormatType;
  struct Case {
    std::string in;
    F type;
    std::string out;
  };
  for (const Case& c : {Case{"Bike Select (Main)", F::EventName, "bike_select__main_"},
                        Case{"Session.Exit Stats", F::EventName, "session_exit_stats"},
                        Case{"ÉTÉ Spécial", F::EventName, "été_spécial"},
                        Case{"ÜBER ÄÖ ÅØÆ Ÿ ŁŃŚŻ İ ẞ", F::EventName, "über_äö_åøæ_ÿ_łńśż_i_ß"},
                        Case{"ΣΟΦΊΑ МОСКВА ǄUŁA ×÷ 東京", F::EventName, "σοφία_москва_ǆuła_×÷_東京"},
                        Case{std::string(45, 'A'), F::EventName, std::string(40, 'a')},
                        Case{std::string(30, 'p'), F::UserPropertyName, std::string(24, 'p')},
                        Case{std::string(120, 'v'), F::EventParameterValue, std::string(100, 'v')},
                        Case{std::string(40, 'u'), F::UserPropertyValue, std::string(36, 'u')},
                        Case{"", F::EventName, ""}}) {
    EXPECT_EQ(AnalyticsManager::FixFormatting(c.in, c.type), c.out) << c.in;
  }
}

TEST_F(AnalyticsTest, CallsBeforeStartUpAreReplayedInOrderOneFrameAfterAvailability) {
  StartCloud();
  AnalyticsManager::LogEvent("First", "n", 1);
  AnalyticsManager::LogScreen("Bike Select (Main)");
  AnalyticsManager::LogEvent("Empty Label", "", "x");
  AnalyticsManager::SetUserProperty("personalised", "yes");
  AnalyticsManager::LogError("broken thing");
  AnalyticsManager::LogException(std::runtime_error("thrown thing"));
  AnalyticsManager::LogEvent("Obsolete", "two strings");
  AnalyticsManager::LogEvent("Third", "f", 2.5f);
  int initialisedAtFrame = -1;
  auto token = CloudServicesManager::OnCloudInitialised.Subscribe([&] { initialisedAtFrame = Time::frameCount(); });
  bool ready = RunUntilCloudReady(CloudServicesManager::IsInitialised);
  CloudServicesManager::OnCloudInitialised.Unsubscribe(token);
  ASSERT_TRUE(ready);
  EXPECT_GE(initialisedAtFrame, 0);
  AnalyticsManager::LogEvent("After", "s", "straight");

  AnalyticsRecords records = Records();
  EXPECT_EQ(records.EventNames(),
            (std::vector<std::string>{"app_open", "first", "screen_view", "third", "after"}));
  const auto& version = records.events[0].parameters.at(0);
  EXPECT_EQ(version.name, "app_version");
  EXPECT_EQ(std::get<std::string>(version.value), VersionText()) << "the build, uncleaned";
  const auto& screen = records.events[2].parameters.at(0);
  EXPECT_EQ(screen.name, "screen_name");
  EXPECT_EQ(std::get<std::string>(screen.value), "bike_select__main_");
  EXPECT_EQ(std::get<int64_t>(records.events[1].parameters.at(0).value), 1);
  EXPECT_DOUBLE_EQ(std::get<double>(records.events[3].parameters.at(0).value), 2.5);
  ASSERT_EQ(records.errors.size(), 2u);
  EXPECT_EQ(records.errors[0].message, "broken thing");
  EXPECT_EQ(records.errors[1].kind, "exception");
  EXPECT_EQ(records.errors[1].type, "std::runtime_error");
  EXPECT_EQ(records.errors[1].message, "thrown thing");
  EXPECT_TRUE(Logged(errors_, "Event logging needs a category"));
  EXPECT_EQ(records.userProperties.size(), 1u);
  EXPECT_EQ(records.crashKeys.size(), 1u);
  EXPECT_EQ(records.userIds.size(), 2u);
  EXPECT_EQ(records.userIds[0].value, CloudServicesManager::persistantUserId);
}

TEST_F(AnalyticsTest, ReplayWaitsOneFrameAfterAvailability) {
  StartCloud();
  AnalyticsManager::LogEvent("Queued");
  engine().RunFrames(1, 0.02f);  // start: the availability check begins
  ASSERT_TRUE(eng::test::WaitFor([] { return MainThreadDispatcher::PendingCount() > 0; }));
  engine().RunFrames(1, 0.02f);  // availability raised from the dispatcher
  EXPECT_EQ(Records().events.size(), 1u);  // only the app-open event so far
  UseAnalytics({});
  engine().RunFrames(1, 0.02f);
  EXPECT_EQ(Records().EventNames(), (std::vector<std::string>{"app_open", "queued"}));
}

TEST_F(AnalyticsTest, ReservedNamesAreRefusedOnlyInDebugMode) {
  for (bool debug : {true, false}) {
    SCOPED_TRACE(debug);
    Restart();
    UseAnalytics({});
    errors_.clear();
    StartCloud(debug);
    ASSERT_TRUE(RunUntilCloudReady(CloudServicesManager::IsInitialised));
    AnalyticsManager::LogEvent("session_start", "a", "b");
    auto names = Records().EventNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "session_start"), debug ? 0 : 1);
    EXPECT_EQ(Logged(errors_, "session_start is reserved for internal use and cannot be used as an event name!"), debug);
  }
}

TEST_F(AnalyticsTest, UserIdIsCreatedOnceAndKeptAcrossRuns) {
  CloudServicesManager& first = StartCloud();
  EXPECT_TRUE(first.isFirstSession);
  std::string id = CloudServicesManager::persistantUserId;
  EXPECT_EQ(id.size(), 36u);
  EXPECT_EQ(PlayerPrefs::GetString("firebase_user_id"), id);
  Restart();
  CloudServicesManager& second = StartCloud();
  EXPECT_FALSE(second.isFirstSession);
  EXPECT_EQ(CloudServicesManager::persistantUserId, id);
  EXPECT_NE(second.GetComponent<AnalyticsManager>(), nullptr);
}

TEST_F(AnalyticsTest, FailedStartKeepsCallsQueuedAndSaysWhy) {
  UseAnalytics({.failStart = true});
  int done = 0;
  CloudServicesManager::OnCloudInitialisationDone.Subscribe([&] { ++done; });
  StartCloud();
  AnalyticsManager::LogEvent("Never Sent");
  ASSERT_FALSE(RunUntilCloudReady([&] { return done > 0; }) && CloudServicesManager::IsInitialised());
  EXPECT_TRUE(Logged(errors_, "Could not resolve all cloud dependencies: UnavailableOther"));
  AnalyticsManager::LogEvent("Still Queued");
  EXPECT_THROW(Records(), std::runtime_error);  // nothing was ever written
  CloudServicesManager::OnCloudInitialisationDone.Clear();
}

}  // namespace
}  // namespace vandrell
