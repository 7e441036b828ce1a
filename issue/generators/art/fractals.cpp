#include <cmath>
#include <complex>

#include "paint.h"
#include "pictures.h"
#include "screen_text.h"
#include "typography.h"

namespace vk::art {

namespace {

struct Escape {
  bool escaped;
  double smoothCount;  // fractional iteration count at escape
  double orbitLow;     // smallest |z| the orbit reached, for the inside
};

Escape Iterate(std::complex<double> z, std::complex<double> c, int limit) {
  double low = 1e9;
  // An orbit that comes back to a point it passed is caught in a cycle: inside.
  std::complex<double> checkpoint = z;
  int nextCheckpoint = 8;
  double zr = z.real(), zi = z.imag();
  const double cr = c.real(), ci = c.imag();
  for (int i = 0; i < limit; ++i) {
    // By hand: std::complex's product guards against infinities at a high price.
    const double r2 = zr * zr, i2 = zi * zi;
    zi = 2 * zr * zi + ci;
    zr = r2 - i2 + cr;
    const double size = zr * zr + zi * zi;
    low = std::min(low, size);
    if (size > 1e6) {
      // Continuous count: how far past the bailout the last step went.
      return {true, i + 1 - std::log2(std::log(size) / std::log(1e6)), std::sqrt(low)};
    }
    if (std::abs(zr - checkpoint.real()) + std::abs(zi - checkpoint.imag()) < 1e-12) break;
    if (i == nextCheckpoint) {
      checkpoint = {zr, zi};
      nextCheckpoint *= 2;
    }
  }
  return {false, static_cast<double>(limit), std::sqrt(low)};
}

// The main cardioid and the bulb left of it, known to be inside.
bool InMainBody(std::complex<double> c) {
  const double x = c.real() - 0.25, y2 = c.imag() * c.imag();
  const double q = x * x + y2;
  if (q * (q + x) <= 0.25 * y2) return true;
  return (c.real() + 1) * (c.real() + 1) + y2 <= 0.0625;
}

// Averages 2 x 2 samples a pixel; `shade` turns one orbit into a colour.
template <typename Sample>
RgbImage Supersampled(Sample sample) {
  RgbImage image(kScreenWidth, kScreenHeight);
  FillImage(image, [&](int x, int y) {
    Rgb sum;
    for (int s = 0; s < 4; ++s) {
      sum = sum + sample(x + 0.25 + 0.5 * (s % 2), y + 0.25 + 0.5 * (s / 2));
    }
    return sum * 0.25f;
  });
  return image;
}

}  // namespace

PalettedImage PaintMandelbrot(const Font& font) {
  static const Gradient outside{{0.00f, Hex(0x000764)}, {0.16f, Hex(0x206BCB)}, {0.42f, Hex(0xEDFFFF)},
                                {0.64f, Hex(0xFFAA00)}, {0.86f, Hex(0x300200)}, {1.00f, Hex(0x000764)}};
  // Seahorse valley, between the main body and the bulb on its left.
  const std::complex<double> centre(-0.7453, 0.1127);
  const double scale = 0.0105 / kScreenHeight;
  RgbImage image = Supersampled([&](double x, double y) {
    const std::complex<double> c =
        centre + std::complex<double>((x - kScreenWidth / 2) * scale, (y - kScreenHeight / 2) * scale);
    if (InMainBody(c)) return Hex(0x05030A);
    const Escape e = Iterate(0, c, 500);
    if (!e.escaped) return Hex(0x05030A);
    return outside.Cyclic(static_cast<float>(std::log(e.smoothCount + 1) * 0.9));
  });
  return WithCaption(image, font, "MANDELBROT");
}

PalettedImage PaintJulia(const Font& font) {
  static const Gradient outside{{0.00f, Hex(0x0A0418)}, {0.20f, Hex(0x3C0C5A)}, {0.45f, Hex(0xC0308C)},
                                {0.62f, Hex(0xFFC060)}, {0.75f, Hex(0xFFF8E0)}, {1.00f, Hex(0x0A0418)}};
  static const Gradient inside{{0.0f, Hex(0x04203A)}, {0.5f, Hex(0x1C8CA0)}, {1.0f, Hex(0xB8F8F0)}};
  const std::complex<double> c(-0.8, 0.156);
  const double scale = 2.6 / kScreenHeight;
  RgbImage image = Supersampled([&](double x, double y) {
    const std::complex<double> z((x - kScreenWidth / 2) * scale, (y - kScreenHeight / 2) * scale);
    const Escape e = Iterate(z, c, 300);
    if (!e.escaped) return inside(static_cast<float>(std::clamp(e.orbitLow * 2.2, 0.0, 1.0)));
    return outside(static_cast<float>(std::clamp(std::pow(e.smoothCount / 80.0, 0.55), 0.0, 1.0)));
  });
  return WithCaption(image, font, "JULIA");
}

}  // namespace vk::art
