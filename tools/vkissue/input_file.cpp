/*
 * Loads a whole file into memory as raw bytes; binary mode prevents any translation of line ends,
 * and an empty file gives an empty vector.
 */
#include "input_file.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace vk::issue {

std::vector<uint8_t> ReadInputFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path.string());
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error("cannot read " + path.string());
  return bytes;
}

}  // namespace vk::issue
