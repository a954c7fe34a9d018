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

// Work left at shutdown points at what the scene held: it is dropped with the scene, never run
// later against freed objects, and a capture that posts again as it goes does not deadlock.
TEST(DispatcherTest, ShutdownDropsTheWorkLeftForTheMainThread) {
  MainThreadDispatcher::Clear();
  struct Target : Component {
    int* ran = nullptr;
    void OnApplicationQuit() override {
      MainThreadDispatcher::Post([this] { ++*ran; });
    }
  };
  struct PostsWhenDropped {
    ~PostsWhenDropped() { MainThreadDispatcher::Post([] {}); }
  };
  int ran = 0;
  {
    Engine engine;
    Target& target = CreateGameObject("target").AddComponent<Target>();
    target.ran = &ran;
    MainThreadDispatcher::Post([&target] { ++*target.ran; });
    MainThreadDispatcher::Post([dropped = std::make_shared<PostsWhenDropped>()] {});
    engine.Shutdown();
    EXPECT_EQ(ran, 0);
    // Only what the dropped capture posted as it went is left.
    EXPECT_EQ(MainThreadDispatcher::PendingCount(), 1u);
  }
  Engine next;
  next.StepFrame(0.01f);
  EXPECT_EQ(ran, 0);
}

}  // namespace
}  // namespace eng
