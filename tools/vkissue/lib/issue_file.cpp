/*
 * Finds the issue block in a program file, takes from it the image an issue is built into, and
 * joins image, block and archive into the finished file's bytes. Reading an image starts with a
 * scan of the whole file for the block. The block's state then tells a blank image, which is used
 * whole, from a built issue, whose archive at the end is cut off first.
 */
#include "vkissue/lib/issue_file.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>

#include "data/issue_block.h"
#include "data/issue_block_finder.h"
#include "vkissue/lib/catalogue.h"

namespace vk::issue {

namespace {

namespace fs = std::filesystem;

constexpr size_t kReadPartBytes = 1 << 20;

std::ifstream OpenInput(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path.string() + ": cannot open");
  return in;
}

// `count` bytes from `at`, or as many as the file has there.
std::vector<uint8_t> ReadAt(std::ifstream& in, const fs::path& path, uint64_t at, uint64_t count) {
  std::vector<uint8_t> bytes(static_cast<size_t>(count));
  // A read that reached the end of the file leaves the stream in a failed state, in which the next
  // read would fetch nothing. FindBlockInFile hands over its stream in just that state.
  in.clear();
  in.seekg(static_cast<std::streamoff>(at));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (in.bad()) throw std::runtime_error(path.string() + ": cannot read");
  // A short read is not an error here; callers that need the full count compare the size
  // themselves.
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

}  // namespace

FoundBlock FindBlockInFile(const fs::path& path) {
  std::ifstream in = OpenInput(path);
  data::IssueBlockFinder finder;
  std::vector<uint8_t> part(kReadPartBytes);
  FoundBlock found;
  while (in) {
    in.read(reinterpret_cast<char*>(part.data()), static_cast<std::streamsize>(part.size()));
    // The last read usually comes up short and marks the stream as failed, yet its bytes count.
    // They are fed to the finder before the loop looks at the stream again.
    const auto got = static_cast<size_t>(in.gcount());
    finder.Feed(std::span(part).first(got));
    found.fileBytes += got;
  }
  if (in.bad()) throw std::runtime_error(path.string() + ": cannot read");
  const std::optional<uint64_t> at = finder.Offset();
  if (!at) throw std::runtime_error(path.string() + ": " + finder.Trouble());
  found.at = *at;
  found.block = ReadAt(in, path, found.at, data::kIssueBlockBytes);
  return found;
}

ProgramImage ReadProgramImage(const fs::path& path) {
  const FoundBlock found = FindBlockInFile(path);
  uint64_t imageBytes = found.fileBytes;
  const auto header = std::span<const uint8_t>(found.block);
  if (data::IssueBlockU32(header, data::kIssueBlockBytesAt) != data::kIssueBlockBytes ||
      data::IssueBlockU16(header, data::kIssueBlockVersionAt) != data::kIssueBlockVersion ||
      found.block.size() < data::kIssueBlockBytes) {
    throw std::runtime_error(path.string() +
                             ": a program image of another version (its issue block differs)");
  }
  if (data::IssueBlockU16(header, data::kIssueBlockStateAt) != data::kIssueBlockBlank) {
    // A built issue: its program ends where its archive begins.
    try {
      const Catalogue issue = DecodeIssueBlock(found.block);
      // The smaller of the two sizes keeps the subtraction from wrapping. If a file of 500 bytes
      // names an archive of 800, the image length becomes 0 and the next test refuses it.
      imageBytes = found.fileBytes - std::min<uint64_t>(issue.archiveBytes, found.fileBytes);
    } catch (const std::runtime_error& e) {
      throw std::runtime_error(path.string() + ": " + e.what());
    }
    // What is left in front of the archive must still hold the whole block.
    if (imageBytes < found.at + data::kIssueBlockBytes) {
      throw std::runtime_error(path.string() + ": shorter than its archive");
    }
  }
  std::ifstream in = OpenInput(path);
  ProgramImage image{ReadAt(in, path, 0, imageBytes), found.at};
  // The file is opened a second time, so this also catches one that has become shorter since the
  // scan.
  if (image.bytes.size() != imageBytes) throw std::runtime_error(path.string() + ": cannot read");
  return image;
}

fs::path DefaultProgramImage() {
  std::error_code error;
  // On Linux this link leads to the running program itself, whatever the working directory or the
  // search path.
  const fs::path tool = fs::read_symlink("/proc/self/exe", error);
  if (error) throw std::runtime_error("cannot tell where vkissue is: give the program image with --program");
  const fs::path here = tool.parent_path();
  const fs::path installed = (here / ".." / "lib" / "vk04" / "VK#04.EXE").lexically_normal();
  const fs::path buildTree = (here / VK_BUILD_TREE_PROGRAM).lexically_normal();
  // The installed image comes first, so the build tree's is used only when there is none.
  for (const fs::path& candidate : {installed, buildTree}) {
    if (fs::is_regular_file(candidate, error)) return candidate;
  }
  throw std::runtime_error("no program image beside vkissue (looked for " + installed.string() + " and " +
                           buildTree.string() + "): give one with --program");
}

std::vector<uint8_t> IssueFileBytes(const ProgramImage& image, std::span<const uint8_t> block,
                                    std::span<const uint8_t> archive) {
  std::vector<uint8_t> file;
  file.reserve(image.bytes.size() + archive.size());
  file.insert(file.end(), image.bytes.begin(), image.bytes.end());
  // The block replaces bytes in place and the image keeps its length, so the archive starts right
  // at image.bytes.size(). The block must fit behind blockAt; ReadProgramImage refuses an image
  // without that room.
  std::copy(block.begin(), block.end(), file.begin() + static_cast<ptrdiff_t>(image.blockAt));
  file.insert(file.end(), archive.begin(), archive.end());
  return file;
}

}  // namespace vk::issue
