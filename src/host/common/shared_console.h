#pragma once
// The one stream where the guest's DOS prints and the host reports its
// failures (standard error, or the page's messages). A report starts on a
// line of its own, wherever the guest's output left off ("Select:", say).

#include <ostream>
#include <streambuf>
#include <string_view>

namespace vk::host {

class SharedConsole {
 public:
  explicit SharedConsole(std::ostream& out);
  SharedConsole(const SharedConsole&) = delete;
  SharedConsole& operator=(const SharedConsole&) = delete;

  // For the machine's DOS (MachineConfig::messages).
  [[nodiscard]] std::ostream& Dos() { return stream_; }
  // `line` and its line end, after one for the guest's line if it is open.
  void Report(std::string_view line);

 private:
  // Passes everything on, noting whether the last line is open.
  class LineBuffer final : public std::streambuf {
   public:
    explicit LineBuffer(std::streambuf* out) : out_(out) {}
    [[nodiscard]] bool LineOpen() const { return lineOpen_; }

   protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

   private:
    std::streambuf* out_;
    bool lineOpen_ = false;
  };

  LineBuffer buffer_;
  std::ostream stream_;
};

}  // namespace vk::host
