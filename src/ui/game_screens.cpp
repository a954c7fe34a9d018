#include "ui/game_screens.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "ads/banner_placement.h"
#include "ads/ias_handler.h"
#include "input/screen_option_highlight_handler.h"
#include "services/debug_activator.h"
#include "services/rating_screen_button.h"
#include "ui/button_handler.h"
#include "ui/click_lock_manager.h"
#include "ui/flip_vehicle_button.h"
#include "ui/ingame_message_manager.h"
#include "ui/message_popup_manager.h"
#include "ui/misc_ui_manager.h"
#include "ui/nitro_gauge.h"
#include "ui/screen_cycler.h"
#include "ui/screen_manager.h"
#include "ui/screen_record.h"

namespace vandrell {

namespace {

// A named part of the interface; a missing one is a broken layout.
GameObject* Part(GameObject& root, std::string_view name) {
  Transform* found = root.name() == name ? &root.transform() : root.transform().FindDeep(name);
  if (!found) {
    Log::Error("UI part missing from the layouts: " + std::string(name));
    return nullptr;
  }
  return &found->gameObject();
}

template <typename T>
T* PartOf(GameObject& root, std::string_view name) {
  GameObject* part = Part(root, name);
  return part ? part->GetComponent<T>() : nullptr;
}

void WirePopup(GameObject& ui, MessagePopupManager& popup) {
  popup.Container = Part(ui, "Popup");
  popup.TitleLabel = PartOf<UiLabel>(ui, "PopupTitle");
  popup.BodyLabel = PartOf<UiLabel>(ui, "PopupBody");
  popup.YesContainer = Part(ui, "PopupYes");
  popup.NoContainer = Part(ui, "PopupNo");
  popup.OkContainer = Part(ui, "PopupOk");
  popup.YesLabel = PartOf<UiLabel>(ui, "PopupYesLabel");
  popup.NoLabel = PartOf<UiLabel>(ui, "PopupNoLabel");
  popup.OkLabel = PartOf<UiLabel>(ui, "PopupOkLabel");
}

void WireClickLock(GameObject& ui, ClickLockManager& lock) {
  lock.container = Part(ui, "ClickLock");
  lock.centerText = PartOf<UiLabel>(ui, "ClickLockText");
  lock.skipOverlay = Part(ui, "ClickLockSkip");
  lock.background = PartOf<UiSprite>(ui, "ClickLockBackground");
}

void WireMessageLine(GameObject& ui, IngameMessageManager& messages) {
  messages.MessageContainer = PartOf<UiWidget>(ui, "IngameMessagePanel");
  messages.MessageLabel = PartOf<UiLabel>(ui, "IngameMessageLabel");
  if (messages.MessageContainer) messages.MessageContainer->SetAlpha(0);
  if (messages.MessageLabel) messages.MessageLabel->SetText("");
}

void WireCounters(GameObject& ui, MiscUIManager& counters) {
  counters.menuTopBarCreditsLabel = PartOf<UiLabel>(ui, "TopBarCash");
  counters.menuTopBarStarsLabel = PartOf<UiLabel>(ui, "TopBarBadges");
  counters.menuTopBarTrophiesLabel = PartOf<UiLabel>(ui, "TopBarDonuts");
  counters.menuTopBarJumpsLabel = PartOf<UiLabel>(ui, "TopBarJumps");
  counters.ingameCreditsLabel = PartOf<UiLabel>(ui, "IngameCash");
  counters.ingameStarsLabel = PartOf<UiLabel>(ui, "IngameBadges");
  counters.ingameTrophiesLabel = PartOf<UiLabel>(ui, "IngameDonuts");
  counters.ingameJumpsLabel = PartOf<UiLabel>(ui, "IngameJumps");
  counters.ingameSirenButtonForeground = PartOf<UiSprite>(ui, "SirenKnob");
}

template <typename T>
T& InstanceOr(T* instance, GameObject& host) {
  return instance ? *instance : host.AddComponent<T>();
}

}  // namespace

std::filesystem::path GameScreensFolder() { return eng::ContentFolder() / "ui" / "screens"; }

void RegisterGameUiComponents() {
  RegisterUiKitComponents();
  ButtonHandler::RegisterLayoutComponent();
  FlipVehicleButton::RegisterLayoutComponent();
  NitroGauge::RegisterLayoutComponent();
  ScreenRecord::RegisterLayoutComponent();
  ScreenOptionHighlightHandler::RegisterLayoutComponent();
  DebugActivator::RegisterLayoutComponent();
  IAS_Handler::RegisterLayoutComponent();
  RatingScreenButton::RegisterLayoutComponent();
  RegisterBannerPlacementComponents();
}

GameObject* BuildGameScreens(Scene& scene, const std::filesystem::path& folder) {
  RegisterGameUiComponents();
  ScreenManager* screens = ScreenManager::instance;
  if (!screens || !MessagePopupManager::Instance || !MiscUIManager::instance) {
    Log::Error("The screens need their managers before they are built");
    return nullptr;
  }
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  if (files.empty()) {
    Log::Error("No screen layouts in " + folder.string());
    return nullptr;
  }
  std::sort(files.begin(), files.end());

  GameObject& ui = scene.CreateObject("UI");
  ui.AddComponent<UiRoot>();
  ui.AddComponent<UiCamera>();
  UiSystem* system = UiSystem::Current();
  if (Engine* engine = Engine::CurrentOrNull(); !system && engine) {
    // The front end brings no UI backend of its own; the screens need one to be drawn.
    system = &engine->AddSystem(std::make_unique<UiSystem>(eng::ContentFolder().string()));
  }
  for (const std::filesystem::path& file : files) {
    GameObject* layout = system ? system->layouts().Load(file, &ui.transform()) : LoadUiLayoutFile(file, &ui.transform());
    if (!layout) return nullptr;
    if (ScreenRecord* record = layout->GetComponent<ScreenRecord>()) {
      screens->screens.push_back(record->ToScreenData());
      layout->SetActive(false);
    }
  }
  screens->menuTopBar = Part(ui, "MenuTopBar");
  screens->menuTopBarBackButton = Part(ui, "TopBarBack");
  WirePopup(ui, *MessagePopupManager::Instance);
  WireCounters(ui, *MiscUIManager::instance);
  WireClickLock(ui, InstanceOr(ClickLockManager::Instance, ui));
  WireMessageLine(ui, InstanceOr(IngameMessageManager::Instance, ui));
  ui.AddComponent<ScreenCycler>();
  return &ui;
}

}  // namespace vandrell
