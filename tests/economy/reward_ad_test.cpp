#include <gtest/gtest.h>

#include "ads/ad_manager.h"
#include "economy/reward_ad_manager.h"
#include "economy_fixture.h"
#include "support/stand_ins.h"
#include "ui/message_popup_manager.h"

namespace vandrell {
namespace {

class RewardAdTest : public test::EconomyTest {
 protected:
  RewardAdManager& BuildRewards() {
    Build({});
    GameObject& managers = Create("Rewards");
    popups = &managers.AddComponent<test::PopupRecorder>();
    auto& rewards = managers.AddComponent<RewardAdManager>();
    rewards.activeRewardAd = "reward_coins";
    return rewards;
  }
  test::PopupRecorder* popups = nullptr;
};

TEST_F(RewardAdTest, ARewardArrivingSoonAfterTheCloseStillPays) {
  BuildRewards();
  const int before = Cash();
  AdManager::OnRewardAdClosed.Raise();
  engine().RunFrames(30, 0.02f);
  AdManager::OnRewardAdRewarded.Raise(AdReward{});
  engine().RunFrames(200, 0.02f);
  EXPECT_EQ(Cash(), before + 3500);
  EXPECT_EQ(popups->titles, std::vector<std::string>{"CASH REWARDED!"});
  EXPECT_EQ(popups->bodies,
            std::vector<std::string>{"YOU'VE JUST BEEN REWARDED WITH :credit: 3,500 FOR WATCHING AN ADVERT!"});
}

TEST_F(RewardAdTest, AnAdvertClosedWithoutRewardPaysNothingAfterTwoSeconds) {
  RewardAdManager& rewards = BuildRewards();
  const int before = Cash();
  AdManager::OnRewardAdClosed.Raise();
  engine().RunFrames(90, 0.02f);
  EXPECT_TRUE(popups->titles.empty());
  engine().RunFrames(20, 0.02f);
  EXPECT_EQ(popups->titles, std::vector<std::string>{"Reward Advert Cancelled!"});
  EXPECT_EQ(Cash(), before);
  EXPECT_TRUE(rewards.activeRewardAd.empty());

  // A reward with nothing pending only logs.
  AdManager::OnRewardAdRewarded.Raise(AdReward{});
  engine().RunFrames(2, 0.02f);
  EXPECT_EQ(Cash(), before);
  EXPECT_TRUE(Logged(errors_, "OnRewardAdRewarded had a blank activeRewardAd"));
}

}  // namespace
}  // namespace vandrell
