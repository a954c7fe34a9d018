#include "services/screenshot_manager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "services/secure_time_manager.h"
#include "services/share_manager.h"
#include "ui/message_popup_manager.h"

namespace vandrell {
namespace {

constexpr float kReferenceWidth = 1280, kReferenceHeight = 720;
constexpr float kFrameLeft = 20, kFrameTop = 90;  // reference units from the top-left corner

// To the nearest integer, halves to the even neighbour.
int Round(float value) { return int(std::nearbyint(value)); }

// The part of the frame inside the rectangle, rows top to bottom; y measured from the bottom.
Image Crop(const Image& frame, int x, int yFromBottom, int width, int height) {
  const int top = frame.height - yFromBottom - height;
  const int left = std::max(0, x), right = std::min(frame.width, x + width);
  const int first = std::max(0, top), last = std::min(frame.height, top + height);
  Image part;
  if (right <= left || last <= first) return part;
  part.width = right - left;
  part.height = last - first;
  part.rgba.resize(size_t(part.width) * size_t(part.height) * 4);
  for (int row = first; row < last; ++row) {
    const uint8_t* from = &frame.rgba[(size_t(row) * size_t(frame.width) + size_t(left)) * 4];
    uint8_t* to = &part.rgba[size_t(row - first) * size_t(part.width) * 4];
    std::copy(from, from + size_t(part.width) * 4, to);
  }
  // A photo of the screen has no see-through parts: 24-bit colour.
  for (size_t i = 3; i < part.rgba.size(); i += 4) part.rgba[i] = 255;
  return part;
}

}  // namespace

void ScreenshotManager::Awake() {
  if (!ClaimFirstInstance(Instance, this)) {
    CurrentScene().Destroy(this);
    return;
  }
}

void ScreenshotManager::OnDestroy() {
  ReleaseInstance(Instance, this);
}

ScreenshotManager::Region ScreenshotManager::PhotoRegion(int screenWidth, int screenHeight, float frameWidth,
                                                         float frameHeight) {
  const float sx = float(screenWidth) / kReferenceWidth, sy = float(screenHeight) / kReferenceHeight;
  return {Round(sx * kFrameLeft), Round(sy * kFrameTop), Round(sx * frameWidth), Round(sy * frameHeight)};
}

ScreenshotManager::Region ScreenshotManager::OverlayRegion() const {
  const GameObject* overlay = screenshotOverlay.get();
  const UiWidget* frame = overlay ? overlay->GetComponent<UiWidget>() : nullptr;
  if (!frame) return {};
  return PhotoRegion(Screen::width(), Screen::height(), frame->width(), frame->height());
}

std::string ScreenshotManager::ShareMessage() const {
  return "Check out my bike in Vandrell!\n"
         "Bike customisation, upgrades, stunts and tons of collectables to find around the multiple cities to "
         "explore!\n\nPlay for free - " +
         shortStoreLink;
}

std::string ScreenshotManager::PhotoPath(int64_t timestamp) {
  return (PicturesFolder() / ("SharePhoto_" + std::to_string(timestamp) + ".png")).string();
}

void ScreenshotManager::CaptureScreenshot(int x, int y, int width, int height, bool share) {
  lastAttemptedX = x;
  lastAttemptedY = y;
  lastAttemptedWidth = width;
  lastAttemptedHeight = height;
  lastAttemptedShare = share;
  // Without the helper library there is no permission system to ask: the photo is only saved.
  const ShareBridge bridge = ShareBridge::Find();
  if (!bridge.found || bridge.share->IsPermissionGranted(*bridge.activity, kStoragePermission)) {
    StartRoutine(Capture({x, y, width, height}, share));
    return;
  }
  if (MessagePopupManager* popups = MessagePopupManager::Instance) {
    popups->ShowMessage("STORAGE PERMISSION NEEDED", "APP NEEDS PERMISSION TO WRITE TO DEVICE STORAGE TO SAVE SCREENSHOT",
                        [] {
                          if (Instance) Instance->DoPermissionRequest();
                        },
                        nullptr, "CONTINUE", "CANCEL");
  }
}

void ScreenshotManager::DoPermissionRequest() {
  const ShareBridge bridge = ShareBridge::Find();
  if (bridge.found) bridge.share->RequestPermission(*bridge.activity, kStoragePermission);
  StartRoutine(RetryAfterPermissionRequest());
}

Routine ScreenshotManager::RetryAfterPermissionRequest() {
  co_await NextFrame{};
  CaptureScreenshot(lastAttemptedX, lastAttemptedY, lastAttemptedWidth, lastAttemptedHeight, lastAttemptedShare);
}

void ScreenshotManager::SetOverlayActive(bool active) {
  if (GameObject* overlay = screenshotOverlay.get()) overlay->SetActive(active);
}

Routine ScreenshotManager::Capture(Region region, bool share) {
  // From here on y is measured from the bottom of the screen.
  region.y = Screen::height() - region.height - region.y;
  SetOverlayActive(true);
  co_await NextFrame{};

  Log::Info("Creating screenshot of region: x: " + std::to_string(region.x) + ", y: " + std::to_string(region.y) +
            ", width: " + std::to_string(region.width) + ", height: " + std::to_string(region.height));
  co_await EndOfFrame{};

  Image photo = Crop(ScreenCapture::ReadPixels(), region.x, region.y, region.width, region.height);
  co_await NextFrame{};

  SetOverlayActive(false);
  if (photo.empty()) {
    Log::Error("The photo region lies outside the screen");
    co_return;
  }
  std::vector<uint8_t> png = Png::Encode(photo);
  photo = Image{};
  const int64_t timestamp =
      SecureTimeManager::instance ? SecureTimeManager::instance->currentTimestamp : SecureTimeManager::DeviceUtcSeconds();
  const std::string path = PhotoPath(timestamp);
  if (!Files::WriteAllBytes(path, png)) {
    Log::Error("Could not save the photo to " + path);
    co_return;
  }
  co_await NextFrame{};

  const ShareBridge bridge = ShareBridge::Find();
  if (bridge.found) bridge.share->ScanFile(*bridge.context, path);
  Log::Info("Saved to " + path);
  if (!share) co_return;
  try {
    ShareCapturedScreenshot(path, ShareMessage(), kShareSubject);
  } catch (const std::exception& e) {
    Log::Error(std::string("Failed to share the photo! ") + e.what());
  }
}

void ScreenshotManager::ShareCapturedScreenshot(const std::string& imagePath, const std::string& shareMessage,
                                                const std::string& shareSubject) {
  const ShareBridge bridge = ShareBridge::Find();
  if (!bridge.found) throw std::runtime_error(bridge.why);
  ShareIntent intent;
  intent.type = "image/png";
  intent.subject = shareSubject;
  intent.text = shareMessage;
  intent.streamPath = imagePath;
  intent.chooserTitle = ShareManager::kChooserTitle;
  bridge.share->StartShare(*bridge.activity, *bridge.context, intent);
}

}  // namespace vandrell
