// vkissue compress and decompress: files through the codec, and a stream
// that does not decode named by the decoder's result.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_files.h"

namespace vk::issue::test {
namespace {

namespace fs = std::filesystem;

// Builds 300 CRLF lines that differ in their number alone. The number runs through 31 values and
// then starts again (i = 31 gives 0, as i = 0 does), so the text repeats enough for the size check
// below. The escape \x94 ends before the v, which is no hex digit, and yields one byte beyond
// ASCII.
std::vector<uint8_t> SampleText() {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 300; ++i) {
    const std::string line = "Sor " + std::to_string(i * 7 % 31) + ": a magazin sz\x94vege.\r\n";
    bytes.insert(bytes.end(), line.begin(), line.end());
  }
  return bytes;
}

TEST(CodecCommands, CompressInEveryModeAndSizeAndDecompressBack) {
  const TempFolder folder;
  const fs::path input = folder.path() / "input.txt";
  WriteBytes(input, SampleText());
  const struct {
    std::vector<std::string> options;
    // The two bytes expected at the head of the stream. The dictionary code is the power of two
    // less 6: 1024 is 2 to the 10th and gives 4, 2048 gives 5, and 6 is what comes without --dict.
    uint8_t mode, dictionaryCode;
  } cases[] = {
      {{}, 0, 6},
      {{"--mode", "ascii"}, 1, 6},
      {{"--dict", "1024"}, 0, 4},
      {{"--mode", "ascii", "--dict", "2048"}, 1, 5},
  };
  for (const auto& c : cases) {
    std::vector<std::string> command{VK_ISSUE_TOOL, "compress"};
    command.insert(command.end(), c.options.begin(), c.options.end());
    command.insert(command.end(), {input.string(), (folder.path() / "stream.dcl").string()});
    const RunResult compressed = test::Run(command);
    ASSERT_EQ(compressed.exitCode, 0) << compressed.err;
    const std::vector<uint8_t> stream = ReadBytes(folder.path() / "stream.dcl");
    // Stops here on a shorter stream, since the next two checks index it.
    ASSERT_GE(stream.size(), 2u);
    EXPECT_EQ(stream[0], c.mode);
    EXPECT_EQ(stream[1], c.dictionaryCode);
    EXPECT_LT(stream.size(), SampleText().size() / 3);

    const RunResult decompressed =
        test::Run({VK_ISSUE_TOOL, "decompress", (folder.path() / "stream.dcl").string(),
                   (folder.path() / "back.txt").string()});
    ASSERT_EQ(decompressed.exitCode, 0) << decompressed.err;
    EXPECT_EQ(ReadBytes(folder.path() / "back.txt"), SampleText());
  }
}

TEST(CodecCommands, AStreamThatDoesNotDecodeFailsWithTheResultAndWritesNothing) {
  const TempFolder folder;
  const fs::path input = folder.path() / "input.txt";
  WriteBytes(input, SampleText());
  ASSERT_EQ(
      test::Run({VK_ISSUE_TOOL, "compress", input.string(), (folder.path() / "whole.dcl").string()}).exitCode,
      0);
  const std::vector<uint8_t> whole = ReadBytes(folder.path() / "whole.dcl");
  // The first case cuts a good stream short of its end. The second has a wrong mode byte alone;
  // the third has a wrong dictionary code as well and must be named for that, so the dictionary
  // result takes precedence over the mode. The last has a good head but only four bytes.
  const struct {
    std::vector<uint8_t> stream;
    const char* result;
  } cases[] = {
      {{whole.begin(), whole.end() - 3}, "ExplodeTruncated"},
      {{0x02, 0x06, 0x00, 0x00, 0x00, 0x00}, "ExplodeBadMode"},
      {{0x02, 0x07, 0x00, 0x00, 0x00, 0x00}, "ExplodeBadDictSize"},
      {{0x00, 0x06, 0x00, 0x00}, "ExplodeTooShort"},
  };
  for (const auto& c : cases) {
    WriteBytes(folder.path() / "bad.dcl", c.stream);
    const RunResult run = test::Run({VK_ISSUE_TOOL, "decompress", (folder.path() / "bad.dcl").string(),
                                     (folder.path() / "out.bin").string()});
    EXPECT_NE(run.exitCode, 0) << c.result;
    EXPECT_NE(run.err.find(c.result), std::string::npos) << run.err;
    // The cases share out.bin and none removes it, so a file left by one case fails the later ones
    // too.
    EXPECT_FALSE(fs::exists(folder.path() / "out.bin")) << c.result;
  }
}

TEST(CodecCommands, RefusesModesAndSizesTheFormatHasNot) {
  const TempFolder folder;
  WriteBytes(folder.path() / "input.bin", SampleText());
  // Naming the type on the first element fixes the element type of the list, which lets the second
  // be plain braces.
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{"--mode", "text"}, {"--dict", "8192"}}) {
    std::vector<std::string> command{VK_ISSUE_TOOL, "compress"};
    command.insert(command.end(), options.begin(), options.end());
    command.insert(command.end(),
                   {(folder.path() / "input.bin").string(), (folder.path() / "out.dcl").string()});
    EXPECT_NE(test::Run(command).exitCode, 0) << options[0];
    // A refusal must come without an output file, not even an empty one.
    EXPECT_FALSE(fs::exists(folder.path() / "out.dcl"));
  }
}

}  // namespace
}  // namespace vk::issue::test
