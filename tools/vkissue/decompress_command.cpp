// vkissue decompress INPUT OUTPUT: one DCL implode stream back into its file,
// streamed: however much it expands, the command holds no more than a few
// megabytes of it.
#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include "archive/dcl/explode.h"
#include "commands.h"
#include "vkissue/lib/file_streams.h"
#include "vkissue/lib/output_files.h"

namespace vk::issue {

namespace {

struct DecompressOptions {
  std::string input;
  std::string output;
};

void Decompress(const DecompressOptions& options) {
  InputStream input(options.input);
  uint64_t outputBytes = 0;
  // Nothing is left of a stream that does not decode whole, nor of one that
  // does not fit on the disk.
  OutputFiles files;
  files.AddWritten(options.output, [&](const std::filesystem::path& temporary) {
    OutputStream output(temporary, options.output);
    const auto exploder = std::make_unique<dcl::Exploder>();
    const dcl::ExplodeResult result =
        exploder->Explode([&input](std::span<uint8_t> buffer) { return input.Read(buffer); },
                          [&output](std::span<const uint8_t> block) { output.Write(block); });
    if (result != dcl::ExplodeOk) {
      throw std::runtime_error(options.input +
                               " does not decode: " + std::string(dcl::ExplodeResultName(result)));
    }
    output.Close();
    outputBytes = output.BytesWritten();
  });
  files.Commit();
  std::cout << input.FileBytes() << " bytes in, " << outputBytes << " bytes out\n";
}

}  // namespace

void RegisterDecompress(CLI::App& app) {
  auto options = std::make_shared<DecompressOptions>();
  CLI::App* command = app.add_subcommand(
      "decompress",
      "Decompress one DCL implode stream (either literal mode, any dictionary size); on a stream that does "
      "not decode, exit 1 with the decoder's result (ExplodeTruncated, ...) on standard error");
  command->add_option("input", options->input, "The stream to decompress")->required();
  command->add_option("output", options->output, "The file to write")->required();
  command->callback([options] { Decompress(*options); });
}

}  // namespace vk::issue
