#include "ui/message_popup_manager.h"

#include "ads/ad_manager.h"
#include "audio/sound_manager.h"

namespace vandrell {

namespace {

void SetText(const Ref<UiLabel>& label, const std::string& text) {
  if (label) label->SetText(text);
}

void SetActive(const Ref<GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

void MessagePopupManager::Awake() {
  ClaimFirstInstance(Instance, this);
}

void MessagePopupManager::OnDestroy() {
  ReleaseInstance(Instance, this);
}

void MessagePopupManager::ShowMessage(const std::string& Title, const std::string& Body) {
  ShowStandardMessage(Title, Body, nullptr, "Ok");
}

void MessagePopupManager::ShowMessage(const std::string& Title, const std::string& Body, CallbackFunction Y) {
  ShowStandardMessage(Title, Body, std::move(Y), "Ok");
}

void MessagePopupManager::ShowMessage(const std::string& Title, const std::string& Body, CallbackFunction Y,
                                      const std::string& ConfirmString) {
  ShowStandardMessage(Title, Body, std::move(Y), ConfirmString);
}

void MessagePopupManager::ShowMessage(const std::string& Title, const std::string& Body, CallbackFunction Y,
                                      CallbackFunction N) {
  ShowQuestionMessage(Title, Body, std::move(Y), std::move(N), "Yes", "No");
}

void MessagePopupManager::ShowMessage(const std::string& Title, const std::string& Body, CallbackFunction Y,
                                      CallbackFunction N, const std::string& YesString,
                                      const std::string& NoString) {
  ShowQuestionMessage(Title, Body, std::move(Y), std::move(N), YesString, NoString);
}

void MessagePopupManager::Open(const std::string& Title, const std::string& Body, bool question) {
  ShouldRunCleanup = false;
  openedFrame_ = Time::frameCount();
  if (SoundManager* sound = SoundManager::Instance)
    sound->PlaySound(SoundManager::SoundList::NotificationBeep, 1, 1, false);
  SetActive(Container, true);
  SetText(TitleLabel, Title);
  SetText(BodyLabel, Body);
  SetActive(YesContainer, question);
  SetActive(NoContainer, question);
  SetActive(OkContainer, !question);
}

void MessagePopupManager::ShowStandardMessage(const std::string& Title, const std::string& Body, CallbackFunction Y,
                                              const std::string& ConfirmString) {
  Open(Title, Body, false);
  SetText(OkLabel, ConfirmString);
  StoredYesFunction = std::move(Y);
  HoldBanner();
}

void MessagePopupManager::HoldBanner() {
  if (holdsBanner_) return;
  if (AdManager* ads = AdManager::instance) {
    ads->HideBannerAd(true);
    holdsBanner_ = true;
  }
}

void MessagePopupManager::ShowQuestionMessage(const std::string& Title, const std::string& Body, CallbackFunction Y,
                                              CallbackFunction N, const std::string& YesString,
                                              const std::string& NoString) {
  Open(Title, Body, true);
  SetText(YesLabel, YesString);
  SetText(NoLabel, NoString);
  StoredYesFunction = std::move(Y);
  StoredNoFunction = std::move(N);
  HoldBanner();
}

void MessagePopupManager::Press(const CallbackFunction& callback) {
  ShouldRunCleanup = true;
  // A copy, because the callback may open a popup that replaces the stored one.
  if (CallbackFunction run = callback) run();
  if (ShouldRunCleanup) CleanupStoredFunctions();
}

void MessagePopupManager::OnYesClick() { Press(StoredYesFunction); }

void MessagePopupManager::OnNoClick() { Press(StoredNoFunction); }

void MessagePopupManager::CloseForScreenChange() {
  if (isOpen() && openedFrame_ != Time::frameCount()) CleanupStoredFunctions();
}

void MessagePopupManager::CleanupStoredFunctions() {
  StoredYesFunction = nullptr;
  StoredNoFunction = nullptr;
  SetActive(Container, false);
  if (!holdsBanner_) return;
  holdsBanner_ = false;
  // Releasing the hold brings back the banner the screen had before the popup; a screen
  // without one stays without.
  if (AdManager* ads = AdManager::instance) ads->ShowBannerAd(false);
}

}  // namespace vandrell
