#pragma once
// An article or an inline picture decompressed from the archive into memory
// in one go: the text into the IoBuffer's data area, a picture into a buffer
// of its own, each block followed by the EndMark.

#include <array>
#include <cstdint>
#include <span>

#include "archive/archive.h"
#include "archive/io_buffer.h"
#include "platform/api/pc.h"
#include "services/program_end.h"

namespace vk::reader {

inline constexpr uint8_t kEndMark = 0xFF;
inline constexpr uint32_t kTextBufferBytes =
    archive::kIoBufferBytes - archive::kIoBufferDataOffset;  // 64,994
inline constexpr uint32_t kPictureBufferBytes = 64'992;
// The picture's bytes start behind a head of six bytes.
inline constexpr uint32_t kPictureDataOffset = 6;
// Room for text or picture bytes: the EndMark always has its byte.
inline constexpr uint32_t kMaxTextBytes = kTextBufferBytes - 1;                             // 64,993
inline constexpr uint32_t kMaxPictureBytes = kPictureBufferBytes - kPictureDataOffset - 1;  // 64,985

class ArticleLoader {
 public:
  ArticleLoader(platform::Pc& pc, archive::Archive& archive, services::ProgramEnd& end)
      : pc_(pc), archive_(archive), end_(end) {}

  // Every failure ends the program. A piece longer than the buffer keeps
  // what fits; the rest is dropped.
  void LoadArticle(uint32_t archiveOffset);
  void LoadInlinePicture(uint32_t archiveOffset);

  // The decompressor's write operations: the block behind the bytes stored
  // so far, then the EndMark.
  void StoreText(std::span<const uint8_t> block);
  void StorePicture(std::span<const uint8_t> block);

  // The whole TextBuffer, EndMark and leftovers of earlier loads included.
  [[nodiscard]] std::span<uint8_t> TextBuffer();
  // The picture loaded last: its PictureLength bytes.
  [[nodiscard]] std::span<const uint8_t> Picture() const {
    return std::span<const uint8_t>(pictureBuffer_).subspan(kPictureDataOffset, pictureLength);
  }

  uint16_t textLength = 0;
  uint16_t pictureLength = 0;

 private:
  void Load(uint32_t archiveOffset, const char* what, void (ArticleLoader::*store)(std::span<const uint8_t>));

  platform::Pc& pc_;
  archive::Archive& archive_;
  services::ProgramEnd& end_;
  std::array<uint8_t, kPictureBufferBytes> pictureBuffer_{};
};

}  // namespace vk::reader
