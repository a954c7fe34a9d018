#include "session/nrbf_writer.h"

#include <bit>
#include <cstring>
#include <deque>
#include <map>

#include "session/nrbf_format.h"

namespace vandrell::Nrbf {
namespace {

std::string ListTypeName(std::string_view elementAssemblyQualifiedName) {
  return "System.Collections.Generic.List`1[[" + std::string(elementAssemblyQualifiedName) + "]]";
}

std::string SystemQualified(std::string_view typeName) {
  return std::string(typeName) + ", " + std::string(kSystemLibrary);
}

// One member's entry in a class record's type information.
struct MemberType {
  std::string_view name;
  BinaryType binaryType;
  PrimitiveType primitive = PrimitiveType::Null;  // Primitive and PrimitiveArray
  std::string className;                          // SystemClass and Class
};

class GraphWriter {
 public:
  explicit GraphWriter(GrowableBuffer& out) : out_(out) {}

  void Write(std::string_view libraryName, std::string_view rootClass, std::span<const Member> members) {
    int32_t rootId = NextId();
    libraryId_ = NextId();
    lastMet_ = libraryId_;
    Byte(RecordType::SerializedStreamHeader);
    Int32(rootId);
    Int32(-1);
    Int32(1);
    Int32(0);
    Byte(RecordType::BinaryLibrary);
    Int32(libraryId_);
    String(libraryName);

    std::vector<MemberType> types;
    types.reserve(members.size());
    for (const Member& m : members) types.push_back(TypeOf(m));
    ClassRecord(rootId, rootClass, false, types);
    for (const Member& m : members) Value(m.value);

    while (!pending_.empty()) {
      Pending next = pending_.front();
      pending_.pop_front();
      WritePending(next);
    }
    Byte(RecordType::MessageEnd);
  }

 private:
  enum class Kind { BoolList, IntList, IntListList, BoolArray, IntArray, ListArray };
  struct Pending {
    int32_t id;
    Kind kind;
    const void* data;
  };

  int32_t NextId() { return nextId_++; }

  MemberType TypeOf(const Member& m) const {
    return std::visit(
        [&](const auto& v) -> MemberType {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, bool>) return {m.name, BinaryType::Primitive, PrimitiveType::Boolean};
          else if constexpr (std::is_same_v<T, int32_t>) return {m.name, BinaryType::Primitive, PrimitiveType::Int32};
          else if constexpr (std::is_same_v<T, int64_t>) return {m.name, BinaryType::Primitive, PrimitiveType::Int64};
          else if constexpr (std::is_same_v<T, float>) return {m.name, BinaryType::Primitive, PrimitiveType::Single};
          else if constexpr (std::is_same_v<T, EnumValue>) return {m.name, BinaryType::Class, PrimitiveType::Null, std::string(v.typeName)};
          else if constexpr (std::is_same_v<T, const std::vector<bool>*>) return {m.name, BinaryType::SystemClass, PrimitiveType::Null, BoolListTypeName()};
          else if constexpr (std::is_same_v<T, const std::vector<int>*>) return {m.name, BinaryType::SystemClass, PrimitiveType::Null, IntListTypeName()};
          else return {m.name, BinaryType::SystemClass, PrimitiveType::Null, IntListListTypeName()};
        },
        m.value);
  }

  // The first object of a type carries its member names and types; later ones point at it.
  void ClassRecord(int32_t id, std::string_view typeName, bool system, std::span<const MemberType> members) {
    auto known = metadataIds_.find(typeName);
    if (known != metadataIds_.end()) {
      Byte(RecordType::ClassWithId);
      Int32(id);
      Int32(known->second);
      return;
    }
    metadataIds_.emplace(std::string(typeName), id);
    Byte(system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
    Int32(id);
    String(typeName);
    Int32(int32_t(members.size()));
    for (const MemberType& m : members) String(m.name);
    for (const MemberType& m : members) Byte(m.binaryType);
    for (const MemberType& m : members) {
      switch (m.binaryType) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: Byte(m.primitive); break;
        case BinaryType::SystemClass: String(m.className); break;
        case BinaryType::Class:
          String(m.className);
          Int32(libraryId_);
          break;
        default: break;
      }
    }
    if (!system) Int32(libraryId_);
  }

  void Value(const MemberValue& value) {
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, bool>) Byte(uint8_t(v ? 1 : 0));
          else if constexpr (std::is_same_v<T, int32_t>) Int32(v);
          else if constexpr (std::is_same_v<T, int64_t>) Int64(v);
          else if constexpr (std::is_same_v<T, float>) Int32(std::bit_cast<int32_t>(v));
          else if constexpr (std::is_same_v<T, EnumValue>) Enum(v);
          else if constexpr (std::is_same_v<T, const std::vector<bool>*>) Reference(Enqueue(Kind::BoolList, v));
          else if constexpr (std::is_same_v<T, const std::vector<int>*>) Reference(Enqueue(Kind::IntList, v));
          else Reference(Enqueue(Kind::IntListList, v));
        },
        value);
  }

  // Enums are value types: written in place with a negative id.
  void Enum(const EnumValue& v) {
    const MemberType valueMember{"value__", BinaryType::Primitive, PrimitiveType::Int32};
    ClassRecord(-NextId(), v.typeName, false, std::span(&valueMember, 1));
    Int32(v.value);
  }

  int32_t Enqueue(Kind kind, const void* data) {
    int32_t id = NextId();
    pending_.push_back({id, kind, data});
    lastMet_ = id;
    return id;
  }

  // Every empty list of one element type shares the list type's one empty array. Meeting an
  // object that already has an id uses up an id too, unless it is the object met just before:
  // the reference serialiser counts that way, and our ids must equal its ids.
  int32_t ItemsArray(Kind arrayKind, const void* data, size_t size) {
    if (size > 0) return Enqueue(arrayKind, data);
    auto found = sharedEmptyArrays_.find(arrayKind);
    if (found != sharedEmptyArrays_.end()) {
      if (found->second != lastMet_) NextId();
      lastMet_ = found->second;
      return found->second;
    }
    int32_t id = Enqueue(arrayKind, data);
    sharedEmptyArrays_.emplace(arrayKind, id);
    return id;
  }

  void WritePending(const Pending& p) {
    switch (p.kind) {
      case Kind::BoolList: {
        const auto& list = *static_cast<const std::vector<bool>*>(p.data);
        ListRecord(p.id, BoolListTypeName(), {"_items", BinaryType::PrimitiveArray, PrimitiveType::Boolean},
                   ItemsArray(Kind::BoolArray, &list, list.size()), list.size());
        break;
      }
      case Kind::IntList: {
        const auto& list = *static_cast<const std::vector<int>*>(p.data);
        ListRecord(p.id, IntListTypeName(), {"_items", BinaryType::PrimitiveArray, PrimitiveType::Int32},
                   ItemsArray(Kind::IntArray, &list, list.size()), list.size());
        break;
      }
      case Kind::IntListList: {
        const auto& list = *static_cast<const std::vector<std::vector<int>>*>(p.data);
        ListRecord(p.id, IntListListTypeName(),
                   {"_items", BinaryType::SystemClass, PrimitiveType::Null, IntListTypeName() + "[]"},
                   ItemsArray(Kind::ListArray, &list, list.size()), list.size());
        break;
      }
      case Kind::BoolArray: {
        const auto& list = *static_cast<const std::vector<bool>*>(p.data);
        PrimitiveArrayHead(p.id, list.size(), PrimitiveType::Boolean);
        for (int32_t i = 0; i < ListCapacityAfterAppends(list.size()); ++i)
          Byte(uint8_t(size_t(i) < list.size() && list[size_t(i)] ? 1 : 0));
        break;
      }
      case Kind::IntArray: {
        const auto& list = *static_cast<const std::vector<int>*>(p.data);
        PrimitiveArrayHead(p.id, list.size(), PrimitiveType::Int32);
        for (int32_t i = 0; i < ListCapacityAfterAppends(list.size()); ++i)
          Int32(size_t(i) < list.size() ? list[size_t(i)] : 0);
        break;
      }
      case Kind::ListArray: {
        const auto& list = *static_cast<const std::vector<std::vector<int>>*>(p.data);
        int32_t capacity = ListCapacityAfterAppends(list.size());
        Byte(RecordType::BinaryArray);
        Int32(p.id);
        Byte(uint8_t(BinaryArrayType::Single));
        Int32(1);
        Int32(capacity);
        Byte(BinaryType::SystemClass);
        String(IntListTypeName());
        for (const auto& inner : list) Reference(Enqueue(Kind::IntList, &inner));
        Nulls(capacity - int32_t(list.size()));
        break;
      }
    }
  }

  void ListRecord(int32_t id, const std::string& typeName, MemberType items, int32_t itemsId, size_t size) {
    const MemberType members[] = {std::move(items),
                                  {"_size", BinaryType::Primitive, PrimitiveType::Int32},
                                  {"_version", BinaryType::Primitive, PrimitiveType::Int32}};
    ClassRecord(id, typeName, true, members);
    Reference(itemsId);
    Int32(int32_t(size));
    // A list filled by appends has been modified once per element.
    Int32(int32_t(size));
  }

  void PrimitiveArrayHead(int32_t id, size_t size, PrimitiveType type) {
    Byte(RecordType::ArraySinglePrimitive);
    Int32(id);
    Int32(ListCapacityAfterAppends(size));
    Byte(type);
  }

  void Nulls(int32_t count) {
    if (count == 1) {
      Byte(RecordType::ObjectNull);
    } else if (count >= 2 && count <= 255) {
      Byte(RecordType::ObjectNullMultiple256);
      Byte(uint8_t(count));
    } else if (count >= 256) {
      Byte(RecordType::ObjectNullMultiple);
      Int32(count);
    }
  }

  void Reference(int32_t id) {
    Byte(RecordType::MemberReference);
    Int32(id);
  }

  template <typename E>
    requires std::is_enum_v<E>
  void Byte(E value) {
    out_.WriteByte(uint8_t(value));
  }
  void Byte(uint8_t value) { out_.WriteByte(value); }
  void Int32(int32_t value) { Raw(uint32_t(value)); }
  void Int64(int64_t value) { Raw(uint64_t(value)); }
  template <typename U>
  void Raw(U value) {
    uint8_t bytes[sizeof(U)];
    for (size_t i = 0; i < sizeof(U); ++i) bytes[i] = uint8_t(value >> (8 * i));
    out_.Write(bytes);
  }
  // Length-prefixed UTF-8: the byte count in 7-bit groups, low group first.
  void String(std::string_view text) {
    auto length = uint32_t(text.size());
    do {
      uint8_t group = length & 0x7F;
      length >>= 7;
      Byte(uint8_t(group | (length ? 0x80 : 0)));
    } while (length);
    out_.Write(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  }

  GrowableBuffer& out_;
  int32_t nextId_ = 1;
  int32_t libraryId_ = 0;
  int32_t lastMet_ = 0;  // the object the last reference was made to
  std::map<std::string, int32_t, std::less<>> metadataIds_;
  std::map<Kind, int32_t> sharedEmptyArrays_;
  std::deque<Pending> pending_;
};

}  // namespace

// Made once: every record written names them.
const std::string& BoolListTypeName() {
  static const std::string name = ListTypeName(SystemQualified("System.Boolean"));
  return name;
}
const std::string& IntListTypeName() {
  static const std::string name = ListTypeName(SystemQualified("System.Int32"));
  return name;
}
const std::string& IntListListTypeName() {
  static const std::string name = ListTypeName(SystemQualified(IntListTypeName()));
  return name;
}

int32_t ListCapacityAfterAppends(size_t size) {
  if (size == 0) return 0;
  return int32_t(std::max<size_t>(4, std::bit_ceil(size)));
}

void WriteObjectGraph(GrowableBuffer& out, std::string_view libraryName, std::string_view rootClass,
                      std::span<const Member> members) {
  GraphWriter(out).Write(libraryName, rootClass, members);
}

}  // namespace vandrell::Nrbf
