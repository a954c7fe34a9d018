#include "platform/core/time.h"

#include "platform/core/engine_runtime.h"

namespace eng {
namespace {

TimeState& State() { return Engine::Current().time(); }

}  // namespace

float Time::deltaTime() { return State().deltaTime; }
float Time::unscaledDeltaTime() { return State().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return State().fixedDeltaTime; }
float Time::time() { return static_cast<float>(State().time); }
float Time::unscaledTime() { return static_cast<float>(State().unscaledTime); }
float Time::fixedTime() { return static_cast<float>(State().fixedTime); }
float Time::timeSinceLevelLoad() {
  return static_cast<float>(State().time - State().levelLoadTime);
}
float Time::realtimeSinceStartup() { return static_cast<float>(State().realtimeSinceStartup); }
float Time::timeScale() { return State().timeScale; }
float Time::maximumDeltaTime() { return State().maximumDeltaTime; }
int Time::frameCount() { return static_cast<int>(State().frameCount); }
bool Time::inFixedTimeStep() { return State().inFixedTimeStep; }
const TimeState& Time::state() { return State(); }

void Time::SetTimeScale(float scale) { State().timeScale = scale < 0 ? 0 : scale; }
void Time::SetFixedDeltaTime(float seconds) {
  if (seconds > 0) State().fixedDeltaTime = seconds;
}
void Time::SetMaximumDeltaTime(float seconds) {
  if (seconds > 0) State().maximumDeltaTime = seconds;
}

void Application::Quit() { Engine::Current().RequestQuit(); }
bool Application::isQuitting() { return Engine::Current().quitRequested(); }
bool Application::isFocused() { return Engine::Current().focused(); }
int Application::targetFrameRate() { return Engine::Current().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { Engine::Current().targetFrameRate = fps; }
bool Application::runInBackground() { return Engine::Current().runInBackground; }
void Application::SetRunInBackground(bool run) { Engine::Current().runInBackground = run; }
const char* Application::version() { return "1.0.0"; }

}  // namespace eng
