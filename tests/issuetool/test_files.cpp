/*
 * Gives the tests whole-file reading and writing, self-removing folders and child processes, and
 * uses them to obtain an outside opinion on pictures. Run collects a child's output in files
 * inside a TempFolder and returns the text with the exit code. The two ImageMagick functions build
 * on Run and turn a non-zero exit code into an exception, so a test never compares against output
 * from a failed tool. PngAsRgba brings indexed and direct-colour images to one form for
 * comparison.
 */
#include "test_files.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>

#include "common/png_io.h"

extern char** environ;

namespace vk::issue::test {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path.string() + ": cannot open");
  // These iterators take raw characters, so whitespace and zero bytes are kept.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ReadText(const fs::path& path) {
  const std::vector<uint8_t> bytes = ReadBytes(path);
  return {bytes.begin(), bytes.end()};
}

void WriteBytes(const fs::path& path, std::span<const uint8_t> bytes) {
  // A bare file name has an empty parent, which create_directories would treat as an error.
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open also leaves the stream in a failed state, so this one test covers opening and
  // writing.
  if (!out) throw std::runtime_error(path.string() + ": cannot write");
}

void WriteText(const fs::path& path, const std::string& text) {
  WriteBytes(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

TempFolder::TempFolder() {
  std::random_device random;
  // The process number keeps test programs running side by side apart; the random number separates
  // folders within one process.
  path_ = fs::temp_directory_path() /
          ("vkissue-test-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
  fs::create_directories(path_);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The error_code form reports a failed removal without throwing; an exception leaving a
  // destructor would end the test program.
  fs::remove_all(path_, ignored);
}

// `arguments` must not be empty. Its first element has to be a path, since posix_spawn does not
// search PATH.
RunResult Run(const std::vector<std::string>& arguments, const fs::path& folder) {
  // Files take any amount of output. With pipes, a child could block on a full one while waitpid
  // below waits for it to end.
  const TempFolder capture;
  const fs::path outPath = capture.path() / "out", errPath = capture.path() / "err";
  std::vector<char*> argv;
  // The pointers lead into `arguments`, which outlives the call; the API merely wants them without
  // const.
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  // Released before the result is looked at, so the throw below leaks nothing.
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot run " + arguments[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  RunResult result;
  // A child killed by a signal gets 128 plus its number, as in a shell: signal 11 gives 139.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = ReadText(outPath);
  result.err = ReadText(errPath);
  return result;
}

std::vector<uint8_t> ImageMagickRgb(const fs::path& picture, int width, int height) {
  const TempFolder folder;
  const fs::path rgb = folder.path() / "picture.rgb";
  const RunResult result = Run({"/usr/bin/convert", picture.string(), "-depth", "8", "rgb:" + rgb.string()});
  if (result.exitCode != 0) throw std::runtime_error("convert failed: " + result.err);
  std::vector<uint8_t> bytes = ReadBytes(rgb);
  // Raw RGB has no header, so the byte count is the only check on the dimensions: 640 x 480 must
  // give 921,600.
  if (bytes.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 3) {
    throw std::runtime_error("convert gave " + std::to_string(bytes.size()) + " bytes");
  }
  return bytes;
}

std::vector<uint8_t> ImageMagickColormap(const fs::path& picture) {
  const RunResult result = Run({"/usr/bin/identify", "-verbose", picture.string()});
  if (result.exitCode != 0) throw std::runtime_error("identify failed: " + result.err);
  std::istringstream lines(result.out);
  std::vector<uint8_t> colours;
  bool inColormap = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.find("Colormap:") != std::string::npos) {
      inColormap = true;
      continue;
    }
    unsigned index = 0, r = 0, g = 0, b = 0;
    // The first line that is not an entry of the form index: (r,g,b) ends the colour map, so later
    // lines of the report are not taken for colours.
    if (!inColormap || std::sscanf(line.c_str(), " %u: (%u,%u,%u)", &index, &r, &g, &b) != 4) {
      inColormap = false;
      continue;
    }
    // Three bytes per colour are held already, so entry 5 must arrive at 15 bytes. This keeps
    // colour n at offset 3n.
    if (index != colours.size() / 3) throw std::runtime_error("identify: colour map out of order");
    colours.insert(colours.end(),
                   {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)});
  }
  return colours;
}

std::vector<uint8_t> PngAsRgba(const fs::path& path) {
  const tools::Image image = tools::ReadPng(path);
  if (!image.indexed) {
    std::vector<uint8_t> rgba = image.pixels;
    for (size_t i = 0; i < rgba.size(); i += 4) {
      if (rgba[i + 3] == 0) std::fill_n(rgba.begin() + static_cast<ptrdiff_t>(i), 4, 0);
    }
    return rgba;
  }
  std::vector<uint8_t> rgba;
  for (uint8_t index : image.pixels) {
    const size_t i = index;
    // A PNG may list fewer alpha values than palette entries, and the rest are opaque. With one
    // value listed, index 0 uses it and index 5 gets FFh.
    const uint8_t alpha = i < image.alpha.size() ? image.alpha[i] : 0xFF;
    // Fully transparent pixels compare equal whatever their colour.
    if (alpha == 0) {
      rgba.insert(rgba.end(), {0, 0, 0, 0});
    } else {
      rgba.insert(rgba.end(),
                  {image.palette[i * 3], image.palette[i * 3 + 1], image.palette[i * 3 + 2], alpha});
    }
  }
  return rgba;
}

}  // namespace vk::issue::test
