#pragma once

#include <cstdint>

namespace eng {

// The engine's clocks for the current frame; the running Engine owns the one instance and
// advances it. Scaled values stop at time scale 0; unscaled ones keep running.
struct TimeState {
  float deltaTime = 0;             // seconds; the step length inside physics steps
  float unscaledDeltaTime = 0;     // seconds of real time this frame
  double time = 0;                 // scaled seconds since start (the fixed time inside steps)
  double unscaledTime = 0;         // real seconds since start, at frame start
  double fixedTime = 0;            // scaled seconds covered by physics steps
  double levelLoadTime = 0;        // scaled time when the level was last (re)loaded
  double realtimeSinceStartup = 0; // real seconds since start, advanced by the frame's real time
  int64_t frameCount = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;    // seconds per physics step
  float maximumDeltaTime = 1.0f / 3.0f;  // cap on one frame's scaled time, seconds
  bool inFixedTimeStep = false;
  float physicsStepFraction = 0;   // share of the next physics step already accumulated, 0..1
  double droppedTime = 0;          // real seconds lost to the maximumDeltaTime cap
  int64_t physicsStepCount = 0;
};

// Static access to the running engine's clocks.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static float time();
  static float unscaledTime();
  static float fixedTime();
  static float timeSinceLevelLoad();
  static float realtimeSinceStartup();
  static float timeScale();
  static float maximumDeltaTime();
  static int frameCount();
  static bool inFixedTimeStep();

  static void SetTimeScale(float scale);
  static void SetFixedDeltaTime(float seconds);
  static void SetMaximumDeltaTime(float seconds);

  static const TimeState& state();
};

// Application-level facts and controls.
class Application {
 public:
  static void Quit();
  static bool isQuitting();
  static bool isFocused();
  static int targetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);  // -1 = platform default
  static bool runInBackground();
  static void SetRunInBackground(bool run);
  static const char* version();
};

}  // namespace eng
