#include "ads/ias_manager.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "ads/ias_storage.h"
#include "services/analytics_manager.h"
#include "services/cross_platform_manager.h"
#include "services/jar_loader.h"

namespace vandrell {

namespace {

constexpr char kCatalogueKey[] = "IASAdvertData";
constexpr char kGamesLoggedKey[] = "IASTotalGamesLogged";
constexpr char kMakerPackages[] = "com.tamsel.";
constexpr char kSecondBrandPackages[] = "com.wendrixgames.";

IAS_Manager* Supported() {
  IAS_Manager* manager = IAS_Manager::Instance;
  return manager && manager->storeSupportsIAS ? manager : nullptr;
}

std::string Trim(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return std::string(text.substr(begin, end - begin));
}

std::vector<std::string> SplitCommas(std::string_view text) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t comma = std::min(text.find(',', start), text.size());
    if (comma > start) parts.emplace_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  return parts;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

}  // namespace

void IAS_Manager::Awake() {
  if (!ClaimFirstInstance(Instance, this)) {
    CurrentScene().Destroy(this);
    return;
  }
  bundleId = CrossPlatformManager::GetUniversalPackageName();
  if (bundleId.empty()) bundleId = JarLoader::GetSelfPackageName();
  appVersion = Application::version();
  storeToken_ = CrossPlatformManager::OnStoreInitializeFinished.Subscribe([this] {
    if (!started_) StartRoutine(StartWhenStoreSettles());
    started_ = true;
  });
}

// The store may have finished starting before this manager existed.
void IAS_Manager::Start() {
  if (Instance != this || started_) return;
  if (CrossPlatformManager* store = CrossPlatformManager::instance; store && store->hasInitialized) {
    started_ = true;
    StartRoutine(StartWhenStoreSettles());
  }
}

void IAS_Manager::OnDestroy() {
  if (Instance != this) return;
  CrossPlatformManager::OnStoreInitializeFinished.Unsubscribe(storeToken_);
  Instance = nullptr;
}

Routine IAS_Manager::StartWhenStoreSettles() {
  for (int i = 0; i < kStoreSettleFrames; ++i) co_await NextFrame{};
  CrossPlatformManager::OnStoreInitializeFinished.Unsubscribe(storeToken_);
  storeToken_ = 0;
  BeginHouseAds();
}

void IAS_Manager::BeginHouseAds() {
  const auto choice = ias::ChooseCatalogue(CrossPlatformManager::GetActiveStore(),
                                           CrossPlatformManager::GetActiveDistributionStore(), bundleId, platform);
  const std::string& base = choice ? (choice->makerServer ? makerServerUrl : secondBrandServerUrl) : std::string();
  if (!choice || base.empty()) {
    storeSupportsIAS = false;
    if (choice) Log::Error("IAS has no server URL set for this store's catalogue");
    Log::Info("IAS not supported on the app store");
    return;
  }
  storeSupportsIAS = true;
  const std::string fileName = std::to_string(choice->fileNumber) + ".json";
  jsonUrls = {base + "/ad/" + fileName};
  Log::Info("IAS Init [" + std::to_string(internalScriptVersion) + "] " + bundleId + " (" + appVersion + ") (" +
            fileName + ") - ImpLog[" + (logAdImpressions ? "PASS" : "FAIL") + "] ClkLog[" +
            (logAdClicks ? "PASS" : "FAIL") + "]");
  UpdateInstalledPackages();
  const bool cached = LoadCachedCatalogue();
  StartRoutine(DownloadCatalogue());
  if (cached)
    for (int file = 0; file < int(advertData.size()); ++file) RefreshFile(file);
}

void IAS_Manager::UpdateInstalledPackages() {
  installedApps.clear();
  const std::string maker = JarLoader::GetPackageList(kMakerPackages);
  const std::string second = JarLoader::GetPackageList(kSecondBrandPackages);
  std::string joined = Trim((maker.size() < 3 ? std::string() : maker) + second);
  if (!joined.empty()) joined.pop_back();  // the list ends in a comma
  for (const std::string& part : SplitCommas(joined))
    if (std::string name = Lower(Trim(part)); !name.empty()) installedApps.push_back(name);
  if (advancedLogging && installedApps.empty())
    Log::Info(joined.empty() ? "No other installed packages found matching filter!" : "Filtered package list was empty!");
  if (!PlayerPrefs::HasKey(kGamesLoggedKey)) {
    AnalyticsManager::SetUserProperty("tamsel_games_installed", std::to_string(SplitCommas(maker.size() < 3 ? "" : maker).size()));
    AnalyticsManager::SetUserProperty("wendrix_games_installed", std::to_string(SplitCommas(second.size() < 3 ? "" : second).size()));
    PlayerPrefs::SetInt(kGamesLoggedKey, 1);
  }
}

bool IAS_Manager::IsPackageInstalled(std::string_view packageName) const {
  const std::string name = Lower(std::string(packageName));
  return std::any_of(installedApps.begin(), installedApps.end(),
                     [&](const std::string& installed) { return name.find(installed) != std::string::npos; });
}

bool IAS_Manager::LoadCachedCatalogue() {
  std::optional<AdCatalogue> cached = ias::DecodeCatalogue(PlayerPrefs::GetString(kCatalogueKey));
  if (!cached) return false;
  // Images of an earlier run are not in memory.
  advertData = ias::StorableCopy(*cached);
  return true;
}

void IAS_Manager::ForceSave() {
  framesUntilIASSave = -1;
  const std::string encoded = ias::EncodeCatalogue(ias::StorableCopy(advertData));
  if (!encoded.empty()) PlayerPrefs::SetString(kCatalogueKey, encoded);
}

void IAS_Manager::Update() {
  if (Instance != this || !storeSupportsIAS || framesUntilIASSave < 0) return;
  if (--framesUntilIASSave <= 0) ForceSave();
}

void IAS_Manager::OnApplicationPause(bool paused) {
  if (Instance != this || !storeSupportsIAS) return;
  if (!paused) {
    hasQuitForceSaveBeenCalled = false;
  } else if (!hasQuitForceSaveBeenCalled) {
    hasQuitForceSaveBeenCalled = true;
    ForceSave();
  }
}

void IAS_Manager::OnApplicationQuit() {
  if (Instance == this && storeSupportsIAS) ForceSave();
}

const AdSlotData* IAS_Manager::FindSlot(int jsonFileId, int slot) const {
  if (jsonFileId < 0 || jsonFileId >= int(advertData.size())) return nullptr;
  const auto& slots = advertData[size_t(jsonFileId)].slotInts;
  auto found = std::find_if(slots.begin(), slots.end(), [&](const AdSlotData& s) { return s.slotInt == slot; });
  return found == slots.end() ? nullptr : &*found;
}

AdSlotData* IAS_Manager::MutableSlot(int jsonFileId, int slot) {
  return const_cast<AdSlotData*>(std::as_const(*this).FindSlot(jsonFileId, slot));
}

std::optional<char16_t> IAS_Manager::GetSlotChar(int jsonFileId, int slot, int offset) const {
  const AdSlotData* found = FindSlot(jsonFileId, slot);
  if (!found) return std::nullopt;
  const std::optional<int> position = ias::ChooseAdvertPosition(*found, offset, advancedLogging);
  if (!position) return std::nullopt;
  return static_cast<char16_t>(slotIdDecimalOffset + *position);
}

AdData* IAS_Manager::FindAdvertByLetter(int jsonFileId, int slot, char16_t letter) {
  AdSlotData* found = MutableSlot(jsonFileId, slot);
  if (!found) return nullptr;
  auto advert = std::find_if(found->advert.begin(), found->advert.end(),
                             [&](const AdData& a) { return a.slotChar == letter; });
  return advert == found->advert.end() ? nullptr : &*advert;
}

AdData* IAS_Manager::FindAdvert(int jsonFileId, int slot, int offset) {
  const std::optional<char16_t> letter = GetSlotChar(jsonFileId, slot, offset);
  return letter ? FindAdvertByLetter(jsonFileId, slot, *letter) : nullptr;
}

bool IAS_Manager::IsBlacklisted(int slot) const {
  return std::find(blacklistedSlots.begin(), blacklistedSlots.end(), slot) != blacklistedSlots.end();
}

int IAS_Manager::MaxPreloadedOffset(int slot) const {
  for (const AdOffsets& offsets : maxOffsetAds)
    if (offsets.slotid == slot) return offsets.maxPreloadedAdOffset;
  return 0;
}

void IAS_Manager::Report(const std::string& message) const {
  AnalyticsManager::LogError(message);
  if (advancedLogging) Log::Error(message);
}

void IAS_Manager::Refuse(const std::string& message) const {
  AnalyticsManager::LogError(message);
  Log::Error(message);
}

void IAS_Manager::RefreshSlot(int jsonFileId, int slot, bool forceChangeActive) {
  AdSlotData* found = MutableSlot(jsonFileId, slot);
  if (!found) {
    if (advancedLogging) Log::Info("Refresh failed, blacklisted? Slot " + std::to_string(slot));
    return;
  }
  if (!IsBlacklisted(slot)) {
    if (std::optional<int> position = ias::ChooseAdvertPosition(*found, 0, advancedLogging)) {
      found->lastSlotId = *position;
      Log::Debug("Last char was " + std::string(1, char(slotIdDecimalOffset + *position)));
    }
    StartRoutine(PreloadSlot(jsonFileId, slot));
  }
  if (forceChangeActive) OnForceChangeWanted.Raise();
}

void IAS_Manager::RefreshFile(int jsonFileId) {
  for (int slot = 1; FindSlot(jsonFileId, slot); ++slot) RefreshSlot(jsonFileId, slot, false);
}

void IAS_Manager::RefreshBanners(int jsonFileId, int slot, bool forceChangeActive, const void* /*customData*/) {
  if (IAS_Manager* manager = Supported()) manager->RefreshSlot(jsonFileId, slot, forceChangeActive);
}

bool IAS_Manager::IsAdReady(int jsonFileId, int slot, int offset) {
  return GetAdTexture(jsonFileId, slot, offset) != nullptr;
}

const Image* IAS_Manager::GetAdTexture(int jsonFileId, int slot, int offset) {
  IAS_Manager* manager = Supported();
  AdData* advert = manager ? manager->FindAdvert(jsonFileId, slot, offset) : nullptr;
  // This game itself and switched-off adverts are never shown, even when the walk ends on one.
  if (!advert || !advert->isTextureReady || advert->isSelf || !advert->isActive) return nullptr;
  if (advert->adTextureId < 0 || advert->adTextureId >= int(manager->advertTextures.size())) return nullptr;
  return &manager->advertTextures[size_t(advert->adTextureId)];
}

std::string IAS_Manager::GetAdURL(int jsonFileId, int slot, int offset) {
  IAS_Manager* manager = Supported();
  AdData* advert = manager ? manager->FindAdvert(jsonFileId, slot, offset) : nullptr;
  return advert ? advert->adUrl : std::string();
}

std::string IAS_Manager::GetAdPackageName(int jsonFileId, int slot, int offset) {
  IAS_Manager* manager = Supported();
  AdData* advert = manager ? manager->FindAdvert(jsonFileId, slot, offset) : nullptr;
  return advert ? advert->packageName : std::string();
}

void IAS_Manager::OnImpression(const std::string& packageName, bool isBackscreen) {
  IAS_Manager* manager = Supported();
  if (!manager || !manager->logAdImpressions) return;
  AnalyticsManager::LogEvent("ias_impression", manager->bundleId.substr(0, 27) + (isBackscreen ? "(backscreen)" : "(main)"),
                             packageName.substr(0, 40));
}

void IAS_Manager::OnClick(const std::string& packageName, bool isBackscreen) {
  IAS_Manager* manager = Supported();
  if (!manager || !manager->logAdClicks) return;
  AnalyticsManager::LogEvent("ias_click", manager->bundleId.substr(0, 27) + (isBackscreen ? "(backscreen)" : "(main)"),
                             packageName.substr(0, 40));
}

bool IAS_Manager::OpenStoreLink(const std::string& url) {
  if (!ias::IsOpenableStoreLink(url)) {
    const std::string message = "IAS refused store link '" + url.substr(0, 80) + "'";
    AnalyticsManager::LogError(message);
    Log::Error(message);
    return false;
  }
  if (storeLinkOpener)
    storeLinkOpener(url);
  else
    Log::Info("Opening store link " + url);
  return true;
}

}  // namespace vandrell
