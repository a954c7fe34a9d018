#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vandrell
