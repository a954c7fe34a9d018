#include "desktop/desktop_keys.h"

#include "camera/camera_manager.h"
#include "economy/vehicle_manager.h"
#include "input/input_manager.h"
#include "ui/screen_manager.h"

namespace vandrell {
namespace {

using Screen = ScreenManager::ScreenType;

bool CtrlHeld() { return Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl); }

}  // namespace

void OpenOverlayScreen(int screenType) {
  ScreenManager* screens = ScreenManager::instance;
  if (!screens) return;
  const auto type = static_cast<Screen>(screenType);
  // One copy at a time; a second press brings nothing new.
  if (screens->IsScreenTopmostActive(type)) return;
  for (Screen other : {Screen::Settings, Screen::Controls})
    if (other != type && screens->IsScreenActive(other)) screens->HideScreen(other);
  screens->SetScreen(type, false, true);
}

void DesktopKeys::Update() {
  if (CtrlHeld() && Input::GetKeyDown(KeyCode::Q)) {
    Application::Quit();
    return;
  }
  if (UiModal::Front()) {
    sirenHeld_ = false;
    return;
  }
  if (Input::GetKeyDown(kControlsKey)) OpenOverlayScreen(static_cast<int>(Screen::Controls));

  InputManager* input = InputManager::Instance;
  ScreenManager* screens = ScreenManager::instance;
  if (!input || !screens || !screens->IsIngame()) {
    sirenHeld_ = false;
    return;
  }
  // With a gamepad in use the game manager already turns its top button into the camera.
  if (!input->IsControllerActive() && input->GetTopButton()) {
    if (CameraManager* camera = CameraManager::Instance) camera->NextCameraAngle();
  }
  const bool siren = input->GetControllerInputValue("siren_toggle") > 0 && !CtrlHeld();
  if (siren && !sirenHeld_) {
    if (VehicleManager* vehicles = VehicleManager::Instance) vehicles->ToggleSiren();
  }
  sirenHeld_ = siren;
}

}  // namespace vandrell
