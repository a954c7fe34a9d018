#include <gtest/gtest.h>
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/engine_runtime.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/render/draw2d.h"
#include "platform/render/screen.h"
#include "platform/services/native/helper_library.h"

namespace eng {
namespace {

// A headless engine with scripted devices and the desktop library.
class DesktopHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = std::make_unique<Engine>();
    Screen::SetSize(1280, 720, 96);
    auto scripted = std::make_unique<ScriptedInput>();
    devices_ = scripted.get();
    engine_->AddSystem(std::make_unique<InputSystem>(std::move(scripted), std::vector<AxisDefinition>{}));
    packages_ = std::filesystem::temp_directory_path() / ("vandrell-packages-" + std::to_string(getpid()) + ".json");
    std::ofstream(packages_) << R"(["com.tamsel.bikes", "com.tamsel.cars", "org.other.app", "com.tamselx"])";
    library_ = MakeDesktopHelperLibrary({"com.vandrell.test", packages_.string()});
    ASSERT_TRUE(library_->AttachCurrentThread());
    activity_ = library_->currentActivity();
    ASSERT_NE(activity_, nullptr);
    context_ = library_->ApplicationContext(*activity_);
    ASSERT_NE(context_, nullptr);
  }
  void TearDown() override {
    library_.reset();
    engine_.reset();
    std::filesystem::remove(packages_);
  }

  void Frames(int n) { engine_->RunFrames(n, 0.5f); }

  std::unique_ptr<Engine> engine_;
  ScriptedInput* devices_ = nullptr;
  std::unique_ptr<HelperLibrary> library_;
  const NativeActivity* activity_ = nullptr;
  const NativeContext* context_ = nullptr;
  std::filesystem::path packages_;
};

TEST_F(DesktopHelperTest, ToastIsDrawnForItsSecondsThenGone) {
  // Shown from inside a frame's system pass, as a UI click would: the overlay joins after it.
  struct ToastFromOverlay final : EngineSystem {
    HelperLibrary* library = nullptr;
    const NativeContext* context = nullptr;
    bool done = false;
    void RenderOverlay() override {
      if (done) return;
      done = true;
      library->toasts()->Show(*context, "Now using touch for game input!", 5);
    }
  };
  auto& shower = engine_->AddSystem(std::make_unique<ToastFromOverlay>());
  shower.library = library_.get();
  shower.context = context_;
  Frames(1);
  EXPECT_EQ(Draw2D::submittedTriangleCount(), 0);
  Frames(1);
  EXPECT_GT(Draw2D::submittedTriangleCount(), 2);
  Frames(8);  // 4.5 s in all
  EXPECT_GT(Draw2D::submittedTriangleCount(), 2);
  Frames(2);
  EXPECT_EQ(Draw2D::submittedTriangleCount(), 0);

  library_->toasts()->Show(*context_, "again", 5);
  Frames(1);
  library_->toasts()->Hide();
  Frames(1);
  EXPECT_EQ(Draw2D::submittedTriangleCount(), 0);
}

TEST_F(DesktopHelperTest, VibrationRumblesTheFirstConnectedController) {
  NativeVibration& vibration = *library_->vibration();
  vibration.DoVibrate(*context_, 100, 255);
  EXPECT_EQ(devices_->lastRumble().slot, -1);  // no controller: nothing

  devices_->SetJoystickNames({"", "Xbox 360 Controller"});
  Frames(1);
  vibration.DoVibrate(*context_, 250, 51);
  EXPECT_EQ(devices_->lastRumble().slot, 1);
  EXPECT_FLOAT_EQ(devices_->lastRumble().low, 0.2f);
  EXPECT_FLOAT_EQ(devices_->lastRumble().high, 0.2f);
  EXPECT_FLOAT_EQ(devices_->lastRumble().seconds, 0.25f);
  vibration.DoHapticFeedback(*activity_, *context_, 1);
  EXPECT_GT(devices_->lastRumble().seconds, 0.0f);
  vibration.StopVibrate();
  EXPECT_EQ(devices_->lastRumble().seconds, 0.0f);
}

TEST_F(DesktopHelperTest, PackagesByPrefixFromTheList) {
  NativeAppInfo& app = *library_->appInfo();
  EXPECT_EQ(app.GetPackageList(*context_, "com.tamsel."), "com.tamsel.bikes,com.tamsel.cars,");
  EXPECT_EQ(app.GetPackageList(*context_, "net."), "");
  EXPECT_EQ(app.GetSelfPackageName(*context_), "com.vandrell.test");
  EXPECT_GT(app.GetInstallTimestamp(*context_), 1'500'000'000'000);
}

TEST_F(DesktopHelperTest, DeviceFactsAreThisMachines) {
  NativeSystemInfo& system = *library_->systemInfo();
  timespec boot{};
  clock_gettime(CLOCK_BOOTTIME, &boot);
  const int64_t expected = static_cast<int64_t>(boot.tv_sec) * 1000 + boot.tv_nsec / 1000000;
  EXPECT_NEAR(static_cast<double>(system.GetMillisecondsSinceBoot()), static_cast<double>(expected), 1000.0);
  EXPECT_EQ(system.GetDensity(*context_), 96);  // no window system: the screen's
  EXPECT_GT(system.GetTotalMemory(), 0);
  EXPECT_GT(system.GetAvailableMemory(), 0);
  EXPECT_LE(system.GetAvailableMemory(), system.GetTotalMemory());
  EXPECT_GT(system.GetUsedMemory(), 0);
  EXPECT_GE(system.GetMaxMemory(), system.GetUsedMemory());
  const Rect safe = Screen::safeArea();
  EXPECT_EQ(system.GetSafeZone(*activity_, *context_, true),
            (std::vector<int>{int(safe.xMin()), int(safe.yMin()), int(safe.xMax()), int(safe.yMax())}));
  EXPECT_FALSE(system.HasNotchCutout(*activity_, *context_));
}

TEST_F(DesktopHelperTest, NotificationsWaitForTheirTimeAndGoToTheLogWithoutADesktop) {
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const std::string savedBus = bus ? bus : "";
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  std::vector<std::string> logged;
  const int token = Log::AddListener([&](LogType, std::string_view m, std::string_view) { logged.emplace_back(m); });

  NativeLocalNotifications& notifications = *library_->localNotifications();
  notifications.SendNotification(*context_, *activity_, 7, "fuel", "Tank full", "Ride on!", 0, "", "", true);
  notifications.SendNotification(*context_, *activity_, 8, "fuel", "Later", "Not yet", 3600, "", "", true);
  notifications.SendNotification(*context_, *activity_, 9, "fuel", "Dropped", "Cancelled", 0, "", "", true);
  notifications.CancelNotification(*context_, *activity_, 9);
  // The overlay system joins the engine at the next frame and delivers what is due.
  Frames(1);
  EXPECT_NE(std::find(logged.begin(), logged.end(), "Notification 7: Tank full - Ride on!"), logged.end());
  for (const std::string& line : logged) {
    EXPECT_EQ(line.find("Later"), std::string::npos);
    EXPECT_EQ(line.find("Dropped"), std::string::npos);
  }
  Log::RemoveListener(token);
  if (!savedBus.empty()) setenv("DBUS_SESSION_BUS_ADDRESS", savedBus.c_str(), 1);
}

}  // namespace
}  // namespace eng
