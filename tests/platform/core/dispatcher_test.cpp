#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/engine.h"

namespace eng {
namespace {

TEST(DispatcherTest, KeepsEachThreadsOrderUnderConcurrentPosting) {
  MainThreadDispatcher::Clear();
  constexpr int kThreads = 8;
  constexpr int kPerThread = 2000;
  std::vector<std::vector<int>> seen(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &seen] {
      for (int i = 0; i < kPerThread; ++i) {
        MainThreadDispatcher::Post([t, i, &seen] { seen[t].push_back(i); });
      }
    });
  }
  Engine engine;
  // Frames drain while the threads are still posting.
  while (true) {
    bool running = false;
    for (auto& s : seen) running |= s.size() < kPerThread;
    if (!running) break;
    engine.StepFrame(0.001f);
  }
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), size_t(kPerThread));
    for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
  }
}

TEST(DispatcherTest, WorkPostedWhileDrainingWaitsForTheNextFrame) {
  MainThreadDispatcher::Clear();
  Engine engine;
  int ran = 0;
  MainThreadDispatcher::Post([&] {
    ++ran;
    MainThreadDispatcher::Post([&] { ++ran; });
  });
  engine.StepFrame(0.01f);
  EXPECT_EQ(ran, 1);
  engine.StepFrame(0.01f);
  EXPECT_EQ(ran, 2);
}

}  // namespace
}  // namespace eng
