#include <gtest/gtest.h>

#include <algorithm>

#include "session/growable_buffer.h"
#include "session/nrbf_reader.h"
#include "session/record_serializer.h"

namespace vandrell {
namespace {

AnalyticsStore EveryFieldChanged(size_t listLength) {
  AnalyticsStore a;
  a.TotalPlays = 1;
  a.TotalLaunches = 2;
  a.TotalCompleted = 3;
  a.TotalFailed = 4;
  a.TotalSkipped = 5;
  a.TotalRetries = 6;
  a.LastSelectedVehicleID = 7;
  a.TotalLevelsUnlocked = 8;
  a.HasSeenIntroTutorial = true;
  a.HasSelectedControls = true;
  a.HasTimestampEverBeenWebRequested = true;
  a.LastSessionTimestamp = 1'700'000'000'123;
  a.LastSessionSecondsSinceBoot = 99;
  a.isMap2Owned = true;
  a.HasHadCameraDoubleTapHint = true;
  a.HasMergedBackToSaveDataManager = true;
  a.PlayerCash = -42;
  a.TotalPlayTime = 1234.5f;
  a.LastUsedVehicleId = 3;
  a.LastUsedRiderId = 2;
  for (size_t i = 0; i < listLength; ++i) {
    a.collectables.push_back(i % 3 == 0);
    a.vehicleOwnership.push_back(i % 2 == 0);
    a.vehicleAlertedAsUnlockable.push_back(i % 5 == 0);
    a.riderOwnership.push_back(true);
    a.riderAlertedAsUnlockable.push_back(i == 0);
    a.equippedPaintId.push_back(int(i));
    a.equippedWheelId.push_back(-1);
    a.equippedUnderglowId.push_back(int(i) * 7);
    a.equippedDecalId.push_back(-int(i));
    a.ownedStatUpgradeTier.push_back(std::vector<int>(i % 4, int(i)));
  }
  a.hasSubmittedHighRating = true;
  a.hasHadRatePopup = true;
  a.hasHadRepeatedRatePopup = true;
  a.trackReturningRatePromptPlay = true;
  a.firstAppLaunchTimestamp = 1'600'000'000;
  return a;
}

template <typename Store>
GrowableBuffer Serialized(const Store& record) {
  GrowableBuffer buffer;
  RecordSerializer::Serialize(buffer, record);
  return buffer;
}

TEST(NrbfTest, ProgressRecordRoundTripsWithListsOfEveryLength) {
  for (size_t length : {0u, 1u, 4u, 300u}) {
    SCOPED_TRACE(length);
    AnalyticsStore original = EveryFieldChanged(length);
    GrowableBuffer buffer = Serialized(original);
    // Trailing zeros of the buffer's capacity are not part of the record.
    EXPECT_EQ(RecordSerializer::ToAnalytics(Nrbf::Read(buffer.wholeCapacity())), original);
  }
}

TEST(NrbfTest, SettingsRecordRoundTrips) {
  for (bool flag : {false, true}) {
    SettingsStore original(flag, !flag, flag ? GameManager::ControlMethods::Tilt : GameManager::ControlMethods::Joystick);
    original.IsRightHanded = flag;
    EXPECT_EQ(RecordSerializer::ToSettings(Nrbf::Read(Serialized(original).wholeCapacity())), original);
  }
}

// The settings record spelled out byte by byte as the reference serialiser writes it.
TEST(NrbfTest, SettingsRecordBytesAreExactlyTheReferenceShape) {
  std::vector<uint8_t> want;
  auto bytes = [&](std::initializer_list<int> list) {
    for (int b : list) want.push_back(uint8_t(b));
  };
  auto int32 = [&](int32_t v) {
    for (int i = 0; i < 4; ++i) want.push_back(uint8_t(uint32_t(v) >> (8 * i)));
  };
  auto text = [&](std::string_view t) {
    want.push_back(uint8_t(t.size()));
    want.insert(want.end(), t.begin(), t.end());
  };
  bytes({0x00});
  int32(1), int32(-1), int32(1), int32(0);
  bytes({0x0C});
  int32(2), text("Vandrell, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
  bytes({0x05});
  int32(1), text("SettingsStore"), int32(4);
  text("SoundEnabled"), text("MusicEnabled"), text("ControlMethod"), text("IsRightHanded");
  bytes({0, 0, 4, 0, 1, 1});
  text("GameManager+ControlMethods"), int32(2);
  bytes({1});
  int32(2);
  bytes({1, 0});  // sound on, music off
  bytes({0x05});
  int32(-3), text("GameManager+ControlMethods"), int32(1), text("value__");
  bytes({0, 8});
  int32(2), int32(1);  // Tilt
  bytes({1, 0x0B});

  SettingsStore record(true, false, GameManager::ControlMethods::Tilt);
  GrowableBuffer buffer = Serialized(record);
  EXPECT_EQ(std::vector<uint8_t>(buffer.written().begin(), buffer.written().end()), want);
}

TEST(NrbfTest, StreamHasTheReferenceSerialiserShapes) {
  GrowableBuffer settings = Serialized(SettingsStore());
  auto bytes = settings.written();
  const std::vector<uint8_t> header = {0x00, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 0x0C, 2, 0, 0, 0};
  EXPECT_TRUE(std::equal(header.begin(), header.end(), bytes.begin()));
  EXPECT_EQ(bytes.back(), 0x0B);
  // The whole buffer goes into the stored text: 256 bytes, doubled as needed.
  EXPECT_TRUE(settings.capacity() == 256u || settings.capacity() == 512u);
  EXPECT_GT(settings.capacity(), settings.size());

  // The enum member is a nested record with id -3 and one Int32 member "value__".
  Nrbf::Document doc = Nrbf::Read(bytes);
  const Nrbf::ClassObject* control = doc.ClassOf(*doc.root().Find("ControlMethod"));
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->typeName, "GameManager+ControlMethods");
  const std::vector<uint8_t> nestedId = {0x05, 0xFD, 0xFF, 0xFF, 0xFF};
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), nestedId.begin(), nestedId.end()), bytes.end());

  // Lists: the first of a type carries its metadata, later ones are class-with-id records;
  // empty lists of one element type share one zero-length array; the backing array keeps its
  // capacity.
  AnalyticsStore progress;
  progress.collectables = {true, false, true, true, false};
  GrowableBuffer buffer = Serialized(progress);
  Nrbf::Document listDoc = Nrbf::Read(buffer.written());
  const Nrbf::ClassObject* list = listDoc.ClassOf(*listDoc.root().Find("collectables"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(listDoc.ArrayOf(*list->Find("_items"))->items.size(), 8u);
  const Nrbf::ClassObject* emptyA = listDoc.ClassOf(*listDoc.root().Find("vehicleOwnership"));
  const Nrbf::ClassObject* emptyB = listDoc.ClassOf(*listDoc.root().Find("riderOwnership"));
  EXPECT_EQ(std::get<Nrbf::Reference>(*emptyA->Find("_items")).id, std::get<Nrbf::Reference>(*emptyB->Find("_items")).id);
  size_t classWithId = std::count(buffer.written().begin(), buffer.written().end(), uint8_t(0x01));
  EXPECT_GE(classWithId, 1u);
}

TEST(NrbfTest, BufferGrowsFrom256ByDoubling) {
  GrowableBuffer buffer;
  EXPECT_EQ(buffer.capacity(), 0u);
  buffer.WriteByte(1);
  EXPECT_EQ(buffer.capacity(), 256u);
  buffer.Write(std::vector<uint8_t>(300));
  EXPECT_EQ(buffer.capacity(), 512u);
  buffer.Write(std::vector<uint8_t>(2000));
  EXPECT_EQ(buffer.capacity(), 2301u);
  // Emptied for the next record, it grows and pads as a new one: the padding is stored too.
  buffer.Clear();
  EXPECT_EQ(buffer.capacity(), 0u);
  buffer.Write(std::vector<uint8_t>(3, 7));
  ASSERT_EQ(buffer.capacity(), 256u);
  GrowableBuffer fresh;
  fresh.Write(std::vector<uint8_t>(3, 7));
  EXPECT_TRUE(std::ranges::equal(buffer.wholeCapacity(), fresh.wholeCapacity()));
}

TEST(NrbfTest, DamagedStreamsAreRejectedWithTheirOffset) {
  GrowableBuffer buffer = Serialized(EveryFieldChanged(4));
  std::vector<uint8_t> bytes(buffer.written().begin(), buffer.written().end());
  std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + long(bytes.size() / 2));
  try {
    Nrbf::Read(truncated);
    FAIL() << "a truncated stream was read";
  } catch (const Nrbf::FormatError& e) {
    EXPECT_NE(std::string(e.what()).find("at byte"), std::string::npos);
  }
  EXPECT_THROW(RecordSerializer::ToSettings(Nrbf::Read(bytes)), Nrbf::FormatError);
  EXPECT_THROW(Nrbf::Read(std::vector<uint8_t>(64, 0x07)), Nrbf::FormatError);
}

// A stream head (header, library) followed by the given records and the end record.
std::vector<uint8_t> StreamWith(std::vector<uint8_t> records) {
  std::vector<uint8_t> bytes = {0x00, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0,
                                0x0C, 2, 0, 0, 0, 1, 'L'};
  // Byte by byte: GCC 12 warns falsely about a range insert into this vector.
  for (uint8_t b : records) bytes.push_back(b);
  bytes.push_back(0x0B);
  return bytes;
}

void AppendInt32(std::vector<uint8_t>& bytes, int32_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(uint32_t(value) >> (8 * i)));
}

// Records that cost few input bytes but would ask for huge amounts of memory, or lengths that
// overflow when multiplied: each is refused before anything is allocated.
TEST(NrbfTest, CheapRecordsThatAskForHugeGraphsAreRefused) {
  struct Case {
    const char* what;
    std::vector<uint8_t> records;
  };
  std::vector<Case> cases;
  {
    // An object array of 60,000 slots filled by one null run, repeated under new ids.
    std::vector<uint8_t> r;
    for (int32_t id = 3; id < 40; ++id) {
      r.push_back(0x10);
      AppendInt32(r, id);
      AppendInt32(r, 60000);
      r.push_back(0x0E);
      AppendInt32(r, 60000);
    }
    cases.push_back({"null runs", r});
  }
  {
    // Primitive arrays of the null type take no bytes per slot.
    std::vector<uint8_t> r;
    for (int32_t id = 3; id < 40; ++id) {
      r.push_back(0x0F);
      AppendInt32(r, id);
      AppendInt32(r, 60000);
      r.push_back(17);
    }
    cases.push_back({"null primitives", r});
  }
  {
    // Rank 32 of length 65,536 each: the product overflows 64 bits.
    std::vector<uint8_t> r = {0x07};
    AppendInt32(r, 3);
    r.push_back(2);
    AppendInt32(r, 32);
    for (int i = 0; i < 32; ++i) AppendInt32(r, 65536);
    r.push_back(0);
    r.push_back(17);
    cases.push_back({"rank times lengths", r});
  }
  {
    // One class with 4,000 null-typed members, then many objects of it by id.
    std::vector<uint8_t> r = {0x05};
    AppendInt32(r, 3);
    r.push_back(1);
    r.push_back('C');
    AppendInt32(r, 4000);
    for (int i = 0; i < 4000; ++i) r.push_back(0);
    for (int i = 0; i < 4000; ++i) r.push_back(0);
    for (int i = 0; i < 4000; ++i) r.push_back(17);
    AppendInt32(r, 2);
    for (int32_t id = 4; id < 40; ++id) {
      r.push_back(0x01);
      AppendInt32(r, id);
      AppendInt32(r, 3);
    }
    cases.push_back({"objects by id", r});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      Nrbf::Read(StreamWith(c.records));
      FAIL() << "read";
    } catch (const Nrbf::FormatError& e) {
      EXPECT_NE(std::string(e.what()).find("at byte"), std::string::npos) << e.what();
    }
  }
}

// A class record whose member is a class record in place under the same id: the inner one is
// refused where its id stands, before it can replace the member list the outer one is walking.
TEST(NrbfTest, AnObjectIdUsedAgainInsideItsOwnRecordIsRefusedAtOnce) {
  std::vector<uint8_t> r;
  auto put = [&](std::initializer_list<int> list) {
    for (int b : list) r.push_back(uint8_t(b));
  };
  put({0x05});
  AppendInt32(r, 1);
  put({1, 'A'});
  AppendInt32(r, 2);
  put({1, 'm', 1, 'n', 2, 0, 8});  // m: object, n: Int32
  AppendInt32(r, 2);
  put({0x05});  // m: a class record in place, id 1 again, no members
  AppendInt32(r, 1);
  put({1, 'B'});
  AppendInt32(r, 0);
  AppendInt32(r, 2);
  AppendInt32(r, 7);  // n
  try {
    Nrbf::Read(StreamWith(r));
    FAIL() << "read";
  } catch (const Nrbf::FormatError& e) {
    EXPECT_STREQ(e.what(), "MS-NRBF stream invalid at byte 51: object id 1 used twice");
  }
}

// The largest record the game writes stays far inside the budget.
TEST(NrbfTest, BudgetLeavesRoomForLargeRealRecords) {
  AnalyticsStore big = EveryFieldChanged(1000);
  EXPECT_EQ(RecordSerializer::ToAnalytics(Nrbf::Read(Serialized(big).wholeCapacity())), big);
}

// The reference serialiser uses up an id when it meets an already numbered object again, unless
// that object was the one met just before. With stat tiers {{}, {5}}: ids 1 root, 2 library,
// 3..12 the ten lists, 13 the shared empty bool array, 14 the shared empty int array (met by four
// lists in a row, so no id is used up), 15 the tier list's array, 16 and 17 the two inner lists.
// Inner list 16 meets array 14 after list 17 was met: id 18 is used up, so the next new object,
// the array of inner list 17, is 19.
TEST(NrbfTest, ObjectIdsAdvanceOnEachReMeetingAsTheReferenceDoes) {
  AnalyticsStore a;
  a.ownedStatUpgradeTier = {{}, {5}};
  Nrbf::Document doc = Nrbf::Read(Serialized(a).wholeCapacity());
  std::vector<int32_t> ids;
  for (const auto& [id, object] : doc.objects) ids.push_back(id);
  std::vector<int32_t> expected = {1};
  for (int32_t id = 3; id <= 17; ++id) expected.push_back(id);
  expected.push_back(19);
  EXPECT_EQ(ids, expected);
  const Nrbf::ClassObject* tiers = doc.ClassOf(*doc.root().Find("ownedStatUpgradeTier"));
  const Nrbf::ArrayObject* slots = doc.ArrayOf(*tiers->Find("_items"));
  const Nrbf::ClassObject* second = doc.ClassOf(slots->items[1]);
  EXPECT_EQ(std::get<Nrbf::Reference>(*second->Find("_items")).id, 19);
  EXPECT_EQ(RecordSerializer::ToAnalytics(doc), a);
}

}  // namespace
}  // namespace vandrell
