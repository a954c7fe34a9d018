#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/services.h"
#include "services/jar_loader.h"

namespace vandrell {
namespace {

// A helper library that records what it is asked and answers what the test says.
struct RecordingLibrary final : HelperLibrary, NativeToasts, NativeVibration, NativeSystemInfo {
  struct Vibrate {
    int64_t duration;
    int amplitude;
  };
  std::vector<Vibrate> vibrations;
  std::vector<std::pair<std::string, int>> shown;
  std::optional<std::vector<int>> safeZone;
  bool notch = false;
  int attaches = 0;

  bool AttachCurrentThread() override { return ++attaches, true; }
  const NativeActivity* currentActivity() override { return &activity; }
  const NativeContext* ApplicationContext(const NativeActivity&) override { return &context; }
  NativeAppInfo* appInfo() override { return nullptr; }
  NativeLocalNotifications* localNotifications() override { return nullptr; }
  NativeSystemInfo* systemInfo() override { return this; }
  NativeToasts* toasts() override { return this; }
  NativeVibration* vibration() override { return this; }

  void Show(const NativeContext&, const std::string& text, int length) override { shown.emplace_back(text, length); }
  void Hide() override {}
  void DoHapticFeedback(const NativeActivity&, const NativeContext&, int) override {}
  void DoVibrate(const NativeContext&, int64_t duration, int amplitude) override {
    vibrations.push_back({duration, amplitude});
  }
  void StopVibrate() override {}

  int64_t GetMillisecondsSinceBoot() override { return 1234; }
  bool HasNotchCutout(const NativeActivity&, const NativeContext&) override { return notch; }
  std::optional<std::vector<int>> GetSafeZone(const NativeActivity&, const NativeContext&, bool) override {
    return safeZone;
  }
  void OpenSettingsApp(const NativeActivity&, const NativeContext&) override {}
  int GetDensity(const NativeContext&) override { return 440; }
  float GetXDPI(const NativeContext&) override { return 441; }
  float GetYDPI(const NativeContext&) override { return 442; }
  int64_t GetAvailableMemory() override { return 1; }
  int64_t GetUsedMemory() override { return 2; }
  int64_t GetTotalMemory() override { return 3; }
  int64_t GetMaxMemory() override { return 4; }
  int64_t GetFreeMemory() override { return 5; }

  NativeActivity activity{"test"};
  NativeContext context{"com.test"};
};

class JarLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = std::make_unique<Engine>();
    Screen::SetSize(1280, 720, 96.4f);
    JarLoader::Reset();
    logToken_ = Log::AddListener([this](LogType, std::string_view message, std::string_view) {
      logged_.emplace_back(message);
    });
  }
  void TearDown() override {
    Log::RemoveListener(logToken_);
    engine_.reset();
    SetHelperLibrary(nullptr);
    JarLoader::Reset();
  }

  RecordingLibrary& UseRecorder() {
    auto library = std::make_unique<RecordingLibrary>();
    RecordingLibrary& ref = *library;
    SetHelperLibrary(std::move(library));
    return ref;
  }

  std::unique_ptr<Engine> engine_;
  std::vector<std::string> logged_;
  int logToken_ = 0;
};

TEST_F(JarLoaderTest, VibrationTruncatesTheTimeAndClampsTheAmplitude) {
  RecordingLibrary& library = UseRecorder();
  struct Case {
    float milliseconds, strength;
    int64_t duration;
    int amplitude;
  };
  const Case cases[] = {{100.9f, 0, 100, 1}, {50, 2, 50, 255}, {10, 0.5f, 10, 128}, {-3.7f, -1, -3, 1}};
  for (const Case& c : cases) JarLoader::DoVibration(c.milliseconds, c.strength);
  ASSERT_EQ(library.vibrations.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(library.vibrations[i].duration, cases[i].duration) << i;
    EXPECT_EQ(library.vibrations[i].amplitude, cases[i].amplitude) << i;
  }
}

TEST_F(JarLoaderTest, ToastsAskForTheLongLength) {
  RecordingLibrary& library = UseRecorder();
  JarLoader::DisplayToastMessage("Now using touch for game input!");
  ASSERT_EQ(library.shown.size(), 1u);
  EXPECT_EQ(library.shown[0], std::make_pair(std::string("Now using touch for game input!"), 5));
}

TEST_F(JarLoaderTest, AbsentLibraryGivesEveryFallback) {
  SetHelperLibrary(MakeAbsentHelperLibrary());
  EXPECT_EQ(JarLoader::GetDensity(), 96);
  EXPECT_EQ(JarLoader::GetXDPI(), 96.0f);
  EXPECT_EQ(JarLoader::GetMillisecondsSinceBoot(), -1);
  EXPECT_EQ(JarLoader::GetPackageList("com."), "");
  EXPECT_EQ(JarLoader::GetSelfPackageName(), "Unknown");
  EXPECT_EQ(JarLoader::GetAppInstallTimestamp(), -1);
  EXPECT_EQ(JarLoader::GetLaunchIntentExtras(), "");
  EXPECT_EQ(JarLoader::GetTotalMemory(), -1);
  EXPECT_EQ(JarLoader::GetScreenSafeArea(true), Screen::safeArea());
  EXPECT_FALSE(JarLoader::DeviceHasNotch());
  // None of these may raise or crash.
  JarLoader::DisplayToastMessage("x");
  JarLoader::DoHapticFeedback(1);
  JarLoader::SendNotification(1, "c", "t", "b", 0, "", "", true);
  JarLoader::StopVibration();
  EXPECT_NE(std::find(logged_.begin(), logged_.end(), "Stopping vibration.."), logged_.end());
  EXPECT_TRUE(JarLoader::ScriptReady);
  ASSERT_NE(CurrentScene().Find("JarLoaderObj"), nullptr);
}

TEST_F(JarLoaderTest, AFailedSetUpIsNotRetriedInTheSameRun) {
  SetHelperLibrary(MakeAbsentHelperLibrary());
  EXPECT_EQ(JarLoader::GetMillisecondsSinceBoot(), -1);
  RecordingLibrary& library = UseRecorder();
  EXPECT_EQ(JarLoader::GetMillisecondsSinceBoot(), -1);
  EXPECT_EQ(library.attaches, 0);
  JarLoader::Reset();
  EXPECT_EQ(JarLoader::GetMillisecondsSinceBoot(), 1234);
  EXPECT_EQ(JarLoader::GetMillisecondsSinceBoot(), 1234);
  EXPECT_EQ(library.attaches, 1);
}

TEST_F(JarLoaderTest, SafeZoneIsUsedOnlyWithFourValuesNotAllZero) {
  RecordingLibrary& library = UseRecorder();
  const Rect engineArea = Screen::safeArea();
  struct Case {
    std::optional<std::vector<int>> zone;
    Rect expected;
  };
  const Case cases[] = {
      {std::vector<int>{10, 20, 1200, 700}, Rect::MinMaxRect(10, 20, 1200, 700)},
      {std::vector<int>{10, 20, 1200}, engineArea},
      {std::vector<int>{0, 0, 0, 0}, engineArea},
      {std::vector<int>{1, 2, 3, 4, 5}, engineArea},
      {std::nullopt, engineArea},
  };
  for (const Case& c : cases) {
    library.safeZone = c.zone;
    EXPECT_EQ(JarLoader::GetScreenSafeArea(false), c.expected);
  }
}

TEST_F(JarLoaderTest, NotchFromTheLibraryElseFromTheEngineSafeArea) {
  RecordingLibrary& library = UseRecorder();
  EXPECT_FALSE(JarLoader::DeviceHasNotch());  // the headless safe area is the whole screen
  library.notch = true;
  EXPECT_TRUE(JarLoader::DeviceHasNotch());
}

TEST_F(JarLoaderTest, ASecondBridgeRemovesItself) {
  JarLoader::GetInstance();
  GameObject& extra = CurrentScene().CreateObject("Extra");
  extra.AddComponent<JarLoader>();
  engine_->RunFrames(1, 0.02f);
  EXPECT_EQ(extra.GetComponent<JarLoader>(), nullptr);
  EXPECT_NE(CurrentScene().Find("JarLoaderObj")->GetComponent<JarLoader>(), nullptr);
}

}  // namespace
}  // namespace vandrell
