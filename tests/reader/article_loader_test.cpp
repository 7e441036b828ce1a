/*
 * Loads pieces of a made-up issue through the running program's article loader and compares its
 * buffers with the bytes that went in. Pieces are added to the machine's issue before Start, and
 * the offset AddPiece returns is what the loader is later asked for. One loader serves several
 * loads within a test, so what an earlier load left in the buffer is checked too. Pieces that fail
 * to decode end the program, which is seen through its exit code and its messages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/api/termination.h"
#include "reader/article_loader.h"
#include "reader_machine.h"
#include "support/exit_code.h"

namespace vk::reader {
namespace {

using test::ExitCodeOf;
using test::ReaderMachine;

// The values repeat every 251 bytes, which does not divide 4,096, so a block that is repeated or
// out of place is noticed: byte 4,096 is 58 more than byte 0, modulo 251.
std::vector<uint8_t> Pattern(size_t bytes, uint8_t seed) {
  std::vector<uint8_t> out(bytes);
  for (size_t i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>((i * 7 + seed) % 251);
  return out;
}

TEST(LoadArticle, StoresThePieceWithItsEndMarkAndLeavesOlderBytesBehindIt) {
  struct Case {
    size_t bytes;
    const char* what;
  };
  ReaderMachine m;
  std::vector<std::pair<uint32_t, std::vector<uint8_t>>> pieces;
  // The order matters: each piece is shorter than the one before, so every load after the first
  // leaves older bytes behind its mark.
  for (const Case c : {Case{10'000, "longer"}, Case{8192, "a multiple of 4,096: an empty last block"},
                       Case{300, "shorter after longer"}, Case{0, "nothing"}}) {
    auto content = Pattern(c.bytes, static_cast<uint8_t>(c.bytes));
    // The content is moved only inside emplace_back, after AddPiece has already read it.
    pieces.emplace_back(m.issue.AddPiece(content), std::move(content));
  }
  ArticleLoader& loader = m.Start().articleLoader;
  // As long as the first and largest piece, so it covers every position compared later.
  std::vector<uint8_t> before(pieces[0].second.size());
  for (const auto& [offset, content] : pieces) {
    SCOPED_TRACE(content.size());
    loader.LoadArticle(offset);
    const auto buffer = loader.TextBuffer();
    EXPECT_EQ(loader.textLength, content.size());
    EXPECT_TRUE(std::equal(content.begin(), content.end(), buffer.begin()));
    EXPECT_EQ(buffer[content.size()], kEndMark);
    // Behind the mark: what the previous load left there.
    if (content.size() + 1 < before.size()) {
      // For the 8,192-byte piece the mark is at 8,192, and byte 8,193 must still be the
      // 10,000-byte piece's. The first load skips this check, having nothing to compare.
      EXPECT_EQ(buffer[content.size() + 1], before[content.size() + 1]);
    }
    // Taken after the checks, as the state the next load starts from.
    before.assign(buffer.begin(), buffer.begin() + static_cast<long>(before.size()));
  }
}

TEST(LoadArticle, KeepsWhatFitsOfAPieceLargerThanTheBuffer) {
  ReaderMachine m;
  const auto content = Pattern(70'000, 3);
  const uint32_t article = m.issue.AddPiece(content);
  const uint32_t picture = m.issue.AddPiece(content);
  ArticleLoader& loader = m.Start().articleLoader;
  loader.LoadArticle(article);
  EXPECT_EQ(loader.textLength, kMaxTextBytes);
  EXPECT_TRUE(std::equal(content.begin(), content.begin() + kMaxTextBytes, loader.TextBuffer().begin()));
  // The last byte of the buffer belongs to the mark, even when the text is cut.
  EXPECT_EQ(loader.TextBuffer().back(), kEndMark);
  loader.LoadInlinePicture(picture);
  EXPECT_EQ(loader.pictureLength, kMaxPictureBytes);
  EXPECT_TRUE(std::equal(loader.Picture().begin(), loader.Picture().end(), content.begin()));
  // The text is not disturbed by the picture.
  EXPECT_EQ(loader.textLength, kMaxTextBytes);
  EXPECT_EQ(loader.TextBuffer().front(), content.front());
}

TEST(LoadArticle, APieceThatDoesNotDecodeEndsTheProgramNamingIt) {
  ReaderMachine m;
  const uint32_t good = m.issue.AddPiece(Pattern(5000, 1));
  const std::vector<uint8_t> broken{0x00, 0x04, 0x12, 0x34};
  const uint32_t bad = m.issue.AddStoredBytes(broken);
  Program& program = m.Start();
  // ExitCodeOf turns the program's end into a value, so the test can go on to read the messages.
  EXPECT_EQ(ExitCodeOf([&] { program.articleLoader.LoadArticle(bad); }), kFailureExitCode);
  EXPECT_NE(m.messages.str().find("VK#04.EXE: the article at archive offset " + std::to_string(bad)),
            std::string::npos);
  // A second machine, since the first program has ended. It holds the same first piece, so the
  // offset from the first issue applies here, and 7 bytes further is inside that piece, not at its
  // start.
  ReaderMachine other;
  other.issue.AddPiece(Pattern(5000, 1));
  Program& second = other.Start();
  EXPECT_EQ(ExitCodeOf([&] { second.articleLoader.LoadInlinePicture(good + 7); }), kFailureExitCode);
  EXPECT_NE(other.messages.str().find("inline picture"), std::string::npos);
}

}  // namespace
}  // namespace vk::reader
