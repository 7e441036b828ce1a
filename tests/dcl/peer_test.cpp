// Differential tests against implementations that no one here wrote:
// libstorm (the classic C encoder and decoder), libdynamite (a C decoder,
// binary mode only) and node-pkware (a JavaScript encoder and decoder), run
// by tests/peers/dcl_peer.mjs.

// Its header has no C++ linkage of its own.
extern "C" {
#include <libdynamite.h>
}
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <string>

#include "archive/dcl/explode.h"
#include "archive/dcl/implode.h"
#include "corpus.h"
#include "storm_peer.h"
#include "stream_builder.h"
#include "support/file_bytes.h"

namespace vk::dcl {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using test::ReadBytes;
using test::WriteBytes;

constexpr LiteralMode kModes[] = {LiteralMode::Binary, LiteralMode::Ascii};
constexpr DictionarySize kSizes[] = {DictionarySize::Bytes1024, DictionarySize::Bytes2048,
                                     DictionarySize::Bytes4096};

std::string ModeName(LiteralMode mode) {
  return mode == LiteralMode::Ascii ? "ascii" : "binary";
}

// Names one combination. The tests below also use it as a file stem in the scratch folder, so it
// must differ for each sample, mode and dictionary. A sample called noise in binary mode with the
// 4096-byte dictionary becomes noise-binary-6, the 6 being the enum's value, which is also the
// stream's second byte.
std::string Describe(const std::string& name, LiteralMode mode, DictionarySize size) {
  return name + "-" + ModeName(mode) + "-" + std::to_string(static_cast<int>(size));
}

// A scratch folder of its own per test.
class PeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the test's name keep tests that run at the same time in separate folders.
    // A process id can come round again, so whatever an earlier run left under the same name is
    // removed first.
    folder_ = fs::temp_directory_path() / ("vk-dcl-peers-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Runs node-pkware over tab-separated jobs; one answer per job.
  std::vector<std::string> RunNode(const std::vector<std::string>& jobs) {
    const fs::path jobFile = folder_ / "jobs.txt";
    {
      // The inner scope closes the stream, which flushes the jobs to the file before the script
      // opens it.
      std::ofstream out(jobFile);
      for (const std::string& job : jobs) out << job << '\n';
    }
    // Quoted so that the shell keeps a path with spaces as one argument.
    const std::string command = std::string("\"") + VK_NODE + "\" \"" + VK_PEER_SCRIPT + "\" \"" +
                                VK_NODE_MODULES + "\" \"" + jobFile.string() + "\"";
    std::vector<std::string> answers;
    FILE* pipe = ::popen(command.c_str(), "r");
    // The empty list then fails the callers' check that there are as many answers as jobs.
    if (pipe == nullptr) return answers;
    char line[4096];
    // fgets takes at most 4,095 characters at a time, so a longer answer would arrive as two
    // entries and upset the count.
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
      std::string answer(line);
      while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.pop_back();
      answers.push_back(answer);
    }
    // pclose waits for the script and yields its exit status. This is an EXPECT because an ASSERT
    // can't be used in a function that returns a value.
    EXPECT_EQ(::pclose(pipe), 0) << command;
    return answers;
  }

  fs::path folder_;
};

// Works in two passes, so that one node process serves the whole corpus: the first writes each
// stream and queues a job for it, the second checks the results. Entry i of jobs, expected and
// answers belong together, which needs the script to answer in job order.
TEST_F(PeerTest, NodePkwareDecodesEveryStreamOfOurs) {
  std::vector<std::string> jobs;
  std::vector<std::pair<std::string, Bytes>> expected;
  for (const auto& sample : corpus::MakeCorpus()) {
    for (LiteralMode mode : kModes) {
      for (DictionarySize size : kSizes) {
        const std::string name = Describe(sample.name, mode, size);
        WriteBytes(folder_ / (name + ".ours"), Implode(sample.bytes, mode, size));
        jobs.push_back("explode\t" + (folder_ / (name + ".ours")).string() + "\t" +
                       (folder_ / (name + ".out")).string());
        expected.emplace_back(name, sample.bytes);
      }
    }
  }
  const std::vector<std::string> answers = RunNode(jobs);
  // Must stop here on a mismatch, since the loop below indexes the answers by job.
  ASSERT_EQ(answers.size(), jobs.size());
  for (size_t i = 0; i < jobs.size(); ++i) {
    const auto& [name, bytes] = expected[i];
    EXPECT_EQ(answers[i], "ok") << name;
    EXPECT_TRUE(ReadBytes(folder_ / (name + ".out")) == bytes) << name;
  }
}

TEST_F(PeerTest, WeDecodeEveryStreamOfNodePkware) {
  std::vector<std::string> jobs;
  std::vector<std::pair<std::string, Bytes>> expected;
  for (const auto& sample : corpus::MakeCorpus()) {
    // node-pkware makes broken 3-byte streams of 1- and 2-byte inputs.
    if (sample.bytes.size() == 1 || sample.bytes.size() == 2) continue;
    // Written once per sample and read by all six of its jobs. The results go to names with the
    // mode, the size and .theirs added, so they don't overwrite it.
    WriteBytes(folder_ / sample.name, sample.bytes);
    for (LiteralMode mode : kModes) {
      for (DictionarySize size : kSizes) {
        const std::string name = Describe(sample.name, mode, size);
        jobs.push_back("implode\t" + ModeName(mode) + "\t" + std::to_string(static_cast<int>(size)) + "\t" +
                       (folder_ / sample.name).string() + "\t" + (folder_ / (name + ".theirs")).string());
        expected.emplace_back(name, sample.bytes);
      }
    }
  }
  const std::vector<std::string> answers = RunNode(jobs);
  ASSERT_EQ(answers.size(), jobs.size());
  for (size_t i = 0; i < jobs.size(); ++i) {
    const auto& [name, bytes] = expected[i];
    // Stops the test, because after a failed job there may be no result to read.
    ASSERT_EQ(answers[i], "ok") << name;
    const ExplodedStream decoded = ExplodeAll(ReadBytes(folder_ / (name + ".theirs")));
    EXPECT_EQ(decoded.result, ExplodeOk) << name;
    EXPECT_TRUE(decoded.bytes == bytes) << name;
  }
}

// libdynamite reads the stream through a callback, as ours does.
struct DynamiteRun {
  // Not owned: the stream has to outlive the run.
  const Bytes* stream;
  size_t position = 0;
  Bytes output;
};

// Hands out the next bytes and moves on. A request for more than is left gets just the rest, and
// from then on the result is 0, which marks the end of the input.
size_t DynamiteRead(void* buffer, size_t size, void* cookie) {
  auto& run = *static_cast<DynamiteRun*>(cookie);
  const size_t n = std::min(size, run.stream->size() - run.position);
  std::copy_n(run.stream->begin() + static_cast<std::ptrdiff_t>(run.position), n,
              static_cast<uint8_t*>(buffer));
  run.position += n;
  return n;
}

size_t DynamiteWrite(void* buffer, size_t size, void* cookie) {
  auto& run = *static_cast<DynamiteRun*>(cookie);
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  run.output.insert(run.output.end(), bytes, bytes + size);
  return size;
}

// Only complete streams: libdynamite never stops on a truncated one.
Bytes DecodeWithDynamite(const Bytes& stream, DynamiteResult* result) {
  DynamiteRun run{&stream, 0, {}};
  *result = dynamite_explode(DynamiteRead, DynamiteWrite, &run);
  return run.output;
}

TEST(Libdynamite, DecodesEveryBinaryStreamOfOurs) {
  for (const auto& sample : corpus::MakeCorpus()) {
    for (DictionarySize size : kSizes) {
      DynamiteResult result{};
      const Bytes decoded = DecodeWithDynamite(Implode(sample.bytes, LiteralMode::Binary, size), &result);
      EXPECT_EQ(result, DYNAMITE_SUCCESS) << Describe(sample.name, LiteralMode::Binary, size);
      EXPECT_TRUE(decoded == sample.bytes) << Describe(sample.name, LiteralMode::Binary, size);
    }
  }
}

// Both matches reach back past the first byte. With one byte out, distance 3,000 starts 2,999
// bytes before the stream; with 41 out, distance 200 starts 159 before it. The two decoders are
// compared with each other, not with a written-out answer.
TEST(Libdynamite, AgreesThatHistoryBeforeTheStreamReadsAsZeros) {
  const Bytes stream =
      testing::StreamBuilder().Literal('x').Match(40, 3000).Match(2, 200).Literal('y').End({0});
  DynamiteResult result{};
  const Bytes theirs = DecodeWithDynamite(stream, &result);
  ASSERT_EQ(result, DYNAMITE_SUCCESS);
  const ExplodedStream ours = ExplodeAll(stream);
  EXPECT_EQ(ours.result, ExplodeOk);
  EXPECT_EQ(ours.bytes, theirs);
}

TEST(Libstorm, ExplodesEveryStreamOfOurs) {
  storm::Codec storm;
  for (const auto& sample : corpus::MakeCorpus()) {
    for (LiteralMode mode : kModes) {
      for (DictionarySize size : kSizes) {
        const storm::Exploded decoded = storm.Explode(Implode(sample.bytes, mode, size));
        EXPECT_EQ(decoded.result, storm::Result::Ok) << Describe(sample.name, mode, size);
        EXPECT_TRUE(decoded.bytes == sample.bytes) << Describe(sample.name, mode, size);
      }
    }
  }
}

// Ours is also never larger than the classic encoder's, but for the zero byte
// ours adds after an end code that ends on a byte boundary.
TEST(Libstorm, WeExplodeEveryStreamOfItsImplodeAndOursIsNoLarger) {
  storm::Codec storm;
  for (const auto& sample : corpus::MakeCorpus()) {
    // Its stream of the empty input has 4 bytes, which the decoder refuses as
    // the classic one does.
    if (sample.bytes.empty()) continue;
    for (LiteralMode mode : kModes) {
      for (DictionarySize size : kSizes) {
        const Bytes theirs = storm.Implode(sample.bytes, mode, size);
        // The wrapper clears its output when the library reports an error, so an empty vector here
        // means that the encoder failed.
        ASSERT_FALSE(theirs.empty()) << Describe(sample.name, mode, size);
        const ExplodedStream decoded = ExplodeAll(theirs);
        EXPECT_EQ(decoded.result, ExplodeOk) << Describe(sample.name, mode, size);
        EXPECT_TRUE(decoded.bytes == sample.bytes) << Describe(sample.name, mode, size);
        EXPECT_LE(Implode(sample.bytes, mode, size).size(), theirs.size() + 1)
            << Describe(sample.name, mode, size);
      }
    }
  }
}

}  // namespace
}  // namespace vk::dcl
