#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine.h"

namespace eng {
namespace {

struct UiBenchScene {
  UiBenchScene() {
    ui = &engine.AddSystem(std::make_unique<UiSystem>(eng::ContentFolder().string()));
    ui->SetScreenSizeOverride(Vector2{1920, 1080});
    Log::SetEchoToStderr(false);
    root = &CreateGameObject("UI Root");
    root->AddComponent<UiRoot>();
    root->AddComponent<UiCamera>();
  }
  Engine engine;
  UiSystem* ui = nullptr;
  GameObject* root = nullptr;
};

// One headless frame of the sample screen: anchors, geometry and the Draw2D submission, beside
// a number of other scene objects (a city's worth at the larger count) that the UI never visits.
void BM_UiFrameSampleScreen(benchmark::State& state) {
  UiBenchScene s;
  for (int i = 0; i < state.range(0); ++i) CreateGameObject("prop");
  LoadUiLayoutFile(eng::ContentFolder().string() + "/ui/sample_screen.json", &s.root->transform());
  s.engine.StepFrame(1.0f / 60);
  for (auto _ : state) s.engine.StepFrame(1.0f / 60);
  state.counters["widgets"] = s.ui->lastDrawnWidgetCount();
}
BENCHMARK(BM_UiFrameSampleScreen)->Arg(0)->Arg(20000)->Unit(benchmark::kMicrosecond);

// Counters that change every frame: every label is laid out again each frame.
void BM_UiFrameChangingLabels(benchmark::State& state) {
  UiBenchScene s;
  std::vector<UiLabel*> labels;
  for (int i = 0; i < state.range(0); ++i) {
    GameObject& o = CreateGameObject("label", &s.root->transform());
    o.transform().SetLocalPosition({-600.0f + (i % 10) * 120, 300.0f - (i / 10) * 30, 0});
    UiLabel& l = o.AddComponent<UiLabel>();
    l.SetOverflow(TextOverflow::ResizeFreely);
    l.SetFontSize(20);
    labels.push_back(&l);
  }
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (size_t i = 0; i < labels.size(); ++i)
      labels[i]->SetText("[FFFF00]" + ThousandsText(frame * 37 + static_cast<long long>(i)) + "[-] :credit:");
    s.engine.StepFrame(1.0f / 60);
  }
}
BENCHMARK(BM_UiFrameChangingLabels)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_ParseMarkup(benchmark::State& state) {
  const std::string text =
      "[FFEE00][b]1234.5[/b][-] total miles driven\n[sup][FFBB00]12.5[-] this session[/sup]";
  for (auto _ : state) benchmark::DoNotOptimize(ParseMarkup(text));
}
BENCHMARK(BM_ParseMarkup);

// Laying out every text of the garage (its bike screen and the top bar) from scratch, as a
// language switch or a first frame does; the argument picks the language.
void CollectLabels(const nlohmann::json& node, std::vector<nlohmann::json>& labels) {
  for (const auto& c : node.value("components", nlohmann::json::array()))
    if (c.value("type", "") == "UiLabel") labels.push_back(c);
  for (const auto& child : node.value("children", nlohmann::json::array())) CollectLabels(child, labels);
}

void BM_LayOutGarageTexts(benchmark::State& state) {
  static const char* const languages[] = {"en", "de", "ja", "ar"};
  Catalogue::SetLanguage(eng::ContentFolder(), languages[state.range(0)]);
  state.SetLabel(languages[state.range(0)]);
  UiBenchScene s;
  std::vector<nlohmann::json> authored;
  for (const char* file : {"/ui/screens/bike_select.json", "/ui/screens/menu_top_bar.json"}) {
    std::ifstream in(eng::ContentFolder().string() + file);
    CollectLabels(nlohmann::json::parse(in), authored);
  }
  std::vector<UiLabel*> labels;
  for (const nlohmann::json& a : authored) {
    UiLabel& l = CreateGameObject("label", &s.root->transform()).AddComponent<UiLabel>();
    l.SetText(a.value("text", ""));
    l.SetFontSize(a.value("fontSize", 24.0f));
    const auto size = a.value("size", std::vector<float>{200, 40});
    l.SetDimensions(size[0], size[1]);
    const std::string overflow = a.value("overflow", "Shrink");
    l.SetOverflow(overflow == "Wrap" ? TextOverflow::Wrap
                  : overflow == "ResizeFreely" ? TextOverflow::ResizeFreely : TextOverflow::Shrink);
    labels.push_back(&l);
  }
  for (auto _ : state) {
    for (UiLabel* l : labels) {
      l->SetFontSize(l->fontSize());  // drops the laid-out block
      benchmark::DoNotOptimize(l->printedSize());
    }
  }
  state.counters["labels"] = static_cast<double>(labels.size());
  Catalogue::SetLanguage(eng::ContentFolder(), "en");
}
BENCHMARK(BM_LayOutGarageTexts)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace eng
