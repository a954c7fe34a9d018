#include "platform/audio/audio_mixer.h"

#include <cmath>

namespace eng {

namespace {
constexpr float kSilentDecibels = -80.0f;
}

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
  parameters_.emplace("MasterVolume", 0.0f);
  parameters_.emplace("MasterPitch", 1.0f);
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
  std::shared_ptr<AudioMixer> mixer(new AudioMixer(std::move(name)));
  mixer->AddGroup("Master");
  return mixer;
}

AudioMixerGroupPtr AudioMixer::FindGroup(std::string_view name) {
  for (const auto& group : groups_) {
    if (group->name == name) return group;
  }
  return nullptr;
}

AudioMixerGroupPtr AudioMixer::AddGroup(std::string name) {
  auto group = std::make_shared<AudioMixerGroup>(AudioMixerGroup{std::move(name), this});
  groups_.push_back(group);
  return group;
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
  auto it = parameters_.find(parameter);
  if (it == parameters_.end()) return false;
  it->second = value;
  return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
  auto it = parameters_.find(parameter);
  if (it == parameters_.end()) return false;
  value = it->second;
  return true;
}

float AudioMixer::linearVolume() const {
  const float db = parameters_.find("MasterVolume")->second;
  // -80 dB is the mixer's floor and means silence, not a very quiet sound.
  if (db <= kSilentDecibels) return 0.0f;
  return std::pow(10.0f, db / 20.0f);
}

float AudioMixer::pitch() const { return parameters_.find("MasterPitch")->second; }

}  // namespace eng
