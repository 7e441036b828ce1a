/*
 * Decompresses an archive piece into a fixed buffer, block by block as the decoder delivers it.
 * Load runs the decoder with a store operation for text or picture, and StoreBlock appends each
 * block and moves the EndMark behind it.
 */
#include "reader/article_loader.h"

#include <algorithm>
#include <string>

namespace vk::reader {

namespace {

// Copies what fits of `block` behind `count` bytes of `buffer` (whose last
// byte is kept for the EndMark) and marks the end.
void StoreBlock(std::span<uint8_t> buffer, uint16_t& count, std::span<const uint8_t> block) {
  // The count stays at or below the buffer size less one, so this cannot wrap. With 64,990 of
  // 64,994 bytes stored, room is 3: a 10-byte block is cut to 3 and the EndMark takes the last
  // byte.
  const size_t room = buffer.size() - 1 - count;
  const size_t n = std::min(block.size(), room);
  std::copy_n(block.begin(), n, buffer.begin() + count);
  count = static_cast<uint16_t>(count + n);
  buffer[count] = kEndMark;
}

}  // namespace

void ArticleLoader::LoadArticle(uint32_t archiveOffset) {
  // Blocks are appended at this length, so it must be zero before the first arrives.
  textLength = 0;
  Load(archiveOffset, "article", &ArticleLoader::StoreText);
}

void ArticleLoader::LoadInlinePicture(uint32_t archiveOffset) {
  pictureLength = 0;
  Load(archiveOffset, "inline picture", &ArticleLoader::StorePicture);
}

void ArticleLoader::Load(uint32_t archiveOffset, const char* what,
                         void (ArticleLoader::*store)(std::span<const uint8_t>)) {
  archive::Archive& archive = archive_;
  archive.OpenPiece(archiveOffset);
  const int result = archive.ExplodePiece([&](std::span<const uint8_t> block) { (this->*store)(block); });
  // Closed before the result is tested, so a piece that fails to decode is closed too.
  archive.ClosePiece();
  if (result != dcl::ExplodeOk) {
    end_.Fail(archive::UndecodablePiece(std::string("the ") + what, archiveOffset, result));
  }
}

void ArticleLoader::StoreText(std::span<const uint8_t> block) {
  StoreBlock(TextBuffer(), textLength, block);
}

void ArticleLoader::StorePicture(std::span<const uint8_t> block) {
  StoreBlock(std::span<uint8_t>(pictureBuffer_).subspan(kPictureDataOffset), pictureLength, block);
}

std::span<uint8_t> ArticleLoader::TextBuffer() {
  uint8_t* text = pc_.Conventional(archive::kIoBufferSegment, archive::kIoBufferDataOffset, kTextBufferBytes);
  if (text == nullptr) end_.Fail("the machine has no conventional memory for the text buffer");
  return {text, kTextBufferBytes};
}

}  // namespace vk::reader
