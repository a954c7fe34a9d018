#pragma once

namespace eng {

// Graphics quality facts and switches. The desktop reports the middle tier; nothing is scaled
// by the level yet, it is kept so content can ask for it.
class QualitySettings {
 public:
  static int GetQualityLevel() { return State().level; }
  static void SetQualityLevel(int level) { State().level = level; }
  // 0 = the weakest devices; the desktop is tier 1.
  static int graphicsTier() { return 1; }
  // Longest step a particle simulation takes in one go, seconds.
  static float maximumParticleDeltaTime() { return State().maximumParticleDeltaTime; }
  static void SetMaximumParticleDeltaTime(float seconds) { State().maximumParticleDeltaTime = seconds; }

 private:
  struct Values {
    int level = 2;
    float maximumParticleDeltaTime = 0.03f;
  };
  static Values& State() {
    static Values values;
    return values;
  }
};

}  // namespace eng
