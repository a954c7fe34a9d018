#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/desktop/front_end.h"
#include "platform/engine.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "services/debug_activator.h"
#include "services/debug_logger.h"
#include "services/debug_settings.h"
#include "services/editor_export_camera_to_png.h"
#include "session/save_data_manager.h"
#include "ui/message_popup_manager.h"
#include "support/temp_folder.h"

namespace vandrell {
namespace {

constexpr float kFrame = 1.0f / 60;

TEST(SecretsTest, OnlyTheSecretMatchesItsSaltedHash) {
  const SaltedHash secret = Secrets::Make("abc12345", 2);
  EXPECT_EQ(secret.hashHex.size(), 64u);
  EXPECT_NE(Secrets::Make("abc12345", 2).saltHex, secret.saltHex) << "a fresh salt every time";
  EXPECT_TRUE(Secrets::Matches("abc12345", secret));
  for (const char* wrong : {"abc1234", "ABC12345", "abc12345 ", ""}) EXPECT_FALSE(Secrets::Matches(wrong, secret)) << wrong;
  EXPECT_FALSE(Secrets::Matches("abc12345", SaltedHash{secret.saltHex, 2, "zz"})) << "a broken hash never matches";
  EXPECT_FALSE(Secrets::Matches("abc12345", SaltedHash{}));
}

TEST(DebugSettingsTest, TheShippedFileLoadsAndKeepsNoSecretInTheClear) {
  const DebugSettings settings = LoadDebugSettings(DefaultDebugSettingsPath());
  EXPECT_TRUE(settings.logger.StartHidden) << "a normal run shows nothing of the console";
  EXPECT_EQ(settings.logger.MaxLinesVisible, 20);
  EXPECT_FALSE(settings.words.clearDataTitle.empty());
  const eng::test::TempFolder temp;
  const std::filesystem::path broken = temp / "debug_tools.json";
  std::filesystem::copy_file(DefaultDebugSettingsPath(), broken, std::filesystem::copy_options::overwrite_existing);
  std::string text = Files::ReadAllText(broken).value_or("");
  text.insert(text.find('{') + 1, "\"inspectorWordClear\": \"x\",");
  ASSERT_TRUE(Files::WriteAllText(broken, text));
  EXPECT_THROW(LoadDebugSettings(broken), std::runtime_error) << "unknown keys fail loudly";
}

class DebugActivatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = temp_.path();
    SetPersistentDataPath(folder_);
    PlayerPrefs::Open(folder_ / "prefs.sqlite");
    GameObject& managers = engine.scene().CreateObject("Managers");
    popups = &managers.AddComponent<MessagePopupManager>();
    GameObject& popup = engine.scene().CreateObject("Popup");
    popup.SetActive(false);
    popups->Container = &popup;
    popups->TitleLabel = &engine.scene().CreateObject("PopupTitle").AddComponent<UiLabel>();
    save = &managers.AddComponent<SaveDataManager>();
    activator = &managers.AddComponent<DebugActivator>();
    activator->Words = {Secrets::Make("inspectr", 1), Secrets::Make("cleardata", 1), Secrets::Make("ratetest", 1),
                        "SAVE DATA CLEARED!"};
    engine.RunFrames(1, kFrame);
  }
  void TearDown() override {
    engine.Shutdown();
    PlayerPrefs::Close();
    SetPersistentDataPath({});
  }
  void Taps(int n) {
    for (int i = 0; i < n; ++i) activator->OnClick();
  }
  // Twenty taps, then the word typed and finished with the done key.
  void Enter(const std::string& word) {
    Taps(20);
    ASSERT_TRUE(activator->Keyboard) << word;
    activator->Keyboard->SetText(word);
    activator->Keyboard->Feed("", false, true, false);
    engine.RunFrames(1, kFrame);
  }

  Engine engine;
  MessagePopupManager* popups = nullptr;
  std::string Title() const { return popups->isOpen() ? popups->TitleLabel->text() : ""; }
  SaveDataManager* save = nullptr;
  DebugActivator* activator = nullptr;

 private:
  eng::test::TempFolder temp_;
  std::filesystem::path folder_;
};

TEST_F(DebugActivatorTest, TwentyTapsOpenTheKeyboardAndWrongWordsLockThePrompt) {
  Taps(19);
  EXPECT_FALSE(activator->Keyboard);
  Taps(1);
  ASSERT_TRUE(activator->Keyboard);
  EXPECT_EQ(activator->Keyboard->options().placeholder, "Enter developer mode password..");
  EXPECT_EQ(activator->TotalTaps, 0);
  // A cancelled keyboard is never read.
  activator->Keyboard->Feed("", false, false, true);
  engine.RunFrames(1, kFrame);
  EXPECT_FALSE(activator->Keyboard);
  EXPECT_EQ(activator->PasswordAttempts, 0);

  for (int attempt = 1; attempt <= 4; ++attempt) {
    Enter("wrong" + std::to_string(attempt));
    EXPECT_EQ(activator->PasswordAttempts, attempt);
  }
  EXPECT_EQ(Title(), "");
  Taps(20);
  EXPECT_FALSE(activator->Keyboard) << "locked for the session";
  EXPECT_EQ(Title(), "Too many incorrect passwords!");
}

TEST_F(DebugActivatorTest, TheClearDataWordEmptiesEverythingBeforeItsPopup) {
  PlayerPrefs::SetString("CameraAngle", "3");
  save->PlayerSettings.IsRightHanded = false;
  save->SaveSingle(SaveDataTypes::SavedData_Settings);
  Enter("cleardata");
  EXPECT_FALSE(PlayerPrefs::HasKey("CameraAngle"));
  EXPECT_FALSE(PlayerPrefs::HasKey("SavedData_Settings")) << "the preference store is empty";
  EXPECT_EQ(Title(), "SAVE DATA CLEARED!");
  EXPECT_FALSE(Application::isQuitting());
  popups->OnYesClick();
  EXPECT_TRUE(Application::isQuitting()) << "CLOSE APP quits";
  EXPECT_EQ(activator->PasswordAttempts, 0);
}

TEST_F(DebugActivatorTest, TheRatingWordOffersBothPromptsAndWordsAreCaseSensitive) {
  Enter("RATETEST");
  EXPECT_EQ(activator->PasswordAttempts, 1);
  Enter("ratetest");
  EXPECT_EQ(activator->PasswordAttempts, 1);
  EXPECT_EQ(Title(), "Debug rate prompt");
}

class DebugLoggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto scripted = std::make_unique<ScriptedInput>();
    devices = scripted.get();
    engine.AddSystem(std::make_unique<InputSystem>(std::move(scripted), std::vector<AxisDefinition>{}));
    GameObject& object = engine.scene().CreateObject("Console");
    object.SetActive(false);
    console = &object.AddComponent<DebugLogger>();
    console->Settings.StartHidden = true;
    console->unlockSequence = Secrets::Make(kSequence, 1);
    object.SetActive(true);
    engine.RunFrames(1, kFrame);
  }
  static constexpr const char* kSequence = "1234123412341234";
  Engine engine;
  ScriptedInput* devices = nullptr;
  DebugLogger* console = nullptr;
};

TEST_F(DebugLoggerTest, RepeatsAreCutOffAndTheOldestLineMakesWay) {
  console->Clear();
  for (int i = 0; i < 6; ++i) Log::Info("same");
  EXPECT_EQ(console->LogData.size(), 5u);
  EXPECT_EQ(console->repeatedMessageCounter, 5) << "shows Repeated message clamped! x 5";
  Log::Warning("other");
  EXPECT_EQ(console->repeatedMessageCounter, 0);
  EXPECT_EQ(console->LogData.back().StringType, LogType::Warning);
  Log::Error("with trace");
  EXPECT_FALSE(console->LogData.back().StackTrace.empty()) << "errors carry their stack trace";

  console->Clear();
  Log::Info("Editor: hidden");
  Log::Info("Editor: hidden");
  EXPECT_TRUE(console->LogData.empty()) << "editor lines are not listed";
  EXPECT_EQ(console->repeatedMessageCounter, 1) << "but count for the repeat check";
  for (int i = 0; i < 21; ++i) Log::Info("line " + std::to_string(i));
  ASSERT_EQ(console->LogData.size(), 20u);
  EXPECT_EQ(console->LogData.front().VisibleString, "line 1");
  EXPECT_EQ(console->LineText(0), "** Log line 1");
  EXPECT_EQ(console->LineText(1), "xx Log line 2");
}

TEST_F(DebugLoggerTest, TheTapSequenceUnlocksTheConsoleAndZonesHaveStrictBounds) {
  const Vector2 screen{1280, 720};
  EXPECT_EQ(DebugLogger::ZoneDigit({640, 360}, screen), '2') << "the exact centre is in no zone";
  EXPECT_EQ(DebugLogger::ZoneDigit({800, 450}, screen), '3');
  EXPECT_EQ(DebugLogger::ZoneDigit({100, 450}, screen), '4');
  EXPECT_EQ(DebugLogger::ZoneDigit({800, 100}, screen), '1');
  EXPECT_EQ(DebugLogger::ZoneDigit({1000, 700}, screen), '2');

  const float w = float(Screen::width()), h = float(Screen::height());
  auto tap = [&](char digit) {
    const Vector2 point = digit == '1' ? Vector2{w * 0.6f, h * 0.2f}
                          : digit == '2' ? Vector2{w * 0.1f, h * 0.1f}
                          : digit == '3' ? Vector2{w * 0.6f, h * 0.6f}
                                         : Vector2{w * 0.1f, h * 0.6f};
    devices->SetMousePosition(point);
    devices->SetKey(KeyCode::Mouse0, true);
    engine.StepFrame(kFrame);
    devices->SetKey(KeyCode::Mouse0, false);
    engine.StepFrame(kFrame);
  };
  for (char digit : std::string("44") + kSequence) {
    EXPECT_FALSE(console->IsVisible);
    tap(digit);
  }
  EXPECT_TRUE(console->IsVisible) << "the last 16 taps are the sequence";
  EXPECT_TRUE(console->buttonString.empty());
  console->Close();
  EXPECT_FALSE(console->IsVisible);
  EXPECT_TRUE(console->enabled()) << "closing only hides while the console may reopen";
  console->Settings.AllowReopen = false;
  DebugLogger::forceOpen();
  console->Close();
  EXPECT_FALSE(console->enabled());
  const size_t kept = console->LogData.size();
  Log::Info("after close");
  EXPECT_EQ(console->LogData.size(), kept) << "a disabled console records nothing";
}

TEST(EditorExportCameraToPNGTest, CapturesLandInThePicturesFolderNamedByLocalTime) {
  std::tm t{};
  t.tm_mday = 5;
  t.tm_mon = 0;
  t.tm_hour = 7;
  t.tm_min = 3;
  t.tm_sec = 9;
  EXPECT_EQ(EditorExportCameraToPNG::CaptureFileName(t), "ScreenCapture_5_1_7_3_9.png");

  const eng::test::TempFolder temp;
  const std::filesystem::path folder = temp / "data";
  std::filesystem::create_directories(folder);
  SetPersistentDataPath(folder);
  {
    Engine engine;
    FrontEndOptions options;
    options.mode = FrontEndMode::Headless;
    options.dataDir = eng::ContentFolder().string();
    ASSERT_TRUE(InstallDesktopBackends(engine, options));
    auto& tool = engine.scene().CreateObject("Capture").AddComponent<EditorExportCameraToPNG>();
    tool.useCustomResolution = true;
    tool.customWidth = 64;
    tool.customHeight = 32;
    tool.ExportCameraToPNG();
    engine.RunFrames(2, kFrame);
    ASSERT_FALSE(tool.lastPath.empty());
    EXPECT_EQ(std::filesystem::path(tool.lastPath).parent_path(), PicturesFolder()) << "with the photos, never loose";
    const Image capture = Png::Read(tool.lastPath);
    EXPECT_EQ(capture.width, 64);
    EXPECT_EQ(capture.height, 32);
  }
  SetPersistentDataPath({});
}

}  // namespace
}  // namespace vandrell
