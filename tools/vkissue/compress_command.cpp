// vkissue compress [--mode binary|ascii] [--dict 1024|2048|4096] INPUT OUTPUT:
// one file as one DCL implode stream, streamed: the command holds a few
// megabytes whatever the file's size.
#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "archive/dcl/implode.h"
#include "commands.h"
#include "vkissue/lib/file_streams.h"
#include "vkissue/lib/output_files.h"

namespace vk::issue {

namespace {

// The initial values are also the defaults that the help text shows, through capture_default_str.
struct CompressOptions {
  std::string mode = "binary";
  unsigned dictionaryBytes = 4096;
  std::string input;
  std::string output;
};

// Any value other than 1024 or 2048 gives the 4096-byte dictionary; the check on --dict keeps
// other sizes from getting here.
dcl::DictionarySize DictionaryOfBytes(unsigned bytes) {
  return bytes == 1024   ? dcl::DictionarySize::Bytes1024
         : bytes == 2048 ? dcl::DictionarySize::Bytes2048
                         : dcl::DictionarySize::Bytes4096;
}

// Pulls the input through the imploder into a temporary path and commits only after that. Both
// totals live out here because the output stream is local to the callback, while the report comes
// after it.
void Compress(const CompressOptions& options) {
  InputStream input(options.input);
  uint64_t inputBytes = 0;
  uint64_t outputBytes = 0;
  OutputFiles files;
  files.AddWritten(options.output, [&](const std::filesystem::path& temporary) {
    OutputStream output(temporary, options.output);
    dcl::Imploder imploder(options.mode == "ascii" ? dcl::LiteralMode::Ascii : dcl::LiteralMode::Binary,
                           DictionaryOfBytes(options.dictionaryBytes), dcl::Search::Fast,
                           std::thread::hardware_concurrency());
    imploder.Implode(
        [&](std::span<uint8_t> buffer) {
          // A read may fill only part of the buffer, so the total grows by the count returned, not
          // by the buffer's size.
          const size_t n = input.Read(buffer);
          inputBytes += n;
          return n;
        },
        [&output](std::span<const uint8_t> bytes) { output.Write(bytes); });
    // Closed inside the callback, so the stream is finished before its size is taken and before
    // Commit.
    output.Close();
    outputBytes = output.BytesWritten();
  });
  files.Commit();
  // Printed last, so an exception from the compression or the commit leaves no success line.
  std::cout << inputBytes << " bytes in, " << outputBytes << " bytes out\n";
}

}  // namespace

void RegisterCompress(CLI::App& app) {
  // The parser writes into these options and runs the callback after this function has returned.
  // The callback's copy of the shared pointer keeps them alive until then.
  auto options = std::make_shared<CompressOptions>();
  CLI::App* command = app.add_subcommand(
      "compress", "Compress a file into one DCL implode stream, as the archive holds them");
  command
      ->add_option("--mode", options->mode,
                   "Literal coding: binary (plain bytes) or ascii (the ASCII code, for text)")
      ->check(CLI::IsMember({"binary", "ascii"}))
      ->capture_default_str();
  command->add_option("--dict", options->dictionaryBytes, "Dictionary size in bytes")
      ->check(CLI::IsMember({1024u, 2048u, 4096u}))
      ->capture_default_str();
  command->add_option("input", options->input, "The file to compress")->required();
  command->add_option("output", options->output, "The stream to write")->required();
  command->callback([options] { Compress(*options); });
}

}  // namespace vk::issue
