// The catalogue download and the image preload of the house-advert manager.
#include <cmath>
#include <utility>

#include "ads/ias_manager.h"
#include "content/data_reader.h"
#include "services/cross_platform_manager.h"

namespace vandrell {

namespace {

// Values of one slot entry; a missing key or a value of another kind reads as zero.
std::string TextOf(const DataValue& entry, std::string_view key) {
  return entry.Has(key) && entry[key].kind() == DataValue::Kind::String ? entry[key].AsString() : std::string();
}
// A time past int64's range (1e300 in a damaged catalogue) reads as zero too, never reaching the
// conversion, which would be undefined.
int64_t StampOf(const DataValue& entry, std::string_view key) {
  if (!entry.Has(key) || entry[key].kind() != DataValue::Kind::Number) return 0;
  const double n = std::trunc(entry[key].AsNumber());
  return n >= -9223372036854775808.0 && n < 9223372036854775808.0 ? int64_t(n) : 0;
}
bool FlagOf(const DataValue& entry, std::string_view key) {
  return entry.Has(key) && entry[key].kind() == DataValue::Kind::Bool && entry[key].AsBool();
}

template <typename List, typename Match>
auto& FindOrAdd(List& list, Match match, typename List::value_type fresh) {
  for (auto& item : list)
    if (match(item)) return item;
  list.push_back(std::move(fresh));
  return list.back();
}

bool Waiting(const HttpRequest& request) { return !request.isDone(); }

// Marks an advert as being fetched for as long as it lives.
class FetchMark {
 public:
  FetchMark(std::set<std::string>& marks, std::string key) : marks_(marks), key_(std::move(key)) { marks_.insert(key_); }
  ~FetchMark() { marks_.erase(key_); }
  FetchMark(const FetchMark&) = delete;
  FetchMark& operator=(const FetchMark&) = delete;

 private:
  std::set<std::string>& marks_;
  std::string key_;
};

}  // namespace

Routine IAS_Manager::DownloadCatalogue() {
  if (!Http::InternetReachable()) co_return;
  const bool hadCache = !advertData.empty();
  AdCatalogue fresh;
  std::vector<bool> refreshFile;
  const bool onGooglePlay = CrossPlatformManager::GetActiveStore() == CrossPlatformManager::AndroidStore::GooglePlay;
  for (size_t fileId = 0; fileId < jsonUrls.size(); ++fileId) {
    refreshFile.push_back(!hadCache);
    HttpRequest request = HttpRequest::Get(ias::ToHttps(jsonUrls[fileId]), HttpRequest::kCatalogueBytes);
    co_await WaitWhile{[&] { return Waiting(request); }};
    if (!request.error().empty()) {
      Report("IAS JSON download error - " + request.error());
      co_return;
    }
    const std::string& body = request.text();
    if (body.size() > kMaxCatalogueBytes) {
      Refuse("IAS JSON download error! Catalogue larger than " + std::to_string(kMaxCatalogueBytes) + " bytes!");
      co_return;
    }
    if (body.find("There was an error") != std::string::npos) {
      Report("IAS JSON download error! Serverside system error!");
      co_return;
    }
    if (body.empty()) {
      Report("IAS JSON download error! Empty JSON!");
      co_return;
    }
    if (!ias::JsonNestingWithin(body, kMaxCatalogueNesting)) {
      Refuse("IAS JSON data invalid - nested deeper than " + std::to_string(kMaxCatalogueNesting) + " levels");
      co_return;
    }
    DataValue json;
    try {
      json = DataValue::Parse(body, "house-ad catalogue");
    } catch (const std::exception& e) {
      Report(std::string("IAS JSON data invalid - ") + e.what());
      co_return;
    }
    if (json.kind() != DataValue::Kind::Object) {
      Report("IAS temp advert data null!");
      co_return;
    }
    if (!json.Has("slots") || json["slots"].kind() != DataValue::Kind::Array || json["slots"].size() == 0) {
      Report("IAS temp advert data no slots!");
      co_return;
    }
    if (fresh.size() <= fileId) fresh.resize(fileId + 1);
    const DataValue& slots = json["slots"];
    for (size_t i = 0; i < slots.size(); ++i) {
      co_await NextFrame{};
      const DataValue& entry = slots[i];
      if (entry.kind() != DataValue::Kind::Object || !entry.Has("slotid")) {
        if (advancedLogging) Log::Info("Missing slot parameter! entry " + std::to_string(i) + " has no slotid");
        continue;
      }
      const std::string slotId = TextOf(entry, "slotid");
      const std::optional<int> slotInt = ias::ParseSlotInt(slotId);
      if (!slotInt) {
        Report("IAS failed to parse slot int from '" + slotId + "'");
        co_return;
      }
      const std::optional<char16_t> slotChar = ias::ParseSlotChar(slotId);
      if (!slotChar) {
        Report("IAS failed to parse slot char from '" + slotId + "'");
        co_return;
      }
      // The slot id names a file on the device: nothing but digits and letters.
      if (!ias::IsPlainSlotId(slotId)) {
        Refuse("IAS refused slot id '" + slotId + "'");
        co_return;
      }
      auto& newSlots = fresh[fileId].slotInts;
      AdSlotData& slot = FindOrAdd(newSlots, [&](const AdSlotData& s) { return s.slotInt == *slotInt; },
                                   AdSlotData{*slotInt, {}, 0});
      AdData& advert = FindOrAdd(slot.advert, [&](const AdData& a) { return a.slotChar == *slotChar; },
                                 AdData{.slotChar = *slotChar});
      advert.imgUrl = TextOf(entry, "imgurl");
      advert.adUrl = TextOf(entry, "adurl");
      advert.packageName = ias::PackageNameFromAdUrl(advert.adUrl, onGooglePlay);
      advert.isSelf = !bundleId.empty() && advert.packageName.find(bundleId) != std::string::npos;
      advert.isActive = FlagOf(entry, "active");
      advert.isInstalled = IsPackageInstalled(advert.packageName);
      const std::optional<std::string> extension = ias::ImageExtension(advert.imgUrl);
      advert.fileName = extension ? slotId + *extension : std::string();
      // An advert whose picture or link the game will not touch is kept out of the rotation.
      if (!extension || !ias::IsFetchableImageUrl(ias::ToHttps(advert.imgUrl))) {
        Refuse("IAS refused image url '" + advert.imgUrl.substr(0, 120) + "'");
        advert.isActive = false;
      } else if (!ias::IsOpenableStoreLink(ias::ToHttps(advert.adUrl))) {
        Refuse("IAS refused store link '" + advert.adUrl.substr(0, 120) + "'");
        advert.isActive = false;
      }

      advert.newUpdateTime = StampOf(entry, "updatetime");
    }
  }
  // Taken over only now, with no wait before the switch, so images and rotations that changed
  // while the download ran are not lost.
  for (size_t fileId = 0; fileId < fresh.size(); ++fileId) {
    if (CarryOver(fresh[fileId], fileId)) refreshFile[fileId] = true;
  }
  for (AdJsonFileData& file : fresh)
    for (AdSlotData& slot : file.slotInts)
      for (AdData& advert : slot.advert) {
        advert.imgUrl = ias::ToHttps(advert.imgUrl);
        advert.adUrl = ias::ToHttps(advert.adUrl);
      }
  advertData = std::move(fresh);
  ++catalogueDownloadsCompleted;
  for (size_t fileId = 0; fileId < refreshFile.size(); ++fileId)
    if (refreshFile[fileId]) RefreshFile(int(fileId));
  ScheduleSave();
}

bool IAS_Manager::CarryOver(AdJsonFileData& file, size_t fileId) const {
  bool refresh = false, randomise = false;
  for (size_t slotPosition = 0; slotPosition < file.slotInts.size(); ++slotPosition) {
    AdSlotData& slot = file.slotInts[slotPosition];
    const AdSlotData* inUse = fileId < advertData.size() && slotPosition < advertData[fileId].slotInts.size()
                                  ? &advertData[fileId].slotInts[slotPosition]
                                  : nullptr;
    if (!inUse) {
      randomise = true;
      refresh = true;
      continue;
    }
    slot.lastSlotId = inUse->lastSlotId;
    for (size_t position = 0; position < slot.advert.size(); ++position) {
      AdData& advert = slot.advert[position];
      const AdData* previous = position < inUse->advert.size() ? &inUse->advert[position] : nullptr;
      if (previous && previous->newUpdateTime != 0 && previous->newUpdateTime >= advert.newUpdateTime) {
        advert.adTextureId = previous->adTextureId;
        advert.isTextureReady = previous->isTextureReady;
        advert.lastUpdated = previous->lastUpdated;
        advert.isTextureFileCached = previous->isTextureFileCached;
        advert.isDownloading = previous->isDownloading;
      } else {
        refresh = true;
      }
    }
  }
  if (randomise)
    for (AdSlotData& slot : file.slotInts)
      slot.lastSlotId = slot.advert.size() > 1 ? Random::Range(0, int(slot.advert.size()) - 1) : 0;
  return refresh;
}

void IAS_Manager::Finish(AdData& advert, std::optional<int> textureId) {
  if (textureId) advert.adTextureId = *textureId;
  advert.isTextureReady = true;
  advert.isDownloading = false;
}

// The catalogue may be replaced while this waits, so the advert is looked up again after
// every wait instead of being held.
Routine IAS_Manager::PreloadSlot(int jsonFileId, int slot) {
  co_await NextFrame{};
  const int maxOffset = MaxPreloadedOffset(slot);
  for (int offset = 0; offset <= maxOffset; ++offset) {
    const AdSlotData* slotData = FindSlot(jsonFileId, slot);
    if (!slotData || offset >= int(slotData->advert.size())) break;
    const std::optional<char16_t> letter = GetSlotChar(jsonFileId, slot, offset);
    if (!letter) continue;
    AdData* advert = FindAdvertByLetter(jsonFileId, slot, *letter);
    if (!advert) continue;
    const bool upToDate = advert->isTextureReady && advert->lastUpdated >= advert->newUpdateTime;
    const std::string key = std::to_string(jsonFileId) + ":" + std::to_string(slot) + ":" + char(*letter);
    if (!upToDate && !advert->isSelf && advert->isActive && !fetching_.count(key)) {
      const FetchMark mark(fetching_, key);
      const std::optional<std::string> cacheName = ias::CacheFileName(advert->fileName);
      const std::optional<std::filesystem::path> path = cacheName ? Files::InCacheFolder(*cacheName) : std::nullopt;
      if (!path) {
        Refuse("IAS refused cache file name '" + advert->fileName.substr(0, 80) + "'");
        continue;
      }
      advert->lastUpdated = advert->newUpdateTime;
      advert->isDownloading = true;
      co_await NextFrame{};
      if (!(advert = FindAdvertByLetter(jsonFileId, slot, *letter))) continue;
      std::optional<int> textureId;
      if (advert->isTextureFileCached) {
        if (!Files::Exists(*path)) {
          Report("IAS saved cached image missing!");
          advert->isTextureFileCached = false;
          ScheduleSave();
          offset = -1;  // from the beginning again; this advert now downloads
          continue;
        }
        std::optional<std::vector<uint8_t>> bytes = Files::ReadAllBytes(*path);
        Image image;
        if (bytes && bytes->size() <= kMaxImageBytes) {
          ImageDecode decode(std::move(*bytes), kMaxImageSide);
          co_await WaitWhile{[&] { return !decode.done(); }};
          image = decode.Take();
          if (!(advert = FindAdvertByLetter(jsonFileId, slot, *letter))) continue;
        }
        if (image.empty()) {
          Report("IAS failed to load cached file - " + cacheName.value() + " is not a readable picture");
          advert->isTextureFileCached = false;
          ScheduleSave();
          co_return;
        }
        advertTextures.push_back(std::move(image));
        textureId = int(advertTextures.size()) - 1;
      } else {
        HttpRequest request = HttpRequest::Get(advert->imgUrl);
        co_await WaitWhile{[&] { return Waiting(request); }};
        if (!(advert = FindAdvertByLetter(jsonFileId, slot, *letter))) continue;
        if (!request.error().empty()) {
          Report("IAS image download error - " + request.error());
          co_return;
        }
        const std::vector<uint8_t> bytes = request.bytes();
        if (bytes.size() > kMaxImageBytes) {
          Refuse("IAS image download error - larger than " + std::to_string(kMaxImageBytes) + " bytes");
          co_return;
        }
        ImageDecode decode(bytes, kMaxImageSide);
        co_await WaitWhile{[&] { return !decode.done(); }};
        Image image = decode.Take();
        if (!(advert = FindAdvertByLetter(jsonFileId, slot, *letter))) continue;
        if (image.empty()) {
          Refuse("IAS image download error - not a readable picture of at most " + std::to_string(kMaxImageSide) +
                 " pixels a side");
          co_return;
        }
        advertTextures.push_back(std::move(image));
        textureId = int(advertTextures.size()) - 1;
        if (!Files::WriteAllBytes(*path, bytes)) {
          Report("IAS failed to create cache file - cannot write " + cacheName.value());
          co_return;
        }
        advert->isTextureFileCached = true;
        ScheduleSave();
      }
      Finish(*advert, textureId);
    }
    OnIASImageDownloaded.Raise();
    co_await NextFrame{};
  }
}

}  // namespace vandrell
