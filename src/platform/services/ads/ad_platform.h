#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// The mobile advertising platform with mediation, as the game sees it. Calls come from the
// main thread; every event of an advert and the initialisation answer arrive on a worker thread
// of the platform.

enum class AdKind { Banner, Interstitial, Rewarded, RewardedInterstitial };

// The platform's screen positions.
enum class AdScreenPosition : int { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

// Banner size in density-independent units; fullWidth is the platform's smart size.
struct AdSize {
  int width = 0;   // dp
  int height = 0;  // dp
  bool fullWidth = false;
  bool operator==(const AdSize&) const = default;
};

// Where a banner sits: a screen position, or x, y in dp from the top-left corner.
struct AdPlacement {
  AdScreenPosition position = AdScreenPosition::Top;
  bool useXY = false;
  int x = 0;  // dp
  int y = 0;  // dp
  bool operator==(const AdPlacement&) const = default;
};

struct AdError {
  int code = 0;
  std::string message;
  std::string mediationResponse;
};

struct AdReward {
  std::string type;
  double amount = 0;
};

struct AdRequest {
  std::map<std::string, std::string> extras;
};

// Applied platform-wide before a request goes out.
struct AdRequestConfiguration {
  bool tagForChildDirectedTreatment = false;
  std::vector<std::string> testDeviceIds;
};

// The consent signals the four mediated networks read from their adapters.
struct MediationConsent {
  bool networkOneDataUseConsent = false;
  std::string networkTwoUserId;
  bool networkTwoTestMode = false;
  bool networkTwoConsentRequired = false;
  std::string networkTwoConsent;
  bool networkThreeConsent = false;
  std::map<std::string, std::string> networkFourConsent;
};

struct AdapterStatus {
  std::string name;
  bool ready = false;
};

struct AdInitStatus {
  std::vector<AdapterStatus> adapters;  // in the platform's order
};

// Handlers of one advert; empty ones are skipped.
struct AdEvents {
  std::function<void()> loaded;
  std::function<void(const AdError&)> failedToLoad;
  std::function<void()> opening;
  std::function<void()> closed;
  std::function<void(const AdReward&)> earnedReward;
  std::function<void(const AdError&)> failedToShow;
};

// One advert of the platform: a banner view or a full-screen advert.
class AdObject {
 public:
  virtual ~AdObject() = default;
  // Replaces the handlers; events after this reach only the new ones.
  virtual void SetEvents(AdEvents events) = 0;
  virtual void Load(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;  // banners
  virtual void SetPlacement(const AdPlacement& placement) = 0;  // banners
  // Frees the advert; no event arrives afterwards.
  virtual void Destroy() = 0;
  virtual float widthInPixels() const = 0;  // banners
};

class AdPlatform {
 public:
  virtual ~AdPlatform() = default;
  virtual void Initialize(std::function<void(const AdInitStatus&)> done) = 0;
  // Banners are created hidden.
  virtual std::unique_ptr<AdObject> Create(AdKind kind, const std::string& adUnitId, AdSize size = {},
                                           AdPlacement placement = {}) = 0;
  // The full-width adaptive banner size for the current orientation.
  virtual AdSize FullWidthAdaptiveSize() = 0;
  virtual void SetRequestConfiguration(const AdRequestConfiguration& configuration) = 0;
  virtual void SetMediationConsent(const MediationConsent& consent) = 0;
  virtual void SetAppPauseOnFullScreenAd(bool pause) = 0;  // honoured on iOS only
  // Answers with nullopt when the inspector opened.
  virtual void OpenAdInspector(std::function<void(std::optional<AdError>)> done) = 0;
  // The device's network reachability, which the platform reports with its other facts.
  virtual bool internetReachable() const = 0;
};

// The platform the game talks to; the simulated network with default options until one is set.
// Main thread only. Replacing it stops the old one's worker thread first.
AdPlatform& CurrentAdPlatform();
void SetAdPlatform(std::unique_ptr<AdPlatform> platform);

}  // namespace eng
