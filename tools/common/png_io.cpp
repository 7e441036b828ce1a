/*
 * Decodes PNG files through libpng's row-reading interface and writes them through its simplified
 * png_image interface. A read checks the signature, creates the libpng structures and decodes
 * behind a setjmp, so that a libpng error, which arrives as a longjmp, becomes a false return and
 * then an exception. The error text travels in a string owned by ReadPng, which libpng holds as
 * its error pointer. The writers compare buffer sizes with the dimensions first, because libpng
 * receives only bare pointers. Failures in both directions end in Fail, which puts the path in
 * front of the message.
 */
#include "png_io.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vk::tools {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

[[noreturn]] void Fail(const std::filesystem::path& path, const std::string& what) {
  throw std::runtime_error(path.string() + ": " + what);
}

// libpng requires that an error handler does not return, so this one saves the message in
// ReadPng's string and then jumps.
void ReportError(png_structp png, png_const_charp message) {
  auto* text = static_cast<std::string*>(png_get_error_ptr(png));
  *text = message;
  png_longjmp(png, 1);
}

// Installed because libpng's default handler would print warnings on standard error.
void IgnoreWarning(png_structp, png_const_charp) {}

// Owns libpng's read structures, whichever way the read ends.
struct ReadStructs {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ReadStructs() = default;
  ReadStructs(const ReadStructs&) = delete;
  ReadStructs& operator=(const ReadStructs&) = delete;
  // Either pointer may still be null when creation failed half way; info is passed on only if it
  // exists.
  ~ReadStructs() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// Kept out of line, so that none of its locals share the frame that libpng's
// error longjmp returns to.
[[gnu::noinline]] void Decode(const ReadStructs& read, std::FILE* file, size_t signatureBytes, Image& image,
                              const std::filesystem::path& path) {
  png_structp png = read.png;
  png_infop info = read.info;
  png_init_io(png, file);
  // ReadPng has already consumed the signature from the file; without this call libpng would look
  // for it at the current position and reject the picture.
  png_set_sig_bytes(png, static_cast<int>(signatureBytes));
  png_read_info(png, info);

  const int colorType = png_get_color_type(png, info);
  const int bitDepth = png_get_bit_depth(png, info);
  image.width = static_cast<int>(png_get_image_width(png, info));
  image.height = static_cast<int>(png_get_image_height(png, info));
  image.indexed = colorType == PNG_COLOR_TYPE_PALETTE;
  if (image.indexed) {
    // Spreads 1-, 2- and 4-bit indices over a byte each without scaling them: a 4-bit row of 10
    // pixels becomes 10 bytes instead of 5.
    if (bitDepth < 8) png_set_packing(png);
    png_colorp entries = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &entries, &count);
    for (int i = 0; i < count; ++i) {
      image.palette.insert(image.palette.end(), {entries[i].red, entries[i].green, entries[i].blue});
    }
    png_bytep trans = nullptr;
    int transCount = 0;
    // A tRNS chunk may cover only the first entries; by the PNG format the entries after it are
    // opaque.
    if (png_get_tRNS(png, info, &trans, &transCount, nullptr) != 0 && trans) {
      image.alpha.assign(trans, trans + transCount);
    }
  } else {
    // From here on the transformations add up to 8-bit RGBA, whatever mix of grey, colour, depth
    // and transparency the file has.
    if (bitDepth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (bitDepth < 8) png_set_expand(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS) != 0) png_set_tRNS_to_alpha(png);
    // Adds opaque alpha where the colour type has none. If tRNS has already been turned into
    // alpha, libpng sees a fourth channel and adds no filler.
    if ((colorType & PNG_COLOR_MASK_ALPHA) == 0) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  }
  // Must follow all the transformation calls: it updates info, so that the row size read next is
  // that of the converted rows.
  png_read_update_info(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  const size_t expected = static_cast<size_t>(image.width) * (image.indexed ? 1 : 4);
  // The buffer and row pointers below rely on this size: a row 640 pixels wide must take 640 bytes
  // when indexed and 2,560 as RGBA.
  if (rowBytes != expected) Fail(path, "unsupported pixel layout");
  image.pixels.resize(rowBytes * static_cast<size_t>(image.height));
  std::vector<png_bytep> rows(static_cast<size_t>(image.height));
  // Rows point into one contiguous buffer, so pixels must not be resized until libpng has finished
  // with them.
  for (size_t y = 0; y < rows.size(); ++y) rows[y] = image.pixels.data() + y * rowBytes;
  png_read_image(png, rows.data());
  // Reads on to the end chunk, so that a file cut off after its pixel data fails too.
  png_read_end(png, nullptr);
}

// libpng reports a decoding error by a longjmp back here: false.
bool DecodeOrFalse(const ReadStructs& read, std::FILE* file, size_t signatureBytes, Image& image,
                   const std::filesystem::path& path) {
  // The frame that called setjmp must still be active when the jump comes, which is why Decode is
  // called from here and not after a return.
  if (setjmp(png_jmpbuf(read.png))) return false;
  Decode(read, file, signatureBytes, image, path);
  return true;
}

}  // namespace

Image ReadPng(const std::filesystem::path& path) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) Fail(path, "cannot open");
  uint8_t signature[8] = {};
  if (std::fread(signature, 1, sizeof signature, file.get()) != sizeof signature ||
      png_sig_cmp(signature, 0, sizeof signature) != 0) {
    Fail(path, "not a PNG file");
  }

  std::string error;
  ReadStructs read;
  read.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, ReportError, IgnoreWarning);
  if (read.png) read.info = png_create_info_struct(read.png);
  // Covers both failures, since info stays null when the read structure could not be created.
  if (!read.info) Fail(path, "out of memory");
  Image image;
  if (!DecodeOrFalse(read, file.get(), sizeof signature, image, path)) {
    Fail(path, error.empty() ? "cannot decode" : error);
  }
  return image;
}

namespace {

void Write(const std::filesystem::path& path, png_image& header, const void* pixels, const void* colormap) {
  // The zeros ask for no reduction to 8 bits and for rows packed without gaps, the layout the
  // callers' size checks assume.
  if (png_image_write_to_file(&header, path.c_str(), 0, pixels, 0, colormap) == 0) {
    const std::string message = header.message;
    png_image_free(&header);
    Fail(path, "cannot write: " + message);
  }
}

}  // namespace

void WritePngIndexed(const std::filesystem::path& path, int width, int height,
                     std::span<const uint8_t> indices, std::span<const uint8_t> palette,
                     std::span<const uint8_t> alpha) {
  // The palette must be 1 to 256 whole RGB triples, and alpha either absent or exactly one value
  // per triple. A 640 x 480 picture needs 307,200 indices.
  if (indices.size() != static_cast<size_t>(width) * static_cast<size_t>(height) || palette.size() % 3 != 0 ||
      palette.empty() || palette.size() > 768 || (!alpha.empty() && alpha.size() != palette.size() / 3)) {
    Fail(path, "indexed picture of inconsistent size");
  }
  png_image header{};
  header.version = PNG_IMAGE_VERSION;
  header.width = static_cast<png_uint_32>(width);
  header.height = static_cast<png_uint_32>(height);
  header.colormap_entries = static_cast<png_uint_32>(palette.size() / 3);
  if (alpha.empty()) {
    header.format = PNG_FORMAT_RGB_COLORMAP;
    Write(path, header, indices.data(), palette.data());
    return;
  }
  header.format = PNG_FORMAT_RGBA_COLORMAP;
  std::vector<uint8_t> colormap;
  // libpng takes colour and alpha interleaved, so 256 entries of 3 bytes become a colormap of
  // 1,024 bytes.
  for (size_t i = 0; i < alpha.size(); ++i) {
    colormap.insert(colormap.end(), {palette[i * 3], palette[i * 3 + 1], palette[i * 3 + 2], alpha[i]});
  }
  Write(path, header, indices.data(), colormap.data());
}

void WritePngRgba(const std::filesystem::path& path, int width, int height, std::span<const uint8_t> rgba) {
  if (rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    Fail(path, "picture of inconsistent size");
  }
  png_image header{};
  header.version = PNG_IMAGE_VERSION;
  header.width = static_cast<png_uint_32>(width);
  header.height = static_cast<png_uint_32>(height);
  header.format = PNG_FORMAT_RGBA;
  Write(path, header, rgba.data(), nullptr);
}

}  // namespace vk::tools
