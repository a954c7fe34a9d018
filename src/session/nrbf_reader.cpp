#include "session/nrbf_reader.h"

#include <bit>
#include <cstring>
#include <set>

namespace vandrell::Nrbf {
namespace {

// Guards against corrupt lengths: no save record comes near these. Nulls and null primitives
// cost no input bytes, so a short stream could otherwise ask for gigabytes; every member, slot
// and object counts against one budget per record set.
constexpr int32_t kMaxMembers = 4096;
constexpr int64_t kValueBudget = 1 << 16;
constexpr int32_t kMaxArrayLength = int32_t(kValueBudget);
constexpr int kMaxNesting = 64;

struct MemberInfo {
  std::string name;
  BinaryType type;
  PrimitiveType primitive = PrimitiveType::Null;
};

struct ClassMetadata {
  std::string typeName;
  std::vector<MemberInfo> members;
};

class StreamReader {
 public:
  explicit StreamReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  Document Run() {
    Document doc;
    if (Peek() != uint8_t(RecordType::SerializedStreamHeader)) Fail("the stream has no header record");
    ++pos_;
    doc.rootId = Int32();
    Int32();  // header id
    int32_t major = Int32();
    int32_t minor = Int32();
    if (major != 1 || minor != 0) Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
    doc_ = &doc;
    while (true) {
      auto type = RecordType(Byte());
      if (type == RecordType::MessageEnd) break;
      TopLevelRecord(type);
    }
    doc.bytesRead = pos_;
    auto root = doc.objects.find(doc.rootId);
    if (root == doc.objects.end() || !std::holds_alternative<ClassObject>(root->second))
      Fail("the root object " + std::to_string(doc.rootId) + " is missing");
    return doc;
  }

 private:
  [[noreturn]] void Fail(const std::string& why) const {
    throw FormatError("MS-NRBF stream invalid at byte " + std::to_string(pos_) + ": " + why);
  }

  uint8_t Peek() const {
    if (pos_ >= bytes_.size()) Fail("unexpected end of data");
    return bytes_[pos_];
  }
  uint8_t Byte() {
    uint8_t b = Peek();
    ++pos_;
    return b;
  }
  template <typename U>
  U Raw() {
    if (bytes_.size() - pos_ < sizeof(U)) Fail("unexpected end of data");
    U value = 0;
    for (size_t i = 0; i < sizeof(U); ++i) value |= U(bytes_[pos_ + i]) << (8 * i);
    pos_ += sizeof(U);
    return value;
  }
  int32_t Int32() { return int32_t(Raw<uint32_t>()); }
  int32_t Count(int32_t limit, const char* what) {
    int32_t n = Int32();
    if (n < 0 || n > limit) Fail(std::string("bad ") + what + " " + std::to_string(n));
    return n;
  }
  // Takes n values (members, slots or objects) from the record set's budget.
  void Spend(int64_t n) {
    if (n < 0 || n > valuesLeft_) Fail("more objects and slots than any save record holds");
    valuesLeft_ -= n;
  }
  std::string String() {
    uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      if (shift > 28) Fail("bad string length");
      uint8_t group = Byte();
      length |= uint32_t(group & 0x7F) << shift;
      if (!(group & 0x80)) break;
    }
    if (length > bytes_.size() - pos_) Fail("string runs past the end of data");
    std::string text(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    return text;
  }

  Value Primitive(PrimitiveType type) {
    switch (type) {
      case PrimitiveType::Boolean: return Byte() != 0;
      case PrimitiveType::Byte: return int64_t(Byte());
      case PrimitiveType::SByte: return int64_t(int8_t(Byte()));
      case PrimitiveType::Int16: return int64_t(int16_t(Raw<uint16_t>()));
      case PrimitiveType::UInt16: return int64_t(Raw<uint16_t>());
      case PrimitiveType::Int32: return int64_t(Int32());
      case PrimitiveType::UInt32: return int64_t(Raw<uint32_t>());
      case PrimitiveType::Int64:
      case PrimitiveType::TimeSpan:
      case PrimitiveType::DateTime: return int64_t(Raw<uint64_t>());
      case PrimitiveType::UInt64: return Raw<uint64_t>();
      case PrimitiveType::Single: return double(std::bit_cast<float>(Raw<uint32_t>()));
      case PrimitiveType::Double: return std::bit_cast<double>(Raw<uint64_t>());
      case PrimitiveType::Decimal:
      case PrimitiveType::String: return String();
      case PrimitiveType::Char: {
        uint8_t lead = Peek();
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : 4;
        if (bytes_.size() - pos_ < length) Fail("unexpected end of data");
        std::string text(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        pos_ += length;
        return text;
      }
      case PrimitiveType::Null: return std::monostate{};
    }
    Fail("unknown primitive type " + std::to_string(int(type)));
  }

  // Records that stand on their own between the root's members and the end.
  void TopLevelRecord(RecordType type) {
    switch (type) {
      case RecordType::BinaryLibrary:
        Int32();
        String();
        return;
      case RecordType::ClassWithId:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes: {
        auto [id, object] = ClassRecord(type, 0);
        Store(id, std::move(object));
        return;
      }
      case RecordType::BinaryObjectString: {
        int32_t id = Int32();
        ClaimId(id);
        Store(id, String());
        return;
      }
      case RecordType::ArraySinglePrimitive: {
        int32_t id = Int32();
        ClaimId(id);
        int32_t length = Count(kMaxArrayLength, "array length");
        Spend(length);
        auto type = PrimitiveType(Byte());
        ArrayObject array;
        array.items.reserve(size_t(length));
        for (int32_t i = 0; i < length; ++i) array.items.push_back(Primitive(type));
        Store(id, std::move(array));
        return;
      }
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString: {
        int32_t id = Int32();
        ClaimId(id);
        int32_t length = Count(kMaxArrayLength, "array length");
        Spend(length);
        Store(id, ObjectSlots(length, 0));
        return;
      }
      case RecordType::BinaryArray: {
        int32_t id = Int32();
        ClaimId(id);
        auto arrayType = BinaryArrayType(Byte());
        int32_t rank = Count(32, "array rank");
        if (rank == 0) Fail("array of rank 0");
        // Each length is at most the budget and so is the running product: no overflow.
        int64_t total = 1;
        for (int32_t r = 0; r < rank; ++r) {
          total *= Count(kMaxArrayLength, "array length");
          if (total > kMaxArrayLength) Fail("array too large");
        }
        Spend(total);
        if (arrayType == BinaryArrayType::SingleOffset || arrayType == BinaryArrayType::JaggedOffset ||
            arrayType == BinaryArrayType::RectangularOffset) {
          for (int32_t r = 0; r < rank; ++r) Int32();
        }
        MemberInfo element{"", BinaryType(Byte())};
        AdditionalInfo(element);
        if (element.type == BinaryType::Primitive) {
          ArrayObject array;
          for (int64_t i = 0; i < total; ++i) array.items.push_back(Primitive(element.primitive));
          Store(id, std::move(array));
        } else {
          Store(id, ObjectSlots(int32_t(total), 0));
        }
        return;
      }
      default: Fail("unexpected record type " + std::to_string(int(type)));
    }
  }

  ArrayObject ObjectSlots(int32_t length, int depth) {
    ArrayObject array;
    while (int32_t(array.items.size()) < length) {
      auto type = RecordType(Byte());
      int32_t nulls = type == RecordType::ObjectNullMultiple256 ? Byte()
                      : type == RecordType::ObjectNullMultiple  ? Count(kMaxArrayLength, "null run")
                                                                : -1;
      if (nulls >= 0) {
        if (int64_t(array.items.size()) + nulls > length) Fail("null run past the array's end");
        array.items.insert(array.items.end(), size_t(nulls), std::monostate{});
      } else {
        array.items.push_back(InlineValue(type, depth));
      }
    }
    return array;
  }

  void AdditionalInfo(MemberInfo& m) {
    switch (m.type) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: m.primitive = PrimitiveType(Byte()); break;
      case BinaryType::SystemClass: String(); break;
      case BinaryType::Class:
        String();
        Int32();
        break;
      case BinaryType::String:
      case BinaryType::Object:
      case BinaryType::ObjectArray:
      case BinaryType::StringArray: break;
      default: Fail("unknown member type " + std::to_string(int(m.type)));
    }
  }

  std::pair<int32_t, ClassObject> ClassRecord(RecordType type, int depth) {
    if (depth > kMaxNesting) Fail("objects nested too deep");
    int32_t id = Int32();
    // Claimed before the members are read: an inner record reusing the id is refused, and the
    // members are walked through a handle of our own, never a reference into the table.
    ClaimId(id);
    std::shared_ptr<const ClassMetadata> metadata;
    if (type == RecordType::ClassWithId) {
      int32_t metadataId = Int32();
      auto found = metadata_.find(metadataId);
      if (found == metadata_.end()) Fail("class record refers to unknown metadata " + std::to_string(metadataId));
      metadata = found->second;
    } else {
      ClassMetadata fresh;
      fresh.typeName = String();
      int32_t count = Count(kMaxMembers, "member count");
      fresh.members.resize(size_t(count));
      for (auto& m : fresh.members) m.name = String();
      for (auto& m : fresh.members) m.type = BinaryType(Byte());
      for (auto& m : fresh.members) AdditionalInfo(m);
      if (type == RecordType::ClassWithMembersAndTypes) Int32();  // library id
      metadata = std::make_shared<const ClassMetadata>(std::move(fresh));
      metadata_.emplace(id, metadata);
    }
    Spend(int64_t(metadata->members.size()) + 1);
    ClassObject object;
    object.typeName = metadata->typeName;
    object.members.reserve(metadata->members.size());
    for (const MemberInfo& m : metadata->members) {
      Value v = m.type == BinaryType::Primitive ? Primitive(m.primitive) : InlineValue(RecordType(Byte()), depth + 1);
      object.members.emplace_back(m.name, std::move(v));
    }
    return {id, std::move(object)};
  }

  // A member or slot that is not a bare primitive: a reference, a null, or an object in place.
  Value InlineValue(RecordType type, int depth) {
    switch (type) {
      case RecordType::MemberReference: return Reference{Int32()};
      case RecordType::ObjectNull: return std::monostate{};
      case RecordType::MemberPrimitiveTyped: return Primitive(PrimitiveType(Byte()));
      case RecordType::BinaryObjectString: {
        int32_t id = Int32();
        ClaimId(id);
        std::string text = String();
        Store(id, text);
        return Reference{id};
      }
      case RecordType::ClassWithId:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes: {
        auto [id, object] = ClassRecord(type, depth);
        if (id > 0) {
          Store(id, std::move(object));
          return Reference{id};
        }
        return std::make_shared<const ClassObject>(std::move(object));
      }
      default: Fail("unexpected record type " + std::to_string(int(type)) + " for a member");
    }
  }

  // Every object id (and so every metadata id) is used once in a record set.
  void ClaimId(int32_t id) {
    if (!claimedIds_.insert(id).second) Fail("object id " + std::to_string(id) + " used twice");
  }

  void Store(int32_t id, Object object) {
    Spend(1);
    doc_->objects.emplace(id, std::move(object));
  }

  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
  Document* doc_ = nullptr;
  std::map<int32_t, std::shared_ptr<const ClassMetadata>> metadata_;
  std::set<int32_t> claimedIds_;
  int64_t valuesLeft_ = kValueBudget;
};

}  // namespace

const Value* ClassObject::Find(std::string_view name) const {
  for (const auto& [memberName, value] : members)
    if (memberName == name) return &value;
  return nullptr;
}

const ClassObject& Document::root() const { return std::get<ClassObject>(objects.at(rootId)); }

const ClassObject* Document::ClassOf(const Value& value) const {
  if (const auto* nested = std::get_if<std::shared_ptr<const ClassObject>>(&value)) return nested->get();
  const auto* ref = std::get_if<Reference>(&value);
  if (!ref) return nullptr;
  auto found = objects.find(ref->id);
  return found == objects.end() ? nullptr : std::get_if<ClassObject>(&found->second);
}

const ArrayObject* Document::ArrayOf(const Value& value) const {
  const auto* ref = std::get_if<Reference>(&value);
  if (!ref) return nullptr;
  auto found = objects.find(ref->id);
  return found == objects.end() ? nullptr : std::get_if<ArrayObject>(&found->second);
}

Document Read(std::span<const uint8_t> bytes) { return StreamReader(bytes).Run(); }

}  // namespace vandrell::Nrbf
