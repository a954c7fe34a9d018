// The in-game overlay and the pause screen.
#include <string>

#include "ads/ias_manager.h"
#include "camera/camera_manager.h"
#include "economy/vehicle_manager.h"
#include "input/accelerometer_manager.h"
#include "input/control_select_manager.h"
#include "input/input_manager.h"
#include "services/jar_loader.h"
#include "session/game_manager.h"
#include "ui/button_actions.h"
#include "ui/screen_manager.h"

namespace vandrell::button_actions {
namespace {

using Screen = ScreenManager::ScreenType;

void Pause() {
  if (ScreenManager* screens = ScreenManager::instance) screens->SetScreen(Screen::Pause, true, true);
  if (GameManager* game = GameManager::Instance) game->SetPausedState(true);
}

void Resume() {
  if (ScreenManager* screens = ScreenManager::instance) screens->SetScreen(Screen::Ingame, true, true);
  if (AccelerometerManager* tilt = AccelerometerManager::Instance) tilt->SetCalibrationAngle();
  if (GameManager* game = GameManager::Instance) game->SetPausedState(false);
  IAS_Manager::RefreshBanners(0, 1, false, nullptr);
}

// A controller player is told to switch to touch.
void ChangeControls() {
  InputManager* input = InputManager::Instance;
  if (!input || !input->IsControllerActive()) {
    if (ControlSelectManager* select = ControlSelectManager::instance) select->ShowControlSelection();
    return;
  }
  JarLoader::DisplayToastMessage("You can only change controls while playing in touch mode!");
  const auto& controller = input->MainController();
  if (controller && controller->RefName.find("keyboard") != std::string::npos) input->ShowKeyboardControlHelpPopup();
}

void GoGarage() {
  if (GameManager* game = GameManager::Instance) game->GoGarage();
}

}  // namespace

bool RunIngameAction(Action action) {
  VehicleManager* vehicles = VehicleManager::Instance;
  switch (action) {
    case Action::IngamePause:
      Pause();
      return true;
    case Action::IngameFlipVehicle:
      if (vehicles) {
        vehicles->FlipVehicle();
        vehicles->RepairVehicle();
      }
      return true;
    case Action::IngameCameraAngle:
      if (CameraManager* camera = CameraManager::Instance) camera->NextCameraAngle();
      return true;
    case Action::IngameGarage:
    case Action::PauseGarage:
      GoGarage();
      return true;
    case Action::IngameWorkshop:
    case Action::PauseWorkshop:
      OpenMapChoice();
      return true;
    case Action::PauseResume:
      Resume();
      return true;
    case Action::PauseChangeControls:
      ChangeControls();
      return true;
    case Action::IngameToggleSiren:
      if (vehicles) vehicles->ToggleSiren();
      return true;
    case Action::ControlSelectButtons:
      if (ControlSelectManager* select = ControlSelectManager::instance) select->SelectButtonControls();
      return true;
    case Action::ControlSelectTilt:
      if (ControlSelectManager* select = ControlSelectManager::instance) select->SelectTiltControls();
      return true;
    case Action::ControlSelectLeftHanded:
      if (ControlSelectManager* select = ControlSelectManager::instance) select->SelectLeftHandedControls();
      return true;
    case Action::ControlSelectRightHanded:
      if (ControlSelectManager* select = ControlSelectManager::instance) select->SelectRightHandedControls();
      return true;
    default:
      return false;
  }
}

}  // namespace vandrell::button_actions
