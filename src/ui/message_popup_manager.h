#pragma once
// The modal popup: a message with one button or a question with two, each button running an
// optional callback.

#include <functional>
#include <string>

#include "platform/engine.h"

namespace vandrell {

using CallbackFunction = std::function<void()>;

class MessagePopupManager : public Component {
 public:
  static inline MessagePopupManager* Instance = nullptr;
  static inline MessagePopupManager*& instance = Instance;

  Ref<GameObject> Container;
  Ref<UiLabel> TitleLabel, BodyLabel;
  Ref<GameObject> YesContainer, NoContainer, OkContainer;
  Ref<UiLabel> YesLabel, NoLabel, OkLabel;
  CallbackFunction StoredYesFunction, StoredNoFunction;
  bool ShouldRunCleanup = false;

  void Awake() override;
  void OnDestroy() override;

  // Virtual so session tests can read the message shown.
  virtual void ShowMessage(const std::string& Title, const std::string& Body);
  void ShowMessage(const std::string& Title, const std::string& Body, CallbackFunction Y);
  void ShowMessage(const std::string& Title, const std::string& Body, CallbackFunction Y,
                   const std::string& ConfirmString);
  void ShowMessage(const std::string& Title, const std::string& Body, CallbackFunction Y, CallbackFunction N);
  void ShowMessage(const std::string& Title, const std::string& Body, CallbackFunction Y, CallbackFunction N,
                   const std::string& YesString, const std::string& NoString);
  void ShowStandardMessage(const std::string& Title, const std::string& Body, CallbackFunction Y,
                           const std::string& ConfirmString);
  void ShowQuestionMessage(const std::string& Title, const std::string& Body, CallbackFunction Y,
                           CallbackFunction N, const std::string& YesString, const std::string& NoString);
  void OnYesClick();
  void OnNoClick();
  void CleanupStoredFunctions();
  bool isOpen() const { return Container && Container->activeSelf(); }
  // A screen change takes the open popup with it, unless the popup came this same frame (then
  // it was opened for the new screen).
  void CloseForScreenChange();

 private:
  void Open(const std::string& Title, const std::string& Body, bool question);
  // The open popup holds the banner hidden once, however often it is replaced; closing
  // releases that one hold.
  void HoldBanner();
  bool holdsBanner_ = false;
  int openedFrame_ = -1;
  void Press(const CallbackFunction& callback);
};

}  // namespace vandrell
