#include <gtest/gtest.h>

#include <cmath>

#include "ui_fixture.h"

namespace eng {
namespace {

class TweenTest : public UiFixture {};

TEST_F(TweenTest, RunsInRealTimeWhilePausedAndStopsAtItsEnd) {
  UiSprite& s = Add<UiSprite>("fade", {0, 0}, {10, 10});
  TweenAlpha& t = s.gameObject().AddComponent<TweenAlpha>();
  t.from = 0;
  t.to = 1;
  t.duration = 1;
  int finished = 0;
  t.onFinished = [&] { ++finished; };
  t.ResetToBeginning();
  t.PlayForward();
  Time::SetTimeScale(0);
  for (int i = 0; i < 5; ++i) Frame(0.1f);
  EXPECT_NEAR(s.alpha(), 0.5f, 1e-4);
  for (int i = 0; i < 6; ++i) Frame(0.1f);
  EXPECT_FLOAT_EQ(s.alpha(), 1);
  EXPECT_FALSE(t.enabled());
  EXPECT_EQ(finished, 1);

  t.PlayReverse();
  for (int i = 0; i < 3; ++i) Frame(0.1f);
  EXPECT_NEAR(s.alpha(), 0.7f, 1e-4);
  t.ResetToBeginning();  // the beginning of a reverse play is the end
  EXPECT_FLOAT_EQ(s.alpha(), 1);
  Time::SetTimeScale(1);
}

TEST_F(TweenTest, PingPongColourFlashesUntilDisabled) {
  UiSprite& s = Add<UiSprite>("flash", {0, 0}, {10, 10});
  TweenColor& t = s.gameObject().AddComponent<TweenColor>();
  t.from = Color::black;
  t.to = Color::white;
  t.duration = 1;
  t.style = TweenStyle::PingPong;
  t.PlayForward();
  for (int i = 0; i < 15; ++i) Frame(0.1f);
  EXPECT_NEAR(s.color().r, 0.5f, 1e-3);  // 1.5 s: on the way back
  EXPECT_FALSE(t.playingForward());
  t.ResetToBeginning();
  t.SetEnabled(false);
  Frame(0.1f);
  EXPECT_NEAR(s.color().r, 1, 1e-3);  // reset to the start of the backward leg, then held
}

TEST_F(TweenTest, PositionAndScaleEaseAndWaitForTheirDelay) {
  UiWidget& w = Add<UiWidget>("slide", {0, 0}, {10, 10});
  TweenPosition& move = w.gameObject().AddComponent<TweenPosition>();
  move.from = {0, 0, 0};
  move.to = {100, 0, 0};
  move.delay = 0.2f;
  move.PlayForward();
  TweenScale& grow = w.gameObject().AddComponent<TweenScale>();
  grow.from = Vector3::one;
  grow.to = {2, 2, 1};
  grow.method = TweenMethod::EaseIn;
  grow.PlayForward();
  for (int i = 0; i < 7; ++i) Frame(0.1f);
  EXPECT_NEAR(w.transform().localPosition().x, 50, 1e-3);
  // Eased in: 1 - cos(0.7 * 90 degrees) of the way, behind the linear 0.7.
  EXPECT_NEAR(w.transform().localScale().x, 2 - std::cos(0.35f * 3.14159265f), 1e-3);
}

}  // namespace
}  // namespace eng
