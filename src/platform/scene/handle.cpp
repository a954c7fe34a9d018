#include "platform/scene/handle.h"

#include <cassert>

namespace eng {

namespace {

// Kept out of the header: a thread_local class member read from inline code trips UBSan's
// null-pointer check on GCC's TLS wrapper.
thread_local const std::unordered_map<uint64_t, HandleId>* activeRemap = nullptr;

}  // namespace

std::vector<HandleTable::Slot>& HandleTable::Slots() {
  static std::vector<Slot> slots(1);  // slot 0 stays unused
  return slots;
}

std::vector<uint32_t>& HandleTable::FreeSlots() {
  static std::vector<uint32_t> free;
  return free;
}

HandleId HandleTable::Reserve() {
  auto& slots = Slots();
  auto& free = FreeSlots();
  uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
  }
  Slot& s = slots[index];
  s.used = true;
  s.object = nullptr;
  return {index, s.generation};
}

void HandleTable::Bind(HandleId id, Object* object) {
  auto& slots = Slots();
  assert(id.slot < slots.size() && slots[id.slot].generation == id.generation &&
         "binding a handle that was released");
  slots[id.slot].object = object;
}

void HandleTable::Release(HandleId id) {
  auto& slots = Slots();
  if (id.slot == 0 || id.slot >= slots.size()) return;
  Slot& s = slots[id.slot];
  if (s.generation != id.generation || !s.used) return;
  s.object = nullptr;
  s.used = false;
  ++s.generation;
  FreeSlots().push_back(id.slot);
}

size_t HandleTable::LiveCount() {
  size_t n = 0;
  for (const auto& s : Slots()) n += s.used ? 1 : 0;
  return n;
}

HandleRemap::HandleRemap(const std::unordered_map<uint64_t, HandleId>* map)
    : previous_(activeRemap) {
  activeRemap = map;
}

HandleRemap::~HandleRemap() { activeRemap = previous_; }

HandleId HandleRemap::Apply(HandleId id) {
  if (!activeRemap) return id;
  auto it = activeRemap->find(id.Key());
  return it == activeRemap->end() ? id : it->second;
}

}  // namespace eng
