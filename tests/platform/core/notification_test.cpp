#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/engine.h"

namespace eng {
namespace {

TEST(NotificationTest, SubscribeRaiseUnsubscribe) {
  Notification<int> changed;
  int sum = 0;
  auto a = changed.Subscribe([&](int v) { sum += v; });
  changed.Subscribe([&](int v) { sum += 10 * v; });
  changed.Raise(2);
  EXPECT_EQ(sum, 22);
  changed.Unsubscribe(a);
  changed.Raise(1);
  EXPECT_EQ(sum, 32);
}

TEST(NotificationTest, HandlerMayUnsubscribeItselfWhileRaised) {
  Notification<> ready;
  int calls = 0;
  Notification<>::Token token = 0;
  token = ready.Subscribe([&] {
    ++calls;
    ready.Unsubscribe(token);
  });
  ready.Raise();
  ready.Raise();
  EXPECT_EQ(calls, 1);
}

TEST(NotificationTest, ConcurrentSubscribersAreNotLost) {
  Notification<> n;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) n.Subscribe([] {});
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(n.Count(), 800u);
}

}  // namespace
}  // namespace eng
