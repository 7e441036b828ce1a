// vkissue decompress INPUT OUTPUT: one DCL implode stream back into its file.
#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include "archive/dcl/explode.h"
#include "commands.h"
#include "input_file.h"
#include "vkissue/lib/output_files.h"

namespace vk::issue {

namespace {

struct DecompressOptions {
  std::string input;
  std::string output;
};

void Decompress(const DecompressOptions& options) {
  const std::vector<uint8_t> input = ReadInputFile(options.input);
  const dcl::ExplodedStream decoded = dcl::ExplodeAll(input);
  // Nothing is written of a stream that does not decode whole.
  if (decoded.result != dcl::ExplodeOk) {
    throw std::runtime_error(options.input +
                             " does not decode: " + std::string(dcl::ExplodeResultName(decoded.result)));
  }
  OutputFiles files;
  files.Add(options.output, decoded.bytes);
  files.Commit();
  std::cout << input.size() << " bytes in, " << decoded.bytes.size() << " bytes out\n";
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
