#pragma once
// A built executable's pieces read the way the magazine reads them: through
// the program's own archive code, on a virtual PC whose DOS folder holds the
// file under the name the program opens.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <sstream>

#include "data/issue_data.h"

namespace vk {
class Program;
namespace platform {
class VirtualPc;
}
}  // namespace vk

namespace vk::issue {

class ProgramArchive {
 public:
  // `issue` (the tables the executable was built with) must outlive this.
  ProgramArchive(const std::filesystem::path& executable, const data::IssueData& issue);
  ~ProgramArchive();
  ProgramArchive(const ProgramArchive&) = delete;
  ProgramArchive& operator=(const ProgramArchive&) = delete;

  // What the compressed piece at `offset` decodes to. Throws
  // std::runtime_error with the program's own message when it fails; the
  // program has ended then, and nothing more can be read.
  void Explode(uint32_t offset, const std::function<void(std::span<const uint8_t>)>& write);
  // The bytes from `offset` to the end of the file: the stored background.
  void ReadToEnd(uint32_t offset, const std::function<void(std::span<const uint8_t>)>& write);

 private:
  class QuietHost;

  template <typename Step>
  void AsTheProgram(Step step);

  std::filesystem::path folder_;     // the DOS current directory
  std::filesystem::path temporary_;  // a folder of our own when the file bears another name
  std::ostringstream messages_;
  std::unique_ptr<QuietHost> host_;
  std::unique_ptr<platform::VirtualPc> pc_;
  std::unique_ptr<Program> program_;
};

}  // namespace vk::issue
