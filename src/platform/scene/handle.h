#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace eng {

class Object;

// Identity of a scene object: a slot in the process-wide handle table plus the slot's
// generation when the object took it. Destroying the object bumps the generation, so every
// handle to it reads as none afterwards, whatever it was copied into.
struct HandleId {
  uint32_t slot = 0;  // 0 is never used: a zero id is "none"
  uint32_t generation = 0;

  bool operator==(const HandleId&) const = default;
  uint64_t Key() const { return (uint64_t(slot) << 32) | generation; }
};

class HandleTable {
 public:
  static HandleId Reserve();  // a live id not yet bound to an object
  static void Bind(HandleId id, Object* object);
  static void Release(HandleId id);
  static Object* Resolve(HandleId id) {
    auto& slots = Slots();
    if (id.slot == 0 || id.slot >= slots.size()) return nullptr;
    const Slot& s = slots[id.slot];
    return s.generation == id.generation ? s.object : nullptr;
  }
  static size_t LiveCount();

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
    bool used = false;
  };
  static std::vector<Slot>& Slots();
  static std::vector<uint32_t>& FreeSlots();
};

// While a tree is being copied, handle copies that point into the original tree are
// redirected to the copy. Set only by Scene::Instantiate for the span of the copy.
class HandleRemap {
 public:
  explicit HandleRemap(const std::unordered_map<uint64_t, HandleId>* map);
  ~HandleRemap();
  HandleRemap(const HandleRemap&) = delete;
  HandleRemap& operator=(const HandleRemap&) = delete;

  static HandleId Apply(HandleId id);

 private:
  const std::unordered_map<uint64_t, HandleId>* previous_;
};

}  // namespace eng
