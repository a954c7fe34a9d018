#include "targets.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <unistd.h>

#include "content/data_reader.h"
#include "pacing_figures.h"
#include "pacing_table.h"
#include "session_file.h"
#include "soak_csv.h"
#include "ads/ias_catalogue.h"
#include "ads/ias_manager.h"
#include "content/maps/city_generator.h"
#include "content/maps/lane_overrides.h"
#include "content/maps/map_params.h"
#include "content/templates/vehicle_templates.h"
#include "input/button_map.h"
#include "platform/engine.h"
#include "platform/input/input_axes.h"
#include "platform/input/input_replay.h"
#include "platform/ui/ui_layout.h"
#include "services/debug_settings.h"
#include "services/time_answer.h"
#include "session/growable_buffer.h"
#include "session/nrbf_reader.h"
#include "session/record_checks.h"
#include "session/record_serializer.h"
#include "session/save_data_manager.h"

namespace vandrell::fuzz {
namespace {

// The checkout's content folder, found beside the program.
std::filesystem::path ContentData() { return eng::ContentFolder(); }

Bytes FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::vector<Bytes> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::vector<Bytes> out;
  for (const auto& file : files) out.push_back(FileBytes(file));
  return out;
}

std::string Text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }
Bytes ToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Records like the game's: grown lists, equipment, stat tiers, some of them empty.
AnalyticsStore SampleProgress(size_t bikes, size_t collectables) {
  AnalyticsStore a;
  a.PlayerCash = 123456;
  a.TotalPlayTime = 4321.5f;
  a.LastSessionTimestamp = 1767225600;
  a.collectables.assign(collectables, false);
  for (size_t i = 0; i < collectables; i += 3) a.collectables[i] = true;
  for (size_t i = 0; i < bikes; ++i) {
    a.vehicleOwnership.push_back(i % 2 == 0);
    a.vehicleAlertedAsUnlockable.push_back(i == 0);
    a.equippedPaintId.push_back(int(i) - 1);
    a.equippedWheelId.push_back(-1);
    a.equippedUnderglowId.push_back(int(i % 3));
    a.equippedDecalId.push_back(-1);
    a.ownedStatUpgradeTier.push_back(std::vector<int>(i % 3, 1));
  }
  a.riderOwnership = {true, false, true};
  return a;
}

template <typename Store>
Bytes Serialized(const Store& record) {
  GrowableBuffer buffer;
  RecordSerializer::Serialize(buffer, record);
  auto written = buffer.written();
  return Bytes(written.begin(), written.end());
}

std::vector<Bytes> RecordSeeds() {
  return {Serialized(SettingsStore()), Serialized(SettingsStore(false, true, GameManager::ControlMethods::Tilt)),
          Serialized(AnalyticsStore()), Serialized(SampleProgress(4, 30)), Serialized(SampleProgress(10, 150))};
}

void DecodeRecord(const Bytes& bytes) {
  const Nrbf::Document doc = Nrbf::Read(bytes);
  if (doc.root().typeName == "SettingsStore") RecordChecks::Check(RecordSerializer::ToSettings(doc));
  else {
    AnalyticsStore progress = RecordSerializer::ToAnalytics(doc);
    RecordChecks::ResetUnreadCounters(progress);
    RecordChecks::Check(progress);
  }
}

SaveDataManager& Codec() {
  static SaveDataManager codec;
  return codec;
}

void DecodeStoredText(const Bytes& bytes) {
  const std::string text = Text(bytes);
  // The stored text says nothing of its record type: both readings are tried, as a load would.
  try {
    Codec().DecryptString(text, SettingsStore());
  } catch (const std::exception&) {
  }
  Codec().DecryptString(text, AnalyticsStore());
}

// A broken layout logs its error and builds nothing; a good one is built and destroyed.
// The engine is left standing at exit: its scene outlives the engine's own tables otherwise.
void LoadLayout(const Bytes& bytes) {
  static Engine* engine = new Engine;
  if (GameObject* root = LoadUiLayoutText(Text(bytes), nullptr, "fuzz.json")) engine->scene().DestroyImmediate(root);
}

// The house-ad catalogue the way the download reads it: size and nesting limits, the strict
// reader, then each slot's id, links and image name through the same checks.
void ReadHouseAdCatalogue(const Bytes& bytes) {
  const std::string body = Text(bytes);
  if (body.size() > IAS_Manager::kMaxCatalogueBytes || !ias::JsonNestingWithin(body, IAS_Manager::kMaxCatalogueNesting))
    return;
  const DataValue json = DataValue::Parse(body, "house-ad catalogue");
  if (json.kind() != DataValue::Kind::Object || !json.Has("slots")) return;
  const DataValue& slots = json["slots"];
  if (slots.kind() != DataValue::Kind::Array) return;
  auto text = [](const DataValue& entry, const char* key) {
    return entry.Has(key) && entry[key].kind() == DataValue::Kind::String ? entry[key].AsString() : std::string();
  };
  for (size_t i = 0; i < slots.size(); ++i) {
    const DataValue& entry = slots[i];
    if (entry.kind() != DataValue::Kind::Object) continue;
    const std::string slotId = text(entry, "slotid");
    if (!ias::ParseSlotInt(slotId) || !ias::ParseSlotChar(slotId) || !ias::IsPlainSlotId(slotId)) continue;
    const std::string imgUrl = text(entry, "imgurl"), adUrl = text(entry, "adurl");
    ias::PackageNameFromAdUrl(adUrl, i % 2 == 0);
    if (const std::optional<std::string> extension = ias::ImageExtension(imgUrl))
      ias::CacheFileName(slotId + *extension);
    ias::IsFetchableImageUrl(ias::ToHttps(imgUrl));
    ias::IsOpenableStoreLink(ias::ToHttps(adUrl));
  }
}

std::vector<Bytes> HouseAdSeeds() {
  const std::string entry =
      R"({"slotid": "1a", "updatetime": 1700000000, "active": true, "adurl": "https://play.google.com/store/apps/details?id=com.example.game", "imgurl": "https://ads.example.com/uploads/adverts/a.png"})";
  return {ToBytes("{\"slots\": [" + entry + "]}"),
          ToBytes("{\"slots\": [" + entry + ", " + entry + R"(, {"slotid": "2b", "active": false, "adurl": "market://details?id=x", "imgurl": "http://x/y.jpg"}]})")};
}

// Readers that take a file get the input written to a scratch file in a folder of this process,
// removed at exit.
std::filesystem::path Scratch(const std::string& name, const Bytes& bytes) {
  static const struct Folder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("vandrell-fuzz-" + std::to_string(getpid()));
    Folder() { std::filesystem::create_directories(path); }
    ~Folder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  } folder;
  const std::filesystem::path file = folder.path / name;
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()),
                                                                std::streamsize(bytes.size()));
  return file;
}

// A ride read, then its first frames played the way the game polls them.
void ReadReplay(const Bytes& bytes) {
  std::string error;
  std::optional<ReplayFile> replay = ReplayFile::Parse(Text(bytes), "fuzz.replay", error);
  if (!replay) return;
  if (replay->frameCount() > ReplayFile::kMaxFrames) std::abort();
  ReplayInput input(std::move(replay->runs));
  DeviceState state;
  for (int i = 0; i < 300; ++i) input.Poll(state);
}

std::vector<Bytes> ReplaySeeds() {
  return {FileBytes(ContentData().parent_path() / "tests" / "replay" / "ride_map1.replay"),
          ToBytes("vandrell-replay 1\nseed 3\nmap 0\nframes\n12 0.0166666675 k W,LeftShift m 640 360\n"
                  "3 0.02 t 0:b:10:20:1:-1:1;3:e:5:6:0:0:2 x 1:0:-0.75 j 1:5061642058 i c3a920\n1000000 0.016\n")};
}

// The first city's lanes, which edits are applied to.
const MapTrafficData& CityTraffic() {
  static const MapTrafficData traffic = GenerateCity(LoadMapParams(0)).traffic;
  return traffic;
}

void ApplyLaneEdits(const Bytes& bytes) {
  const std::vector<LaneOverride> edits = LoadLaneOverrides(Scratch("map0_lanes.json", bytes));
  MapTrafficData traffic = CityTraffic();
  ApplyLaneOverrides(traffic, edits, "map0_lanes.json");
  for (const LaneOverride& e : edits) {
    const LaneBezierHandler& lane = traffic.RoadData[size_t(e.road)].Lanes[size_t(e.lane)].Bezier;
    if (!(lane.CachedLength > 0.0f)) std::abort();  // an applied edit has a length to move along
  }
}

std::vector<Bytes> LaneEditSeeds() {
  const MapTrafficData& traffic = CityTraffic();
  std::vector<LaneOverride> edits = {CaptureLaneOverride(traffic, 0, 0), CaptureLaneOverride(traffic, 1, 0)};
  LaneBezierHandler bent = traffic.RoadData[2].Lanes[0].Bezier;
  bent.AddBezierPoint();
  bent.AddBezierPoint();
  edits.push_back({2, 0, bent.StartPoint, bent.EndPoint, bent.BezierPoints});
  const std::filesystem::path file = Scratch("seed_lanes.json", {});
  SaveLaneOverrides(file, edits);
  return {FileBytes(file), ToBytes(R"({"lanes": []})")};
}

// The workshop's catalogue built into a scene of its own, which is cleared after each input.
void BuildWorkshop(const Bytes& bytes) {
  static Engine* engine = new Engine;
  static VehicleManager* vehicles = &engine->scene().CreateObject("Vehicles").AddComponent<VehicleManager>();
  // Everything built hangs under inactive roots, which Find does not see: each root but the
  // catalogue's own goes, also after a rejection half way.
  struct Clear {
    ~Clear() {
      for (GameObject* root : engine->scene().roots())
        if (root != &vehicles->gameObject()) engine->scene().DestroyImmediate(root);
    }
  } clear;
  BuildWorkshopCatalogue(engine->scene(), *vehicles, DataValue::Parse(Text(bytes), "workshop.json"));
}

// A house-ad poster as the download and the cache read it: the side limit from the header.
void DecodePoster(const Bytes& bytes) {
  Png::Size(bytes);
  const Image image = Png::Decode(bytes, IAS_Manager::kMaxImageSide);
  if (image.width > IAS_Manager::kMaxImageSide || image.height > IAS_Manager::kMaxImageSide) std::abort();
  if (!image.empty() && image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) std::abort();
}

std::vector<Bytes> PosterSeeds() {
  std::vector<Bytes> seeds;
  for (const auto& [width, height] : {std::pair{16, 8}, std::pair{3, 40}}) {
    Image image{width, height, {}};
    for (int i = 0; i < width * height; ++i)
      image.rgba.insert(image.rgba.end(), {uint8_t(i * 7), uint8_t(255 - i), uint8_t(i % 3 * 100), uint8_t(i % 2 ? 255 : 128)});
    seeds.push_back(Png::Encode(image));
  }
  return seeds;
}

// An autopilot session file as the pacing report and the soak read it, through the table and
// the CSV (the plots are gnuplot's).
void ReportSession(const Bytes& bytes) {
  std::string error;
  const auto session = ParseSession(Text(bytes), "session.json", &error);
  if (!session) throw std::runtime_error(error);
  const std::vector<PacingFigures> figures = ComputePacingFigures({*session});
  PacingMarkdown(figures, {}, "");
  SoakCsv(*session);
  JudgeSoak(*session);
}

}  // namespace

const std::vector<Target>& AllTargets() {
  static const std::vector<Target> targets = {
      {"record", RecordSeeds, DecodeRecord},
      {"stored_text",
       [] {
         std::vector<Bytes> seeds;
         seeds.push_back(ToBytes(Codec().EncryptData(SettingsStore())));
         seeds.push_back(ToBytes(Codec().EncryptData(SampleProgress(6, 60))));
         return seeds;
       },
       DecodeStoredText},
      {"json", [] { return FilesIn(ContentData()); }, [](const Bytes& b) { DataValue::Parse(Text(b), "fuzz.json"); }},
      {"map_params", [] { return FilesIn(ContentData() / "maps"); },
       [](const Bytes& b) { ReadMapParams(DataValue::Parse(Text(b), "map.json")); }},
      {"input_axes", [] { return std::vector<Bytes>{FileBytes(ContentData() / "input_axes.json")}; },
       [](const Bytes& b) { ParseAxisDefinitions(Text(b)); }},
      {"button_map", [] { return std::vector<Bytes>{FileBytes(ContentData() / "button_map.json")}; },
       [](const Bytes& b) { ParseButtonMap(Text(b), "button_map.json"); }},
      {"layout", [] { return FilesIn(ContentData() / "ui"); }, LoadLayout},
      {"time_answer",
       [] {
         return std::vector<Bytes>{ToBytes(R"({"Timestamp": 1798675200, "ValidationToken": "0123456789abcdef"})"),
                                   ToBytes(R"({"ValidationToken": "x", "Timestamp": 1798675200, "extra": null})")};
       },
       [](const Bytes& b) { TimeAnswer::IsPlausible(TimeAnswer::Parse(Text(b)).timestamp); }},
      {"house_ads", HouseAdSeeds, ReadHouseAdCatalogue},
      {"replay", ReplaySeeds, ReadReplay},
      {"lane_edits", LaneEditSeeds, ApplyLaneEdits},
      {"workshop", [] { return std::vector<Bytes>{FileBytes(ContentData() / "workshop.json")}; }, BuildWorkshop},
      {"debug_tools", [] { return std::vector<Bytes>{FileBytes(ContentData() / "debug_tools.json")}; },
       [](const Bytes& b) { LoadDebugSettings(Scratch("debug_tools.json", b)); }},
      {"poster", PosterSeeds, DecodePoster},
      {"session_file", [] { return FilesIn(ContentData().parent_path() / "tests" / "tools" / "pacing_report" / "fixtures"); },
       ReportSession},
  };
  return targets;
}

}  // namespace vandrell::fuzz
