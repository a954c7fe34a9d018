#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "session/nrbf_format.h"

namespace vandrell::Nrbf {

struct Reference {
  int32_t id;
};
struct ClassObject;

// A member value or array slot as read. Integers of every width read as int64, floating point
// as double (a Single converts exactly), chars, decimals and strings as text.
using Value = std::variant<std::monostate, bool, int64_t, uint64_t, double, std::string, Reference,
                           std::shared_ptr<const ClassObject>>;

struct ClassObject {
  std::string typeName;
  std::vector<std::pair<std::string, Value>> members;

  const Value* Find(std::string_view name) const;
};

struct ArrayObject {
  std::vector<Value> items;
};

using Object = std::variant<ClassObject, ArrayObject, std::string>;

// One decoded record set: every object by id, and the root.
struct Document {
  int32_t rootId = 0;
  std::map<int32_t, Object> objects;
  size_t bytesRead = 0;  // up to and including the end record

  const ClassObject& root() const;
  // The class a value holds in place or refers to; nullptr for anything else.
  const ClassObject* ClassOf(const Value& value) const;
  const ArrayObject* ArrayOf(const Value& value) const;
};

// Reads one record set from the start of the bytes and stops at its end record; what follows
// is ignored. Throws FormatError naming the byte offset of the fault.
Document Read(std::span<const uint8_t> bytes);

}  // namespace vandrell::Nrbf
