#include "input/accelerometer_manager.h"

#include "input/input_manager.h"
#include "session/game_manager.h"
#include "ui/screen_manager.h"

namespace vandrell {

void AccelerometerManager::Update() {
  const GameManager* game = GameManager::Instance;
  if (!game || game->SelectedControlMethod != GameManager::ControlMethods::Tilt) return;
  if (!ScreenManager::instance || !ScreenManager::instance->IsIngame()) return;
  InputManager* input = InputManager::Instance;
  if (!input || input->IsControllerActive()) return;
  input->SetAxis("Horizontal_TouchInput", GetAngle(false).x);
}

Vector3 AccelerometerManager::GetAngle(bool DoInstant) {
  const Vector3 reading = Input::acceleration();
  const float fraction = DoInstant ? 1.0f : LerpSpeed * Time::unscaledDeltaTime();
  Vector3 s = Vector3::Lerp(rawSmoothedAngle_, reading, fraction);
  // Tipped past vertical: fold y so the steering keeps growing instead of turning back.
  if (s.z > 0) s.y = s.y >= 0 ? 2 * s.y + 1 : -1;
  rawSmoothedAngle_ = s;
  return CalibrationMatrix.MultiplyVector(s);
}

void AccelerometerManager::SetCalibrationAngle() {
  GetAngle(true);
  const Quaternion neutral = Quaternion::FromToRotation(Vector3(0, 0, -1), rawSmoothedAngle_);
  CalibrationMatrix = Matrix4x4::TRS(Vector3::zero, neutral, Vector3::one).inverse();
}

}  // namespace vandrell
