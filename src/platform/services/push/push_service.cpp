#include "platform/services/push/push_service.h"

#include <mutex>

#include "platform/services/store/service_thread.h"

namespace eng {
namespace {

struct State {
  std::mutex mutex;
  std::set<std::string> topics;
  PushTaskOutcome outcome = PushTaskOutcome::Succeeded;
  std::string error;
  std::function<void(const std::string&)> onToken, onMessage;
};

State& state() {
  static State s;
  return s;
}

void RunTask(const std::string& topic, bool subscribe, PushService::TaskDone done) {
  ServiceThread::Run([topic, subscribe, done = std::move(done)] {
    PushTaskOutcome outcome;
    std::string error;
    {
      std::lock_guard lock(state().mutex);
      outcome = state().outcome;
      error = state().error;
      if (outcome == PushTaskOutcome::Succeeded) {
        if (subscribe)
          state().topics.insert(topic);
        else
          state().topics.erase(topic);
      }
    }
    done(outcome, error);
  });
}

using Handler = std::function<void(const std::string&)>;

void Deliver(Handler State::*slot, std::string text) {
  ServiceThread::Run([slot, text = std::move(text)] {
    Handler handler;
    {
      std::lock_guard lock(state().mutex);
      handler = state().*slot;
    }
    if (handler) handler(text);
  });
}

}  // namespace

void PushService::SubscribeAsync(const std::string& topic, TaskDone done) { RunTask(topic, true, std::move(done)); }
void PushService::UnsubscribeAsync(const std::string& topic, TaskDone done) { RunTask(topic, false, std::move(done)); }

void PushService::SetTokenReceivedHandler(std::function<void(const std::string&)> handler) {
  std::lock_guard lock(state().mutex);
  state().onToken = std::move(handler);
}

void PushService::SetMessageReceivedHandler(std::function<void(const std::string&)> handler) {
  std::lock_guard lock(state().mutex);
  state().onMessage = std::move(handler);
}

void PushService::SetTaskOutcome(PushTaskOutcome outcome, std::string error) {
  std::lock_guard lock(state().mutex);
  state().outcome = outcome;
  state().error = std::move(error);
}

std::set<std::string> PushService::subscribedTopics() {
  std::lock_guard lock(state().mutex);
  return state().topics;
}

void PushService::DeliverToken(std::string token) { Deliver(&State::onToken, std::move(token)); }
void PushService::DeliverMessage(std::string sender) { Deliver(&State::onMessage, std::move(sender)); }

void PushService::Reset() {
  std::lock_guard lock(state().mutex);
  state().topics.clear();
  state().outcome = PushTaskOutcome::Succeeded;
  state().error.clear();
  state().onToken = nullptr;
  state().onMessage = nullptr;
}

}  // namespace eng
