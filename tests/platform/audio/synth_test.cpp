#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/audio/synth.h"

namespace eng {
namespace {

TEST(Synth, EveryGameSoundIsMadeAndAudible) {
  const std::vector<std::string> wanted = {"engine_idle", "engine_low", "engine_high", "nitro", "gear_change",
                                           "low_crash", "crash", "splash", "horn", "beep", "siren",
                                           "impact_hard", "impact_light", "skid", "ground_rolling", "menu_music"};
  for (const std::string& name : wanted) {
    AudioClipPtr clip = Synth::MakeClip(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_GT(clip->length(), 0.1f) << name;
    int peak = 0;
    for (int16_t s : clip->samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 3000) << name << " is too quiet";
    EXPECT_LT(peak, 32767) << name << " clips";
  }
  EXPECT_EQ(Synth::MakeClip("no_such_sound"), nullptr);
}

TEST(Synth, LoopsJoinWithoutAClick) {
  for (const char* name : {"engine_idle", "engine_low", "engine_high", "siren", "nitro", "skid", "ground_rolling"}) {
    const AudioClipPtr clip = Synth::MakeClip(name);
    const auto& s = clip->samples();
    // The step from the last sample back to the first is no bigger than steps inside the clip.
    int largestStep = 0;
    for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep) << name;
  }
}

}  // namespace
}  // namespace eng
