#pragma once
// The in-game toast line: fades in, stays, fades out, and queues further messages.

#include <string>
#include <vector>

#include "platform/engine.h"

namespace vandrell {

struct QueuedIngameMessageStorage {
  std::string Message;
  float TimeUntilFade = 5;    // seconds
  float TimeOfFadeInOut = 1;  // seconds

  QueuedIngameMessageStorage(std::string message, float timeUntilFade, float timeOfFadeInOut)
      : Message(std::move(message)), TimeUntilFade(timeUntilFade), TimeOfFadeInOut(timeOfFadeInOut) {}
};

class IngameMessageManager : public Component {
 public:
  static inline IngameMessageManager* Instance = nullptr;

  Ref<UiWidget> MessageContainer;
  Ref<UiLabel> MessageLabel;
  float ActiveMessageDisplayTime = 0;  // seconds since the current message started
  float ActiveMessageFadeTime = 0;     // seconds: when it starts to fade out
  float FadeInOutTime = 0;             // seconds: length of each fade
  bool IsMessageVisible = false;
  std::vector<QueuedIngameMessageStorage> MessageQueue;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void ShowMessage(const std::string& Message, float TimeUntilFade, float TimeOfFadeInOut, bool ForceShow);
  void ShowNextQueuedMessage();

 private:
  float alpha() const { return MessageContainer ? MessageContainer->alpha() : 0; }
  void SetAlpha(float alpha);
};

}  // namespace vandrell
