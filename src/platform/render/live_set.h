#pragma once

#include <algorithm>
#include <vector>

namespace eng {

// The enabled, active, unparked components of one kind, so the renderer and audio walk a short list
// instead of searching the scene every frame. Members join in OnEnable and leave in OnDisable
// and in their destructor, so the list never holds a dangling pointer.
template <typename T>
class LiveSet {
 public:
  static void Add(T* item) {
    auto& items = Items();
    if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
  }
  static void Remove(T* item) {
    auto& items = Items();
    items.erase(std::remove(items.begin(), items.end(), item), items.end());
  }
  // Joins or leaves: engine parts are listed while enabled and not parked.
  static void Place(T* item, bool listed) {
    if (listed) Add(item);
    else Remove(item);
  }
  // In joining order; copy it before calling out, since call-outs may change it.
  static const std::vector<T*>& items() { return Items(); }

 private:
  // Made with room for a city's worth, so members joining in a ride do not grow it.
  static std::vector<T*>& Items() {
    static std::vector<T*> items = [] {
      std::vector<T*> made;
      made.reserve(kRoom);
      return made;
    }();
    return items;
  }
  static constexpr size_t kRoom = 1024;
};

}  // namespace eng
