// issue_block_fuzz_seeds ISSUE DIR: seeds from a built issue file ISSUE.
// DIR/block: its block, whole, with the bytes after it, cut short, and its
// fields only.
// DIR/finder: the bytes around each copy of the marker in the file, the
// block's header among them, and that window twice over.
// DIR/program: the block among the bytes around it as a program file, blank
// and built with an archive of its own, whole and cut short.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "data/issue_block.h"
#include "data/issue_block_finder.h"
#include "issue_block_fields.h"
#include "vkissue/lib/catalogue.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Before and after a marker: the finder's seeds stay small.
constexpr size_t kWindowBytes = 256;

void WriteSeed(const fs::path& path, uint8_t choice, std::span<const uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary);
  out.put(static_cast<char>(choice));
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: issue_block_fuzz_seeds ISSUE DIR\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const Bytes file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::span<const uint8_t> block = vk::data::FindIssueBlock(file);
  if (block.size() < vk::data::kIssueBlockBytes) {
    std::cerr << argv[1] << ": no whole issue block\n";
    return 1;
  }
  const fs::path folder = argv[2];
  fs::create_directories(folder / "block");
  fs::create_directories(folder / "finder");

  WriteSeed(folder / "block" / "whole", 3, block.first(vk::data::kIssueBlockBytes));
  WriteSeed(folder / "block" / "file-end", 0,
            block.first(std::min(block.size(), vk::data::kIssueBlockBytes + 1024)));
  WriteSeed(folder / "block" / "cut-short", 0, block.first(1000));
  WriteSeed(folder / "block" / "fields", 7, vk::fuzz::FieldsOf(block));

  fs::create_directories(folder / "program");
  const auto blockAt = static_cast<size_t>(block.data() - file.data());
  const std::span<const uint8_t> before = std::span(file)
                                              .subspan(blockAt - std::min(blockAt, kWindowBytes))
                                              .first(std::min(blockAt, kWindowBytes));
  const auto programFile = [&](std::span<const uint8_t> newBlock, std::span<const uint8_t> after) {
    Bytes bytes(before.begin(), before.end());
    bytes.insert(bytes.end(), newBlock.begin(), newBlock.end());
    bytes.insert(bytes.end(), after.begin(), after.end());
    return bytes;
  };
  const std::span<const uint8_t> after =
      block.subspan(vk::data::kIssueBlockBytes)
          .first(std::min(block.size() - vk::data::kIssueBlockBytes, kWindowBytes));
  Bytes blank(block.begin(), block.begin() + vk::data::kIssueBlockBytes);
  const auto blankHeader = vk::data::IssueBlockHeader(vk::data::kIssueBlockBlank, 0);
  std::copy(blankHeader.begin(), blankHeader.end(), blank.begin());
  WriteSeed(folder / "program" / "blank", 0, programFile(blank, after));
  vk::issue::Catalogue issue = vk::issue::DecodeIssueBlock(block);
  issue.archiveBytes = static_cast<uint32_t>(after.size());
  const Bytes built = vk::issue::EncodeIssueBlock(issue);
  WriteSeed(folder / "program" / "built", 1, programFile(built, after));
  WriteSeed(folder / "program" / "built-cut-short", 1, programFile(built, after.first(after.size() / 2)));

  const auto& marker = vk::data::kIssueBlockMarker;
  int copy = 0;
  for (auto it = std::search(file.begin(), file.end(), marker.begin(), marker.end()); it != file.end();
       it = std::search(it + 1, file.end(), marker.begin(), marker.end())) {
    const auto at = static_cast<size_t>(it - file.begin());
    const size_t from = at - std::min(at, kWindowBytes);
    const std::span<const uint8_t> window =
        std::span(file).subspan(from, std::min(file.size() - from, at - from + kWindowBytes));
    const std::string name = "marker-" + std::to_string(copy++);
    WriteSeed(folder / "finder" / name, static_cast<uint8_t>(copy), window);
    Bytes twice(window.begin(), window.end());
    twice.insert(twice.end(), window.begin(), window.end());
    WriteSeed(folder / "finder" / (name + "-twice"), static_cast<uint8_t>(copy * 7), twice);
  }
  return 0;
}
