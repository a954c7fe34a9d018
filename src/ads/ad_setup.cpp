#include "ads/ad_setup.h"

#include <filesystem>

#include "ads/ad_placeholders.h"
#include "ads/banner_placement.h"

namespace vandrell {

namespace {

std::vector<std::string> Strings(const DataValue& list) {
  std::vector<std::string> out;
  for (size_t i = 0; i < list.size(); ++i) out.push_back(list[i].AsString());
  return out;
}

std::vector<AdManager::AdFloorIDs> Floors(const DataValue& slots) {
  std::vector<AdManager::AdFloorIDs> out;
  for (size_t i = 0; i < slots.size(); ++i) out.push_back({Strings(slots[i])});
  return out;
}

AdManager::PlatformAdData ReadPlatformData(const DataValue& d) {
  AdManager::PlatformAdData data;
  data.appId = d["appId"].AsString();
  data.interstitialFloorData = Floors(d["interstitialFloorData"]);
  data.bannerFloorData = Floors(d["bannerFloorData"]);
  data.rewardFloorData = Floors(d["rewardFloorData"]);
  data.rewardedInterstitialFloorData = Floors(d["rewardedInterstitialFloorData"]);
  data.interstitialId = Strings(d["interstitialId"]);
  data.bannerId = Strings(d["bannerId"]);
  data.rewardId = Strings(d["rewardId"]);
  data.rewardedInterstitialId = Strings(d["rewardedInterstitialId"]);
  data.tagForChildDirectedTreatment = d["tagForChildDirectedTreatment"].AsBool();
  data.testDeviceIds = Strings(d["testDeviceIds"]);
  return data;
}

AdManager::BannerSizeType ReadBannerType(const DataValue& value) {
  using T = AdManager::BannerSizeType;
  const std::string& name = value.AsString();
  if (name == "NONE") return T::NONE;
  if (name == "SMARTBANNER") return T::SMARTBANNER;
  if (name == "BANNER") return T::BANNER;
  if (name == "LEADERBOARD") return T::LEADERBOARD;
  if (name == "MEDIUMRECTANGLE") return T::MEDIUMRECTANGLE;
  throw DataError("ads.json: unknown banner size " + name);
}

AdManager::AdPosition ReadPosition(const DataValue& value) {
  static const char* const names[] = {"Top", "Bottom", "TopLeft", "TopRight", "BottomLeft", "BottomRight", "Center"};
  for (int i = 0; i < 7; ++i) {
    if (value.AsString() == names[i]) return static_cast<AdManager::AdPosition>(i);
  }
  throw DataError("ads.json: unknown banner position " + value.AsString());
}

SimulatedAdRule ReadRule(const DataValue& r) {
  SimulatedAdRule rule;
  rule.fill = r["fill"].AsBool();
  rule.delayMilliseconds = r["delayMilliseconds"].AsInt(0, 600000);
  rule.errorCode = r["errorCode"].AsInt();
  rule.errorMessage = r["errorMessage"].AsString();
  rule.failShow = r["failShow"].AsBool();
  return rule;
}

}  // namespace

void ApplyAdSettings(AdManager& m, const DataValue& s) {
  m.enableAds = s["enableAds"].AsBool();
  m.debugLogging = s["debugLogging"].AsBool();
  m.enableTestMode = s["enableTestMode"].AsBool();
  m.mainPreloadBannerType = ReadBannerType(s["mainPreloadBannerType"]);
  m.mainDisplayPreloadBannerImmediately = s["mainDisplayPreloadBannerImmediately"].AsBool();
  m.mainPreloadBannerPosition = ReadPosition(s["mainPreloadBannerPosition"]);
  m.useInterstitialWaitScreen = s["useInterstitialWaitScreen"].AsBool();
  m.interstitialWaitScreenName = s["interstitialWaitScreen"].AsString();
  m.interstitialWaitTime = s["interstitialWaitTime"].AsFloat(0, 60);
  m.timeBetweenAdLoadRetry = s["timeBetweenAdLoadRetry"].AsFloat(0, 3600);
  m.maxAutomaticAdLoadRetries = s["maxAutomaticAdLoadRetries"].AsInt(0, 100);
  m.useCustomSmartBannerSize = s["useCustomSmartBannerSize"].AsBool();
  m.platformAdData.AndroidAdData = ReadPlatformData(s["android"]);
  m.platformAdData.IosAdData = ReadPlatformData(s["ios"]);
  m.CreateSlots();
}

SimulatedAdOptions ReadSimulatedAdOptions(const DataValue& n) {
  SimulatedAdOptions options;
  options.initDelayMilliseconds = n["initDelayMilliseconds"].AsInt(0, 600000);
  const DataValue& adapters = n["adapters"];
  for (size_t i = 0; i < adapters.size(); ++i)
    options.adapters.push_back({adapters[i]["name"].AsString(), adapters[i]["ready"].AsBool()});
  options.internetReachable = n["internetReachable"].AsBool();
  options.playSeconds = n["playSeconds"].AsFloat(0, 600);
  options.reward = AdReward{n["reward"]["type"].AsString(), n["reward"]["amount"].AsNumber(0, 1e9)};
  options.pixelsPerDp = n["pixelsPerDp"].AsFloat(0.1f, 10);
  options.smartHeight = n["smartHeight"].AsInt(0, 1000);
  options.adaptiveHeight = n["adaptiveHeight"].AsInt(0, 1000);
  options.defaultRule = ReadRule(n["defaultRule"]);
  const DataValue& rules = n["rules"];
  for (const std::string& unit : rules.keys()) options.rules[unit] = ReadRule(rules[unit]);
  return options;
}

AdManager& AddAdverts(GameObject& managers) {
  RegisterBannerPlacementComponents();
  const DataValue settings = DataValue::ReadFile(eng::ContentFolder() / "ads.json");
  SetAdPlatform(std::make_unique<SimulatedAdNetwork>(ReadSimulatedAdOptions(settings["simulatedNetwork"])));
  AdManager& manager = managers.AddComponent<AdManager>();
  ApplyAdSettings(manager, settings);
  managers.AddComponent<AdPlaceholders>();
  return manager;
}

}  // namespace vandrell
