/*
 * Checks the 18-byte settings record in both directions, packing and unpacking, against fixed byte
 * positions.
 */
#include "main/config_record.h"

#include <gtest/gtest.h>

#include <array>

namespace vk {
namespace {

TEST(ConfigRecord, PacksLittleEndianInTheFileOrder) {
  // Every byte set here has its own value, so swapped fields or swapped halves show up: 0x0102
  // must become 02 01. The reserved byte is left at its default and appears as 0 at index 9.
  ConfigRecord record;
  record.musicEnabled = 0x0102;
  record.chipsetId = 0x03;
  record.modeWord640x480 = 0x0504;
  record.modeWord640x400 = 0x0706;
  record.modeWord800x600 = 0x0908;
  record.rateDivisor = 0x0C0B;
  record.dmaChannel = 0x0E0D;
  record.irqNumber = 0x100F;
  record.soundDevice = 0x1211;
  const std::array<uint8_t, kConfigRecordBytes> expected = {0x02, 0x01, 0x03, 0x04, 0x05, 0x06,
                                                            0x07, 0x08, 0x09, 0x00, 0x0B, 0x0C,
                                                            0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12};
  EXPECT_EQ(PackConfigRecord(record), expected);
  EXPECT_EQ(UnpackConfigRecord(expected), record);
}

// A value found in the reserved byte has to survive loading and saving.
TEST(ConfigRecord, ReservedByteRoundTrips) {
  std::array<uint8_t, kConfigRecordBytes> bytes{};
  bytes[9] = 0xA5;
  const ConfigRecord record = UnpackConfigRecord(bytes);
  EXPECT_EQ(record.reserved, 0xA5);
  EXPECT_EQ(PackConfigRecord(record), bytes);
}

}  // namespace
}  // namespace vk
