#include "services/service_settings.h"

#include <stdexcept>

#include "services/cross_platform_manager.h"
#include "services/screenshot_manager.h"
#include "services/secure_time_manager.h"
#include "services/share_manager.h"

namespace vandrell {

void AddStoreAndTimeServices(GameObject& managers, const DataValue& settings) {
  if (const std::string& caBundle = settings["http"]["caBundle"].AsString(); !caBundle.empty()) Http::SetCaBundle(caBundle);
  managers.AddComponent<CrossPlatformManager>(
      CrossPlatformManager::AndroidStore(settings["store"]["targetAndroidStore"].AsInt(0, 3)));
  auto& time = managers.AddComponent<SecureTimeManager>();
  time.timeServerUrl = settings["timeServer"]["baseUrl"].AsString();
  time.timeValidationKey = settings["timeServer"]["validationKey"].AsString();
  if (time.timeValidationKey.size() != 10)
    throw DataError("services.json: timeServer.validationKey must have 10 characters");
}

void AddShareServices(GameObject& managers, const DataValue& settings) {
  managers.AddComponent<ShareManager>();
  managers.AddComponent<ScreenshotManager>().shortStoreLink = settings["share"]["shortStoreLink"].AsString();
}

void AttachPhotoFrame(Scene& scene) {
  // The frame waits hidden under the UI root, out of reach of the scene's search.
  GameObject* ui = scene.Find("UI");
  Transform* found = ui ? ui->transform().FindDeep("PhotoFrame") : nullptr;
  GameObject* frame = found ? &found->gameObject() : nullptr;
  if (!frame) Log::Error("UI part missing from the layouts: PhotoFrame");
  if (ScreenshotManager* photos = ScreenshotManager::Instance) photos->screenshotOverlay = frame;
}

}  // namespace vandrell
