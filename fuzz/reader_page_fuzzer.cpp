// Any bytes as an article: the page index and every page drawn, inline
// pictures included, on a virtual PC; the viewer's page state stays in its
// bounds and nothing reads or writes out of bounds.
//
// The first byte picks the PictureBase (0-3); the rest is the text, stored
// through the decoder's write operation in its 4,096-byte blocks. The issue
// has three pictures: a plain one, one past the right edge and one that runs
// below the video memory; letters beyond them are skipped.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <sstream>
#include <vector>

#include <unistd.h>

#include "archive/dcl/implode.h"
#include "data/issue_data.h"
#include "main/program.h"
#include "menu/menu_item.h"
#include "platform/host.h"
#include "platform/virtual_pc.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// A host whose clock jumps to whatever the machine waits for.
class InstantHost : public vk::platform::Host {
 public:
  uint64_t NowUs() override { return nowUs_; }
  void Idle(uint64_t untilUs) override { nowUs_ = untilUs > nowUs_ ? untilUs : nowUs_ + 1; }
  void WarpPointer(int, int) override {}
  void OpenAudio(const vk::platform::AudioFormat&, vk::platform::AudioSource&) override {}
  void CloseAudio() override {}

 private:
  uint64_t nowUs_ = 0;
};

std::vector<uint8_t> Picture(uint16_t width, uint16_t height) {
  std::vector<uint8_t> bytes{static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8),
                             static_cast<uint8_t>(height), static_cast<uint8_t>(height >> 8)};
  for (size_t i = 0; i < size_t{width} * height; ++i)
    bytes.push_back(static_cast<uint8_t>(i % 5 == 0 ? 0 : i));
  return bytes;
}

void PutLe32(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The issue and the machine, made once: "VK#04.EXE" with the three pictures
// in a folder of its own.
struct Harness {
  Harness()
      : directory(std::filesystem::temp_directory_path() / ("vk-reader-fuzz-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(directory);
    std::vector<uint8_t> archive;
    for (const auto& picture : {Picture(40, 30), Picture(303, 12), Picture(2, 600)}) {
      PutLe32(pictureTable, static_cast<uint32_t>(archive.size()));
      PutLe32(pictureTable, 0);
      const auto piece = vk::dcl::Implode(picture);
      archive.insert(archive.end(), piece.begin(), piece.end());
    }
    std::ofstream(directory / "VK#04.EXE", std::ios::binary)
        .write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
    for (size_t code = 0; code < 256; ++code) {
      for (size_t row = 0; row < 16; ++row) font[code * 16 + row] = static_cast<uint8_t>(code ^ row);
    }
    title.fill('T');
    issue.inlinePictureTable = pictureTable;
    issue.resources.archiveStartFromEnd = -static_cast<int32_t>(archive.size());
    machine = std::make_unique<vk::platform::VirtualPc>(
        host, vk::platform::MachineConfig{.directory = directory, .messages = &messages});
    program = std::make_unique<vk::Program>(*machine, issue);
  }
  ~Harness() { std::filesystem::remove_all(directory); }

  std::filesystem::path directory;
  std::vector<uint8_t> pictureTable;
  std::array<uint8_t, vk::data::kMenuTableBytes> menuTable{};
  std::array<uint8_t, vk::data::kFontBytes> font{};
  std::array<uint8_t, vk::data::kButtonBitmapsBytes> buttons{};
  std::array<uint8_t, vk::data::kPointerBytes> pointer{};
  std::array<uint8_t, vk::data::kMenuTitleBytes> title{};
  vk::data::IssueData issue{menuTable, {}, {}, font, buttons, pointer, pointer};
  InstantHost host;
  std::ostringstream messages;
  std::unique_ptr<vk::platform::VirtualPc> machine;
  std::unique_ptr<vk::Program> program;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Harness harness;
  if (size == 0) return 0;
  vk::Program& program = *harness.program;
  vk::reader::ArticleLoader& loader = program.articleLoader;
  std::span<const uint8_t> text(data + 1, size - 1);
  loader.textLength = 0;
  do {
    const auto block = text.first(std::min<size_t>(text.size(), vk::dcl::kWriteBlockBytes));
    loader.StoreText(block);
    text = text.subspan(block.size());
  } while (!text.empty());
  Check(loader.TextBuffer()[loader.textLength] == vk::reader::kEndMark);

  vk::reader::TextViewer& viewer = program.textViewer;
  viewer.OpenArticle({harness.title, vk::menu::kArticleKind, 0, static_cast<uint16_t>(data[0] % 4)});
  Check(viewer.LastArticlePage() < vk::reader::kMaxPages);
  for (uint16_t page = 1; page <= viewer.LastArticlePage(); ++page) {
    viewer.ShowPage(page);
    Check(viewer.ArticlePage() == page);
  }
  // Drawn again over its own zeros.
  viewer.ShowPage(0);
  Check(viewer.ArticlePage() == 0);
  return 0;
}
