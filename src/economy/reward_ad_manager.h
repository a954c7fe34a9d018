#pragma once
// Cash for watching a rewarded advert, paid only when the advert layer reports the reward.

#include <string>

#include "platform/engine.h"
#include "platform/services.h"

namespace vandrell {

class RewardAdManager : public Component {
 public:
  static inline RewardAdManager* Instance = nullptr;
  // Raised with the rewarded slot's ready state whenever the watch-an-advert button should
  // refresh; the screen that carries the button listens.
  static inline Notification<bool> RewardButtonStateChanged;

  std::string activeRewardAd;  // "reward_coins" while a reward is pending
  bool didWatchFullAd = false;

  void Awake() override;
  void OnDestroy() override;

  bool IsRewardAdReady() const;
  void ShowRewardAd(const std::string& rewardId);

  void OnRewardAdReady();
  void OnRewardAdRewarded(const AdReward& reward);
  void OnRewardAdClosed();
  void OnRewardAdFailed(const AdError& error);

 private:
  Routine CheckRewardAfterClose();
  void RefreshRewardButton() const;

  int readyToken_ = 0, rewardedToken_ = 0, closedToken_ = 0, failedToken_ = 0;
};

}  // namespace vandrell
