#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/services/native/desktop_parts.h"
#include "platform/services/native/session_bus.h"

namespace eng::desktop_helper {
namespace {

constexpr const char* kFileManager = "org.freedesktop.FileManager1";
constexpr const char* kFileManagerPath = "/org/freedesktop/FileManager1";
constexpr int kLongToast = 5;

}  // namespace

std::string FileUri(const std::string& absolutePath) {
  std::string uri = "file://";
  for (unsigned char c : absolutePath) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      uri += char(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      uri += escaped;
    }
  }
  return uri;
}

void ShowInFileManager(const std::string& absolutePath, std::function<void(bool shown)> done) {
  SessionBusCall show{kFileManager, kFileManagerPath, kFileManager, "ShowItems", {}};
  show.appendArguments = [uri = FileUri(absolutePath)](DBusMessage* call) {
    const char* item = uri.c_str();
    const char* startupId = "";
    DBusMessageIter args, items;
    dbus_message_iter_init_append(call, &args);
    return dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &items) &&
           dbus_message_iter_append_basic(&items, DBUS_TYPE_STRING, &item) &&
           dbus_message_iter_close_container(&args, &items) &&
           dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &startupId);
  };
  CallSessionBusInBackground(std::move(show), std::move(done));
}

void DesktopShare::StartShare(const NativeActivity&, const NativeContext& context, const ShareIntent& intent) {
  if (intent.streamPath.empty()) {
    toasts_.Show(context, intent.text, kLongToast);
    return;
  }
  std::error_code error;
  const std::filesystem::path file = std::filesystem::absolute(intent.streamPath, error);
  if (error || !std::filesystem::is_regular_file(file, error)) {
    throw std::runtime_error("no file to share at " + intent.streamPath);
  }
  toasts_.Show(context, "Photo saved to " + file.string(), kLongToast);
  ShowInFileManager(file.string(), [shown = file.string()](bool sent) {
    if (!sent) Log::Info("No file manager on the session bus to show " + shown);
  });
}

}  // namespace eng::desktop_helper
