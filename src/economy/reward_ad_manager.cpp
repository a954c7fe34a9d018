#include "economy/reward_ad_manager.h"

#include "ads/ad_manager.h"
#include "economy/cash_manager.h"
#include "ui/click_lock_manager.h"
#include "ui/message_popup_manager.h"

namespace vandrell {

namespace {

constexpr const char* kCoinsReward = "reward_coins";
constexpr int kRewardCash = 3500;
constexpr float kLateRewardWait = 2;  // seconds of real time after the advert closes

void Popup(const std::string& title, const std::string& body) {
  if (MessagePopupManager::Instance) MessagePopupManager::Instance->ShowMessage(title, body);
}

}  // namespace

void RewardAdManager::Awake() {
  if (Instance) return;  // the first one wins, even one set before it woke
  ClaimFirstInstance(Instance, this);
  readyToken_ = AdManager::OnRewardAdReady.Subscribe([this] { OnRewardAdReady(); });
  rewardedToken_ = AdManager::OnRewardAdRewarded.Subscribe([this](AdReward reward) { OnRewardAdRewarded(reward); });
  closedToken_ = AdManager::OnRewardAdClosed.Subscribe([this] { OnRewardAdClosed(); });
  failedToken_ = AdManager::OnRewardAdFailedToLoad.Subscribe([this](AdError error) { OnRewardAdFailed(error); });
}

void RewardAdManager::OnDestroy() {
  if (Instance != this) return;
  AdManager::OnRewardAdReady.Unsubscribe(readyToken_);
  AdManager::OnRewardAdRewarded.Unsubscribe(rewardedToken_);
  AdManager::OnRewardAdClosed.Unsubscribe(closedToken_);
  AdManager::OnRewardAdFailedToLoad.Unsubscribe(failedToken_);
  Instance = nullptr;
}

bool RewardAdManager::IsRewardAdReady() const { return AdManager::instance && AdManager::instance->rewardIsReady[0]; }

void RewardAdManager::RefreshRewardButton() const { RewardButtonStateChanged.Raise(IsRewardAdReady()); }

void RewardAdManager::ShowRewardAd(const std::string& rewardId) {
  didWatchFullAd = false;
  AdManager* ads = AdManager::instance;
  if (!ads) return;
  if (!IsRewardAdReady()) {
    ads->LoadRewardAd(false);
    return;
  }
  activeRewardAd = rewardId;
  ads->ShowRewardAd(0);
}

void RewardAdManager::OnRewardAdReady() { RefreshRewardButton(); }

void RewardAdManager::OnRewardAdRewarded(const AdReward& /*reward*/) {
  didWatchFullAd = true;
  if (activeRewardAd.empty()) {
    Log::Error("OnRewardAdRewarded had a blank activeRewardAd");
  } else {
    if (activeRewardAd == kCoinsReward) {
      MainThreadDispatcher::Post([] {
        if (CashManager::Instance) CashManager::Instance->AddCash(kRewardCash, false);
        // Written with the thousands separator every other amount of the game has.
        Popup("CASH REWARDED!",
              "YOU'VE JUST BEEN REWARDED WITH :credit: " + ThousandsText(kRewardCash) + " FOR WATCHING AN ADVERT!");
      });
    }
    activeRewardAd.clear();
  }
  RefreshRewardButton();
}

void RewardAdManager::OnRewardAdFailed(const AdError& /*error*/) {
  if (activeRewardAd == kCoinsReward)
    Popup("Failed to show advert!",
          "Sorry but something went wrong and we failed to display the advert, please try again later!");
  RefreshRewardButton();
  activeRewardAd.clear();
}

void RewardAdManager::OnRewardAdClosed() { StartRoutine(CheckRewardAfterClose()); }

Routine RewardAdManager::CheckRewardAfterClose() {
  co_await NextFrame{};
  if (activeRewardAd.empty()) co_return;
  ClickLockManager* lock = ClickLockManager::Instance;
  if (lock)
    lock->ShowClickLock("CHECKING REWARD COMPLETION STATUS..\n[sup][FFFF00]HOLD ON![-][/sup]", true, false, false, false,
                        false);
  float waited = 0;  // seconds of real time
  while (!didWatchFullAd && waited < kLateRewardWait) {
    co_await NextFrame{};
    waited += Time::unscaledDeltaTime();
  }
  if (lock) lock->HideClickLock();
  co_await NextFrame{};
  if (didWatchFullAd) co_return;
  if (activeRewardAd == kCoinsReward)
    Popup("Reward Advert Cancelled!",
          "Sorry but you must watch the full advert to receive a reward! No cash has been rewarded..");
  RefreshRewardButton();
  activeRewardAd.clear();
}

}  // namespace vandrell
