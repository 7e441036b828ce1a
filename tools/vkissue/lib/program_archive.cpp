/*
 * Runs the program's own archive reader on a virtual PC and hands the bytes it yields to the
 * caller's write function. The constructor builds host, machine and program in that order, since
 * each is given the one before, and links the executable into a temporary folder when it bears
 * another name. Both readers run inside AsTheProgram, which turns an exit of the program into an
 * exception.
 */
#include "vkissue/lib/program_archive.h"

#include <unistd.h>

#include <random>
#include <stdexcept>
#include <string>

#include "archive/archive.h"
#include "main/program.h"
#include "platform/api/termination.h"
#include "platform/host.h"
#include "platform/virtual_pc.h"

namespace vk::issue {

namespace fs = std::filesystem;

// Reading pieces never waits, draws or sounds.
class ProgramArchive::QuietHost final : public platform::Host {
 public:
  uint64_t NowUs() override { return nowUs_; }
  // Time moves on by at least 1 us even when untilUs has passed, so a loop that idles until a
  // later time makes progress.
  void Idle(uint64_t untilUs) override { nowUs_ = std::max(nowUs_ + 1, untilUs); }
  void WarpPointer(int, int) override {}
  void OpenAudio(const platform::AudioFormat&, platform::AudioSource&) override {}
  void CloseAudio() override {}

 private:
  uint64_t nowUs_ = 0;
};

ProgramArchive::ProgramArchive(const fs::path& executable, const data::IssueData& issue)
    : host_(std::make_unique<QuietHost>()) {
  // The link below needs an absolute target: a relative one would be resolved from the temporary
  // folder.
  const fs::path absolute = fs::absolute(executable);
  folder_ = absolute.parent_path();
  if (absolute.filename() != archive::kProgramFileName) {
    // The program opens its file by its one name only.
    temporary_ = fs::temp_directory_path() /
                 ("vkissue-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
    fs::create_directories(temporary_);
    fs::create_symlink(absolute, temporary_ / archive::kProgramFileName);
    folder_ = temporary_;
  }
  pc_ = std::make_unique<platform::VirtualPc>(
      *host_, platform::MachineConfig{.directory = folder_, .messages = &messages_});
  program_ = std::make_unique<Program>(*pc_, issue);
}

ProgramArchive::~ProgramArchive() {
  // Program before machine, as it holds a reference to it, and both before the folder they read
  // from is removed.
  program_.reset();
  pc_.reset();
  if (!temporary_.empty()) {
    std::error_code ignored;
    fs::remove_all(temporary_, ignored);
  }
}

template <typename Step>
void ProgramArchive::AsTheProgram(Step step) {
  messages_.str("");
  try {
    step();
  } catch (const platform::ProgramExit&) {
    std::string message = messages_.str();
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
    throw std::runtime_error(message.empty() ? "the program ended reading it" : message);
  }
}

void ProgramArchive::Explode(uint32_t offset, const std::function<void(std::span<const uint8_t>)>& write) {
  AsTheProgram([&] {
    program_->archive.OpenPiece(offset);
    const int result = program_->archive.ExplodePiece(write);
    program_->archive.ClosePiece();
    // Checked after ClosePiece, so a decoding error leaves no piece open.
    if (result != dcl::ExplodeOk) {
      throw std::runtime_error("does not decode: " +
                               std::string(dcl::ExplodeResultName(static_cast<dcl::ExplodeResult>(result))));
    }
  });
}

void ProgramArchive::ReadToEnd(uint32_t offset, const std::function<void(std::span<const uint8_t>)>& write) {
  AsTheProgram([&] {
    program_->archive.OpenPiece(offset);
    std::vector<uint8_t> block(0x8000);
    // A full block of 0x8000 bytes fits the 16-bit count, and a count of 0 ends the loop.
    for (uint16_t count; (count = program_->archive.ReadArchive(block.data(), 0x8000)) > 0;) {
      write(std::span(block).first(count));
    }
    program_->archive.ClosePiece();
  });
}

}  // namespace vk::issue
