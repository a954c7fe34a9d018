#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "session/growable_buffer.h"

namespace vandrell::Nrbf {

// An enum member: written as a nested record of the enum type with one Int32 "value__".
struct EnumValue {
  std::string_view typeName;  // nested types joined by '+', e.g. "GameManager+ControlMethods"
  int32_t value;
};

// The member kinds the save records hold. Lists are generic lists of the system library.
using MemberValue = std::variant<bool, int32_t, int64_t, float, EnumValue, const std::vector<bool>*,
                                 const std::vector<int>*, const std::vector<std::vector<int>>*>;

struct Member {
  std::string_view name;
  MemberValue value;
};

// Writes one object graph: the header, the game's library, the root object of class
// rootClass (from that library) with its members in order, every list it references, and the
// end record.
void WriteObjectGraph(GrowableBuffer& out, std::string_view libraryName, std::string_view rootClass,
                      std::span<const Member> members);

// The generic list type names, for writer and reader alike.
const std::string& BoolListTypeName();
const std::string& IntListTypeName();
const std::string& IntListListTypeName();

// The backing-array length a generic list has after `size` appends from empty: 0, 4, 8, 16 ...
int32_t ListCapacityAfterAppends(size_t size);

}  // namespace vandrell::Nrbf
