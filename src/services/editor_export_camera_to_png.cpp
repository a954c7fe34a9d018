#include "services/editor_export_camera_to_png.h"

#include <algorithm>
#include <vector>

namespace vandrell {

std::string EditorExportCameraToPNG::CaptureFileName(const std::tm& t) {
  return "ScreenCapture_" + std::to_string(t.tm_mday) + "_" + std::to_string(t.tm_mon + 1) + "_" +
         std::to_string(t.tm_hour) + "_" + std::to_string(t.tm_min) + "_" + std::to_string(t.tm_sec) + ".png";
}

void EditorExportCameraToPNG::Update() {
  if (Input::GetKeyDown(KeyCode::F12)) ExportCameraToPNG();
}

void EditorExportCameraToPNG::ExportCameraToPNG() { StartRoutine(Export()); }

Routine EditorExportCameraToPNG::Export() {
  // Single-camera mode: for the captured frame only this object's camera draws the scene.
  std::vector<Camera*> silenced;
  if (captureMode == CaptureTypes::SingleCamera) {
    Camera* own = gameObject().GetComponent<Camera>();
    if (!own) {
      Log::Error("The capture tool has no camera of its own for a single-camera capture");
      co_return;
    }
    for (Camera* camera : CurrentScene().FindObjectsOfType<Camera>())
      if (camera != own && camera->enabled()) {
        camera->SetEnabled(false);
        silenced.push_back(camera);
      }
  }
  co_await EndOfFrame{};
  const Image screen = ScreenCapture::ReadPixels();
  for (Camera* camera : silenced) camera->SetEnabled(true);
  const int width = useCustomResolution ? customWidth : screen.width;
  const int height = useCustomResolution ? customHeight : screen.height;
  // Read from the bottom-left corner; a size beyond the screen keeps what the screen has.
  Image capture;
  capture.width = std::min(width, screen.width);
  capture.height = std::min(height, screen.height);
  if (capture.empty()) {
    Log::Error("Nothing to capture");
    co_return;
  }
  capture.rgba.resize(size_t(capture.width) * size_t(capture.height) * 4);
  const int firstRow = screen.height - capture.height;
  for (int row = 0; row < capture.height; ++row) {
    const uint8_t* from = &screen.rgba[size_t(firstRow + row) * size_t(screen.width) * 4];
    std::copy(from, from + size_t(capture.width) * 4, &capture.rgba[size_t(row) * size_t(capture.width) * 4]);
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::filesystem::path path = PicturesFolder() / CaptureFileName(local);
  if (!Files::WriteAllBytes(path, Png::Encode(capture))) {
    Log::Error("Could not write the capture to " + path.string());
    co_return;
  }
  lastPath = path.lexically_normal().string();
  Log::Info("Done");
}

}  // namespace vandrell
