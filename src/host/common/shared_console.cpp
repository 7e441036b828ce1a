/*
 * Forwards text to the given stream's buffer while noting whether the last character ended a line.
 */
#include "host/common/shared_console.h"

namespace vk::host {

SharedConsole::SharedConsole(std::ostream& out) : buffer_(out.rdbuf()), stream_(&buffer_) {}

void SharedConsole::Report(std::string_view line) {
  if (buffer_.LineOpen()) stream_ << '\n';
  stream_ << line << '\n';
  stream_.flush();
}

SharedConsole::LineBuffer::int_type SharedConsole::LineBuffer::overflow(int_type c) {
  // Here eof carries no character; not_eof reports success.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  lineOpen_ = traits_type::to_char_type(c) != '\n';
  return out_->sputc(traits_type::to_char_type(c));
}

std::streamsize SharedConsole::LineBuffer::xsputn(const char* text, std::streamsize count) {
  // Only the last character counts: "a\nb" leaves the line open, and an empty write changes
  // nothing.
  if (count > 0) lineOpen_ = text[count - 1] != '\n';
  return out_->sputn(text, count);
}

int SharedConsole::LineBuffer::sync() {
  return out_->pubsync();
}

}  // namespace vk::host
