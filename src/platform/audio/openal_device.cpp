#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <atomic>
#include <unordered_map>

#include "platform/audio/audio_device.h"
#include "platform/core/log.h"

namespace eng {

namespace {

std::atomic<uint64_t> gDeviceSerial{1};

// OpenAL is right-handed with -Z forward; our world is left-handed with +Z forward.
void ToAl(const Vector3& v, ALfloat out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

class OpenAlDevice final : public AudioDevice {
 public:
  OpenAlDevice(ALCdevice* device, ALCcontext* context, bool loopback)
      : device_(device), context_(context), loopback_(loopback), serial_(gDeviceSerial++) {
    alcMakeContextCurrent(context_);
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    if (loopback_) {
      renderSamples_ = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(device_, "alcRenderSamplesSOFT"));
    }
  }

  ~OpenAlDevice() override {
    alcMakeContextCurrent(context_);
    for (auto& [voice, state] : voices_) alDeleteSources(1, &state.source);
    for (ALuint buffer : buffers_) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  int CreateVoice() override {
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;
    voices_[next_] = {source, false};
    return next_++;
  }

  void DestroyVoice(int voice) override {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    alSourceStop(it->second.source);
    alDeleteSources(1, &it->second.source);
    voices_.erase(it);
  }

  void Start(int voice, AudioClip& clip, const VoiceSettings& settings) override {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    const ALuint source = it->second.source;
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(BufferFor(clip)));
    Apply(voice, settings);
    alSourcePlay(source);
    it->second.started = true;
  }

  void Pause(int voice) override { alSourcePause(SourceOf(voice)); }
  void Resume(int voice) override { alSourcePlay(SourceOf(voice)); }

  void Stop(int voice) override {
    alSourceStop(SourceOf(voice));
    auto it = voices_.find(voice);
    if (it != voices_.end()) it->second.started = false;
  }

  void Apply(int voice, const VoiceSettings& s) override {
    const ALuint source = SourceOf(voice);
    alSourcef(source, AL_GAIN, std::max(s.gain, 0.0f));
    // OpenAL refuses a zero pitch; a paused game asks for one, and is muted anyway.
    alSourcef(source, AL_PITCH, std::max(s.pitch, 1e-4f));
    alSourcei(source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
    alSourcei(source, AL_SOURCE_RELATIVE, s.positional ? AL_FALSE : AL_TRUE);
    ALfloat p[3] = {0, 0, 0};
    if (s.positional) ToAl(s.position, p);
    alSourcefv(source, AL_POSITION, p);
    alSourcef(source, AL_REFERENCE_DISTANCE, s.minDistance);
    alSourcef(source, AL_MAX_DISTANCE, s.maxDistance);
  }

  bool Finished(int voice, float) override {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !it->second.started) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
    if (state != AL_STOPPED) return false;
    it->second.started = false;
    return true;
  }

  void SetListener(const Vector3& position, const Vector3& forward, const Vector3& up) override {
    ALfloat p[3];
    ToAl(position, p);
    alListenerfv(AL_POSITION, p);
    ALfloat orientation[6];
    ToAl(forward, orientation);
    ToAl(up, orientation + 3);
    alListenerfv(AL_ORIENTATION, orientation);
  }

  std::vector<float> Render(int frames) override {
    if (!renderSamples_ || frames <= 0) return {};
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    renderSamples_(device_, out.data(), frames);
    return out;
  }

 private:
  struct Voice {
    ALuint source = 0;
    bool started = false;  // played by us and not stopped by us since
  };

  ALuint SourceOf(int voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0 : it->second.source;
  }

  ALuint BufferFor(AudioClip& clip) {
    if (clip.backendDevice == serial_) return clip.backendBuffer;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const ALenum format = clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buffer, format, clip.samples().data(),
                 static_cast<ALsizei>(clip.samples().size() * sizeof(int16_t)), clip.frequency());
    buffers_.push_back(buffer);
    clip.backendBuffer = buffer;
    clip.backendDevice = serial_;
    return buffer;
  }

  ALCdevice* device_;
  ALCcontext* context_;
  bool loopback_;
  uint64_t serial_;
  LPALCRENDERSAMPLESSOFT renderSamples_ = nullptr;
  std::unordered_map<int, Voice> voices_;
  std::vector<ALuint> buffers_;
  int next_ = 1;
};

}  // namespace

std::unique_ptr<AudioDevice> MakeOpenAlDevice() {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) return nullptr;
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context) {
    alcCloseDevice(device);
    return nullptr;
  }
  return std::make_unique<OpenAlDevice>(device, context, false);
}

std::unique_ptr<AudioDevice> MakeOpenAlLoopbackDevice(int sampleRate) {
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  if (!open) {
    Log::Error("OpenAL has no loopback rendering");
    return nullptr;
  }
  ALCdevice* device = open(nullptr);
  if (!device) return nullptr;
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                               ALC_FREQUENCY, sampleRate, 0};
  ALCcontext* context = alcCreateContext(device, attributes);
  if (!context) {
    alcCloseDevice(device);
    return nullptr;
  }
  return std::make_unique<OpenAlDevice>(device, context, true);
}

}  // namespace eng
