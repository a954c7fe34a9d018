#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"

namespace eng {
namespace {

std::vector<std::string> calls;

class Recorder : public Component {
 public:
  explicit Recorder(std::string tag = "r") : tag_(std::move(tag)) {}
  void Awake() override { calls.push_back(tag_ + ".Awake"); }
  void OnEnable() override { calls.push_back(tag_ + ".OnEnable"); }
  void Start() override { calls.push_back(tag_ + ".Start"); }
  void Update() override { calls.push_back(tag_ + ".Update"); }
  void FixedUpdate() override { calls.push_back(tag_ + ".FixedUpdate"); }
  void LateUpdate() override { calls.push_back(tag_ + ".LateUpdate"); }
  void OnDisable() override { calls.push_back(tag_ + ".OnDisable"); }
  void OnDestroy() override { calls.push_back(tag_ + ".OnDestroy"); }

 private:
  std::string tag_;
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { calls.clear(); }
  Engine engine;
};

TEST_F(LifecycleTest, OneFrameRunsInEngineOrder) {
  engine.time().fixedDeltaTime = 0.02f;
  auto& go = engine.scene().CreateObject("a");
  go.AddComponent<Recorder>("a");
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  calls.clear();
  engine.StepFrame(0.02f);
  // Physics steps come before Start, so a new component's first fixed step waits a frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
  calls.clear();
  engine.StepFrame(0.02f);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, LateRunsAfterEveryUpdate) {
  auto& go = engine.scene().CreateObject();
  go.AddComponent<Recorder>("a");
  go.AddComponent<Recorder>("b");
  engine.StepFrame(0.001f);
  calls.clear();
  engine.StepFrame(0.001f);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectWakesAtFirstActivation) {
  auto& go = engine.scene().CreateObject();
  go.SetActive(false);
  go.AddComponent<Recorder>("a");
  engine.StepFrame(0.01f);
  EXPECT_TRUE(calls.empty());
  go.SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  go.SetActive(false);
  go.SetActive(true);
  // Awake happens once; enable and disable follow every change.
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable"}));
}

TEST_F(LifecycleTest, ChildOfInactiveParentStaysAsleep) {
  auto& parent = engine.scene().CreateObject("p");
  auto& child = engine.scene().CreateObject("c", &parent.transform());
  parent.SetActive(false);
  child.AddComponent<Recorder>("c");
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
  parent.SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentIsAwakeButGetsNoUpdates) {
  auto& go = engine.scene().CreateObject();
  auto& r = go.AddComponent<Recorder>("a");
  r.SetEnabled(false);
  engine.RunFrames(2, 0.01f);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable"}));
  calls.clear();
  r.SetEnabled(true);
  engine.StepFrame(0.01f);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrame) {
  class SelfDestroyer : public Component {
   public:
    void Update() override {
      CurrentScene().Destroy(&gameObject());
      calls.push_back(gameObject().destroyPending() ? "pending" : "gone");
    }
  };
  auto& go = engine.scene().CreateObject();
  go.AddComponent<SelfDestroyer>();
  go.AddComponent<Recorder>("b");
  Ref<GameObject> handle(go);
  engine.StepFrame(0.01f);
  // The second component still gets this frame's updates, then both are torn down.
  EXPECT_EQ(calls, (std::vector<std::string>{"b.Awake", "b.OnEnable", "b.Start", "pending",
                                             "b.Update", "b.LateUpdate", "b.OnDisable", "b.OnDestroy"}));
  EXPECT_FALSE(handle);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsScaledTime) {
  auto& go = engine.scene().CreateObject();
  Ref<GameObject> handle(go);
  engine.scene().Destroy(&go, 0.1f);
  engine.RunFrames(4, 0.02f);
  EXPECT_TRUE(handle);
  engine.RunFrames(2, 0.02f);
  EXPECT_FALSE(handle);
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
  class Spawner : public Component {
   public:
    void Update() override {
      if (!done) gameObject().AddComponent<Recorder>("n");
      done = true;
    }
    bool done = false;
  };
  auto& go = engine.scene().CreateObject();
  go.AddComponent<Spawner>();
  engine.StepFrame(0.01f);
  EXPECT_EQ(calls, (std::vector<std::string>{"n.Awake", "n.OnEnable"}));
  engine.StepFrame(0.01f);
  EXPECT_EQ(calls, (std::vector<std::string>{"n.Awake", "n.OnEnable", "n.Start", "n.Update", "n.LateUpdate"}));
}

TEST_F(LifecycleTest, FindAndLookUps) {
  auto& root = engine.scene().CreateObject("Root");
  auto& a = engine.scene().CreateObject("A", &root.transform());
  auto& b = engine.scene().CreateObject("B", &a.transform());
  b.AddComponent<Recorder>("b");
  b.SetTag("Player");
  EXPECT_EQ(engine.scene().Find("B"), &b);
  EXPECT_EQ(engine.scene().Find("Root/A/B"), &b);
  EXPECT_EQ(engine.scene().FindWithTag("Player"), &b);
  EXPECT_NE(root.GetComponentInChildren<Recorder>(), nullptr);
  a.SetActive(false);
  EXPECT_EQ(engine.scene().Find("B"), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_NE(root.GetComponentInChildren<Recorder>(true), nullptr);
  EXPECT_EQ(engine.scene().FindObjectsOfType<Recorder>().size(), 0u);
  EXPECT_EQ(engine.scene().FindObjectsOfType<Recorder>(true).size(), 1u);
}

TEST_F(LifecycleTest, QuitAndFocusCallOuts) {
  class AppWatcher : public Component {
   public:
    void OnApplicationFocus(bool f) override { calls.push_back(f ? "focus" : "blur"); }
    void OnApplicationQuit() override { calls.push_back("quit"); }
  };
  engine.scene().CreateObject().AddComponent<AppWatcher>();
  engine.SetApplicationFocus(false);
  engine.SetApplicationFocus(false);
  engine.SetApplicationFocus(true);
  engine.Shutdown();
  EXPECT_EQ(calls, (std::vector<std::string>{"blur", "focus", "quit"}));
}

}  // namespace
}  // namespace eng
