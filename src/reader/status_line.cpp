/*
 * Builds a fixed-width line of title and page counter, whose digits can then be rewritten in
 * place.
 */
#include "reader/status_line.h"

#include <algorithm>

namespace vk::reader {

namespace {

constexpr size_t kPageDigits = 41;
constexpr size_t kPagesDigits = 44;

void PutTwoDigits(StatusLine& line, size_t at, unsigned number) {
  line[at] = static_cast<uint8_t>('0' + number / 10 % 10);
  line[at + 1] = static_cast<uint8_t>('0' + number % 10);
}

}  // namespace

StatusLine MakeStatusLine(std::span<const uint8_t, data::kMenuTitleBytes> title) {
  StatusLine line{};
  // The fill leaves out the last byte, which stays 0 as the terminator.
  std::fill_n(line.begin(), kStatusLineBytes, ' ');
  std::copy(title.begin(), title.end(), line.begin());
  PutTwoDigits(line, kPageDigits, 0);
  line[kPageDigits + 2] = '/';
  PutTwoDigits(line, kPagesDigits, 0);
  return line;
}

void SetPageCounter(StatusLine& line, uint16_t page, uint16_t lastPage) {
  // Page 0 with lastPage 11 shows as 01/12.
  PutTwoDigits(line, kPageDigits, page + 1u);
  PutTwoDigits(line, kPagesDigits, lastPage + 1u);
}

}  // namespace vk::reader
