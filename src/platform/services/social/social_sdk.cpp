#include "platform/services/social/social_sdk.h"

#include <mutex>

#include "platform/services/store/service_thread.h"

namespace eng {
namespace {

struct State {
  std::mutex mutex;
  bool initialized = false;
  bool initFails = false;
  int activations = 0;
  std::vector<SocialAppEvent> events;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

bool SocialSdk::IsInitialized() {
  std::lock_guard lock(state().mutex);
  return state().initialized;
}

void SocialSdk::Init(std::function<void()> onInitComplete) {
  ServiceThread::Run([done = std::move(onInitComplete)] {
    {
      std::lock_guard lock(state().mutex);
      if (!state().initFails) state().initialized = true;
    }
    if (done) done();
  });
}

void SocialSdk::ActivateApp() {
  std::lock_guard lock(state().mutex);
  if (state().initialized) state().activations++;
}

void SocialSdk::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                            std::map<std::string, std::string> parameters) {
  std::lock_guard lock(state().mutex);
  if (state().initialized) state().events.push_back({name, valueToSum, std::move(parameters)});
}

void SocialSdk::SetInitFails(bool fails) {
  std::lock_guard lock(state().mutex);
  state().initFails = fails;
}

int SocialSdk::activations() {
  std::lock_guard lock(state().mutex);
  return state().activations;
}

std::vector<SocialAppEvent> SocialSdk::sentEvents() {
  std::lock_guard lock(state().mutex);
  return state().events;
}

void SocialSdk::Reset() {
  std::lock_guard lock(state().mutex);
  state().initialized = false;
  state().initFails = false;
  state().activations = 0;
  state().events.clear();
}

}  // namespace eng
