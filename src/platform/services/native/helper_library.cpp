#include "platform/services/native/helper_library.h"

namespace eng {
namespace {

class AbsentHelperLibrary final : public HelperLibrary {
 public:
  bool AttachCurrentThread() override { return false; }
  const NativeActivity* currentActivity() override { return nullptr; }
  const NativeContext* ApplicationContext(const NativeActivity&) override { return nullptr; }
  NativeAppInfo* appInfo() override { return nullptr; }
  NativeLocalNotifications* localNotifications() override { return nullptr; }
  NativeSystemInfo* systemInfo() override { return nullptr; }
  NativeToasts* toasts() override { return nullptr; }
  NativeVibration* vibration() override { return nullptr; }
};

std::unique_ptr<HelperLibrary>& Current() {
  static std::unique_ptr<HelperLibrary> library = MakeAbsentHelperLibrary();
  return library;
}

}  // namespace

std::unique_ptr<HelperLibrary> MakeAbsentHelperLibrary() { return std::make_unique<AbsentHelperLibrary>(); }

HelperLibrary& CurrentHelperLibrary() { return *Current(); }

void SetHelperLibrary(std::unique_ptr<HelperLibrary> library) {
  Current() = library ? std::move(library) : MakeAbsentHelperLibrary();
}

}  // namespace eng
