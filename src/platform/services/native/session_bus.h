#pragma once

#include <dbus/dbus.h>

#include <functional>
#include <string>

namespace eng::desktop_helper {

// One method call on the desktop's session bus over a private connection, waiting at most two
// seconds for the answer. False without a session bus, without the service, when the
// arguments cannot be written or when the call fails.
bool CallSessionBus(const char* service, const char* path, const char* interface, const char* method,
                    const std::function<bool(DBusMessage* call)>& appendArguments);

struct SessionBusCall {
  std::string service, path, interface, method;
  std::function<bool(DBusMessage* call)> appendArguments;  // runs on the bus thread: own its data
};

// The same call made on the bus's own thread, one after another in posting order, so the ride
// never waits for the desktop; done (may be empty) hears whether it was sent, on that thread, or
// at once on the caller's thread when there is no session bus at all.
void CallSessionBusInBackground(SessionBusCall call, std::function<void(bool sent)> done);

// Waits until every call posted so far has been made.
void WaitForSessionBusCalls();

}  // namespace eng::desktop_helper
