/*
 * Paints fifteen small pictures, chosen by record number and drawn at the size listed for that
 * record. Every painter works in RGB on an Emblem: its image takes the colours, while its keep
 * mask gathers the coverage of the shapes that make up the picture. Paint and PaintWith are given
 * the image alone, so a shape that extends the outline goes through PaintShape or Cover as well.
 * Layers are painted back to front, and ToMenuEmblem converts the finished emblem to palette
 * indices.
 */
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "emblem.h"
#include "noise.h"
#include "paint.h"
#include "pictures.h"
#include "raytracer.h"
#include "shapes.h"

namespace vk::art {

namespace {

// Takes the larger coverage in each cell, so overlapping shapes never lower what is kept and soft
// edges do not add up past 1. The loop walks both masks by one flat index, so the mask must have
// the emblem's own size.
void Cover(Emblem& e, const Mask& mask) {
  for (size_t i = 0; i < mask.cells.size(); ++i) e.keep.cells[i] = std::max(e.keep.cells[i], mask.cells[i]);
}

// For shapes that reach beyond what is already kept. Details that lie inside a kept shape can use
// Paint alone.
void PaintShape(Emblem& e, const Mask& mask, Rgb colour) {
  Paint(e.image, mask, 0, 0, colour);
  Cover(e, mask);
}

// At 1:1 the font pixels stay square; any other scale, such as 2 by 1.5, switches to smooth
// outlines. The fill holds the colour by value because it is called after this function has
// returned.
Lettering Plain(Rgb colour, float scaleX = 1, float scaleY = 1) {
  Lettering style;
  style.text = {scaleX, scaleY, scaleX == 1 && scaleY == 1 ? GlyphEdges::kBlocky : GlyphEdges::kSmooth, 0.5f};
  style.fill = [colour](float, float) { return colour; };
  style.shadowX = 1;
  style.shadowY = 1;
  style.shadowOpacity = 0.8f;
  return style;
}

// Gives the left edge for the text, not its middle. The style must be the one the text is drawn
// with, since the scale changes the width; {} stands for plain 1:1 text.
float Centre(const Emblem& e, std::string_view text, const TextStyle& style) {
  return CentredAt(text, style, static_cast<float>(e.image.width) / 2);
}

// The editor's emblem: the issue's number on a glowing plate.
void Foreword(Emblem& e, const Font& font) {
  PaintPlate(e, Hex(0x301060), Hex(0x0A0420), Hex(0xC89020));
  // Each pixel is read back before it is replaced, so the glow adds to the plate. At (74, 34) it
  // adds half of the violet, and 40 pixels away about 37 percent of that.
  FillImage(e.image, [&](int x, int y) {
    const Rgb base = e.image.At(x, y);
    const float glow = std::exp(-std::hypot(static_cast<float>(x) - 74, static_cast<float>(y) - 34) / 40);
    return base + Hex(0x6040A0) * (glow * 0.5f);
  });
  const Lettering big = ChromeLettering(3.5f, 2.5f);
  PaintWord(e, font, "VK#04", Centre(e, "VK#04", big.text), 8, big);
  PaintWord(e, font, "előszó", Centre(e, "előszó", {}), 52, Plain(Hex(0xFFE080)));
  e.highlights = {{9, 11, 2}, {131, 12, 1}, {5, 4, 0}};
}

// A two-button mouse with its cable, beside the word.
void Handling(Emblem& e, const Font& font) {
  Mask body(e.image.width, e.image.height);
  FillBox(body, {14, 18}, {74, 102}, 26);
  Mask cable(e.image.width, e.image.height);
  // Forty short segments form an arch from (44, 18), the middle of the body's top, up to about y =
  // 4 and down again near x = 74. Each segment starts where the last one ended, so the cable has
  // no gaps.
  for (int i = 0; i < 40; ++i) {
    const float t = static_cast<float>(i) / 40, u = static_cast<float>(i + 1) / 40;
    DrawLine(cable, {44 + 30 * t, 18 - 14 * std::sin(t * 3.1f)}, {44 + 30 * u, 18 - 14 * std::sin(u * 3.1f)},
             2.5f);
  }
  // The cable goes first, so that the body and its dark rim cover the end where it enters the
  // mouse.
  PaintShape(e, cable, Hex(0x505868));
  PaintShape(e, Grown(body, 1), Hex(0x101014));
  PaintWith(e.image, body, 0, 0, [](int x, int y) {
    const float light = std::exp(-std::hypot(static_cast<float>(x) - 34, static_cast<float>(y) - 40) / 50);
    return Mix(Hex(0x707480), Hex(0xF0F0F4), light);
  });
  // The lines split off two buttons above y = 50. They stay inside the body, which is already
  // kept, so Paint is enough.
  Mask split(e.image.width, e.image.height);
  DrawLine(split, {44, 20}, {44, 50}, 1.5f);
  DrawLine(split, {16, 50}, {72, 50}, 1.5f);
  Paint(e.image, split, 0, 0, Hex(0x303038));
  Mask left(e.image.width, e.image.height);
  FillBox(left, {20, 24}, {42, 48}, 8);
  Paint(e.image, left, 0, 0, Hex(0xD04040), 0.8f);
  const Lettering word = ChromeLettering(2.5f, 3.0f);
  PaintWord(e, font, "KEZELÉS", 96, 24, word);
  PaintWord(e, font, "egér és billentyű", 100, 80, Plain(Hex(0xA0E0FF)));
  e.highlights = {{29, 32, 1}, {24, 44, 0}, {100, 27, 2}};
}

// Three of the menu's buttons in miniature.
void ButtonRow(Emblem& e, const Font& font) {
  PaintPlate(e, Hex(0x484C60), Hex(0x181A24), Hex(0x9098B0));
  const std::array<std::string_view, 3> marks = {"◄", "►", "♪"};
  for (int k = 0; k < 3; ++k) {
    // Left edges fall at 10, 52 and 94; with keys 36 wide, 6 pixels stay free between them. The
    // light box is one pixel shorter at the right and bottom, which leaves the dark key showing
    // there as a shaded edge.
    const float left = 10 + 42.0f * static_cast<float>(k);
    Mask key(e.image.width, e.image.height);
    FillBox(key, {left, 14}, {left + 36, 50}, 3);
    Mask light(e.image.width, e.image.height);
    FillBox(light, {left, 14}, {left + 35, 49}, 3);
    Paint(e.image, key, 0, 0, Hex(0x282830));
    Paint(e.image, light, 0, 0, Hex(0xE0E4F0));
    Mask face(e.image.width, e.image.height);
    FillBox(face, {left + 2, 16}, {left + 34, 48}, 2);
    Paint(e.image, face, 0, 0, Hex(0x9CA0B4));
    // At this scale a glyph cell is 16 x 24, so the offsets of 10 and 6 pixels from the key's
    // corner centre it in the 36 x 36 key.
    Lettering mark = Plain(Hex(0xFFF070), 2, 1.5f);
    mark.outlineWidth = 1;
    DrawLettering(e.image, font, marks[k], left + 10, 20, mark);
  }
  PaintWord(e, font, "gombsor", Centre(e, "gombsor", {}), 60, Plain(Hex(0xFFE080)));
  e.highlights = {{13, 17, 0}, {55, 17, 0}, {97, 17, 0}, {4, 3, 1}};
}

// A 3.5-inch diskette, shutter and label, at a slant.
void SaveToDisk(Emblem& e, const Font& font) {
  // The diskette is laid out upright in its own 128 x 128 square, then turned by about 7 degrees
  // with its right side up. The centre (64, 64) lands on (78, 80), and (128, 64) lands near
  // (141.5, 72.3).
  const float s = std::sin(-0.12f), c = std::cos(-0.12f);
  const auto at = [&](float x, float y) {
    return Vec2{78 + c * (x - 64) - s * (y - 64), 80 + s * (x - 64) + c * (y - 64)};
  };
  // Lists the corners in order around the edge, as a polygon outline needs; swapping two of them
  // would make the sides cross.
  const auto quad = [&](float x0, float y0, float x1, float y1) {
    return std::array<Vec2, 4>{at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1)};
  };
  Mask shell(e.image.width, e.image.height);
  // The fifth point comes from the clipped top right corner, between (120, 0) and (128, 8).
  const std::array<Vec2, 5> outline = {at(0, 0), at(120, 0), at(128, 8), at(128, 128), at(0, 128)};
  FillPolygon(shell, outline);
  // The soft black rim is what enters the keep mask. The shell painted next lies within it and
  // needs no Cover of its own.
  PaintShape(e, Blurred(Grown(shell, 3), 4), Hex(0x000000));
  PaintWith(e.image, shell, 0, 0,
            [](int x, int y) { return Mix(Hex(0x3050C0), Hex(0x101848), static_cast<float>(x + y) / 260); });
  Mask shutter(e.image.width, e.image.height);
  const auto metal = quad(30, 0, 98, 44);
  FillPolygon(shutter, metal);
  Paint(e.image, shutter, 0, 0, Hex(0xC8CCD8));
  Mask slot(e.image.width, e.image.height);
  const auto hole = quad(70, 8, 86, 38);
  FillPolygon(slot, hole);
  Paint(e.image, slot, 0, 0, Hex(0x202028));
  Mask label(e.image.width, e.image.height);
  const auto paper = quad(14, 60, 114, 128);
  FillPolygon(label, paper);
  Paint(e.image, label, 0, 0, Hex(0xF4F0E0));
  Mask lines(e.image.width, e.image.height);
  for (float y : {96.0f, 108.0f, 120.0f}) DrawLine(lines, at(20, y), at(108, y), 1);
  Paint(e.image, lines, 0, 0, Hex(0x8090C0));
  Lettering hand = Plain(Hex(0x201080));
  hand.shadowOpacity = 0;
  // Only the starting point is turned with the diskette; the letters themselves stay upright.
  DrawLettering(e.image, font, "VKTEXT#4", at(24, 70).x, at(24, 70).y, hand);
  const Lettering word = ChromeLettering(2.5f, 3.5f);
  PaintWord(e, font, "MENTÉS", 150, 30, word);
  PaintWord(e, font, "cikk, kép,", 160, 100, Plain(Hex(0xA0E0FF)));
  PaintWord(e, font, "lemezre", 176, 118, Plain(Hex(0xA0E0FF)));
  e.highlights = {{26, 33, 1}, {54, 24, 0}, {154, 33, 2}};
}

// A monitor showing the setup question.
void FirstStart(Emblem& e, const Font& font) {
  Mask case_(e.image.width, e.image.height);
  // The trailing underscore is needed because case is a C++ keyword.
  FillBox(case_, {4, 4}, {124, 80}, 8);
  PaintShape(e, Grown(case_, 1), Hex(0x181818));
  PaintWith(e.image, case_, 0, 0,
            [](int, int y) { return Mix(Hex(0xE8E0C8), Hex(0x9C9480), static_cast<float>(y) / 80); });
  Mask screen(e.image.width, e.image.height);
  FillBox(screen, {14, 12}, {114, 66}, 6);
  // Pixels outside the screen come back unchanged. Inside, even rows mix in 60 percent blue and
  // odd rows 80 percent, which gives scan lines, and the partial coverage at the rim blends the
  // glass into the case.
  FillImage(e.image, [&](int x, int y) {
    const float cover = screen.At(x, y);
    if (cover <= 0) return e.image.At(x, y);
    const Rgb glass = Mix(Hex(0x000000), Hex(0x0010A0), 0.6f + 0.2f * static_cast<float>(y % 2));
    return Mix(e.image.At(x, y), glass, cover);
  });
  Lettering text = Plain(Hex(0xC0C0C0));
  text.shadowOpacity = 0;
  DrawLettering(e.image, font, "Zene?", 22, 18, text);
  DrawLettering(e.image, font, "(I/N)", 22, 38, Plain(Hex(0xFFFF60)));
  Mask foot(e.image.width, e.image.height);
  // The foot starts at the case's lower edge and reaches 10 pixels below it, so it has to extend
  // the keep mask.
  FillBox(foot, {48, 80}, {80, 90}, 2);
  PaintShape(e, foot, Hex(0x8C8470));
  const Lettering word = ChromeLettering(2.0f, 3.0f);
  PaintWord(e, font, "ELSŐ", 140, 6, word);
  PaintWord(e, font, "INDÍTÁS", 140, 46, word);
  e.highlights = {{20, 16, 1}, {10, 8, 0}, {144, 9, 2}};
}

// A stack of diskettes under the word.
void DiskMagazine(Emblem& e, const Font& font) {
  static const std::array<uint32_t, 4> kShells = {0xC03030, 0x30A050, 0x3050C0, 0xE0B020};
  // Each diskette sits 10 pixels right of and 12 above the one before, from (8, 58) to (38, 22),
  // and is painted over it. The dark rim, drawn before the colour, keeps neighbours apart.
  for (int k = 0; k < 4; ++k) {
    const float x = 8 + 10.0f * static_cast<float>(k), y = 58 - 12.0f * static_cast<float>(k);
    Mask shell(e.image.width, e.image.height);
    FillBox(shell, {x, y}, {x + 40, y + 40}, 2);
    PaintShape(e, Grown(shell, 1), Hex(0x080808));
    Paint(e.image, shell, 0, 0, Hex(kShells[k]));
    Mask shutter(e.image.width, e.image.height);
    FillBox(shutter, {x + 10, y}, {x + 30, y + 14}, 1);
    Paint(e.image, shutter, 0, 0, Hex(0xD0D4E0));
  }
  const Lettering word = ChromeLettering(1.35f, 3.0f);
  PaintWord(e, font, "LEMEZÚJSÁG", 92, 20, word);
  PaintWord(e, font, "egy lemezen", 100, 74, Plain(Hex(0xFFE080)));
  e.highlights = {{41, 25, 1}, {51, 24, 0}, {96, 23, 2}};
}

// The archive's pieces as coloured blocks, in their order and share.
void Anatomy(Emblem& e, const Font& font) {
  PaintPlate(e, Hex(0x202838), Hex(0x0A0C14), Hex(0x5060A0));
  struct Piece {
    float share;
    uint32_t colour;
  };
  // The shares add up to 1, so the blocks fill x from 10 to 158. If one changes, another must make
  // up for it or the row ends short or runs over.
  static const std::array<Piece, 6> kPieces = {{{0.24f, 0x40C0FF},
                                                {0.14f, 0xFFD040},
                                                {0.24f, 0xFF7040},
                                                {0.05f, 0xC060FF},
                                                {0.09f, 0x60E060},
                                                {0.24f, 0xA0A0A0}}};
  float x = 10;
  for (const Piece& p : kPieces) {
    // The last pixel of each width is left free as a gap: a share of 0.05 gives 7.4 pixels, of
    // which 6.4 are painted.
    const float width = p.share * 148;
    Mask block(e.image.width, e.image.height);
    FillBox(block, {x, 12}, {x + width - 1, 34}, 2);
    PaintWith(e.image, block, 0, 0,
              [&](int, int y) { return Hex(p.colour) * (1.2f - static_cast<float>(y - 12) / 40); });
    x += width;
  }
  PaintWord(e, font, "archívum", Centre(e, "archívum", {}), 40, Plain(Hex(0xE0E8FF)));
  e.highlights = {{13, 14, 0}, {49, 14, 0}, {5, 3, 1}};
}

// A banner long enough to run past the right edge of the screen.
void Columns(Emblem& e, const Font& font) {
  static const std::array<uint32_t, 6> kBars = {0xFF3030, 0xFF9020, 0xFFE040, 0x40E060, 0x30C0FF, 0xD040E0};
  Mask band(e.image.width, e.image.height);
  FillBox(band, {0.5f, 6}, {static_cast<float>(e.image.width) - 0.5f, 72}, 6);
  PaintWith(e.image, band, 0, 0, [](int x, int y) {
    // A bar takes 11 rows, and the sine bends it up or down by as much as 0.6 of a bar along the
    // width.
    const float phase = static_cast<float>(y) / 11 + std::sin(static_cast<float>(x) * 0.03f) * 0.6f;
    // The base stays between 0 and 1, as pow needs with a fractional exponent; a negative base
    // would give NaN.
    const float light = std::pow(0.5f + 0.5f * std::cos(phase * 6.2832f), 0.8f);
    // The phase dips below zero along the top rows: through a signed index, so
    // that the bar it picks there is the same on every compiler.
    const auto bar = static_cast<size_t>(static_cast<int64_t>(std::floor(phase)));
    // A phase of -0.4 floors to -1, which wraps to the largest size_t. Its remainder by 6 is 3, so
    // the green bar is used, with 32-bit and 64-bit sizes alike.
    return Hex(kBars[bar % kBars.size()]) * light;
  });
  // PaintWith has coloured only the image, so the band is added to the keep mask here.
  Cover(e, band);
  Lettering word = ChromeLettering(3.0f, 3.0f);
  word.outlineWidth = 2;
  PaintWord(e, font, "ROVATAINK", Centre(e, "ROVATAINK", word.text), 15, word);
  e.highlights = {{48, 18, 2}, {252, 20, 1}};
}

// An envelope with a stamp.
void Letters(Emblem& e, const Font& font) {
  Mask paper(e.image.width, e.image.height);
  FillBox(paper, {6, 14}, {120, 88}, 2);
  PaintShape(e, Blurred(Grown(paper, 2), 3), Hex(0x000000));
  Paint(e.image, paper, 0, 0, Hex(0xF0E8D0));
  Mask flap(e.image.width, e.image.height);
  // The two upper folds meet at (63, 56), halfway across the envelope. The lower ones stop at y =
  // 48, close to where they reach those folds, so that they seem to pass under the flap.
  DrawLine(flap, {6, 14}, {63, 56}, 1.5f);
  DrawLine(flap, {120, 14}, {63, 56}, 1.5f);
  DrawLine(flap, {6, 88}, {50, 48}, 1.0f);
  DrawLine(flap, {120, 88}, {76, 48}, 1.0f);
  Paint(e.image, flap, 0, 0, Hex(0x9C9078));
  Mask stamp(e.image.width, e.image.height);
  FillBox(stamp, {96, 20}, {114, 40}, 1);
  Paint(e.image, stamp, 0, 0, Hex(0xD03040));
  Mask heart(e.image.width, e.image.height);
  // Drawing the glyph into a mask lets it be painted like any other shape. Its 8 x 16 cell at
  // (101, 22) is centred on the stamp.
  DrawText(heart, font, "♥", 101, 22, {});
  Paint(e.image, heart, 0, 0, Hex(0xFFF0F0));
  const Lettering word = ChromeLettering(2.5f, 3.0f);
  PaintWord(e, font, "LEVELEK", 134, 18, word);
  PaintWord(e, font, "az olvasóktól", 138, 70, Plain(Hex(0xFFE080)));
  e.highlights = {{9, 17, 0}, {99, 23, 0}, {138, 21, 2}};
}

// Three spheres, ray traced, under a greeting.
void English(Emblem& e, const Font& font) {
  Scene scene;
  // Each centre is as high as its sphere's radius, so all three rest on the plane y = 0.
  scene.spheres = {{{0.0f, 1.0f, 0.0f}, 1.0f, {Hex(0xD02830), 0.3f, 60, 0.8f}},
                   {{-2.1f, 0.6f, 0.6f}, 0.6f, {Hex(0xF0F0F0), 0.7f, 120, 0.9f}},
                   {{2.0f, 0.7f, 0.5f}, 0.7f, {Hex(0x2858D0), 0.3f, 80, 0.8f}}};
  scene.floor = [](float x, float z) {
    // The floor calls keep the squares even across zero. A bare cast would turn both -0.5 and 0.5
    // into 0 and make the squares there twice as wide.
    return (static_cast<int>(std::floor(x)) + static_cast<int>(std::floor(z))) & 1 ? Hex(0xE8E8F0)
                                                                                   : Hex(0x203070);
  };
  scene.sky = [](Vec3 d) { return Mix(Hex(0xA0C0F0), Hex(0x203080), std::clamp(d.y * 2, 0.0f, 1.0f)); };
  scene.toSun = Normalised({-0.5f, 0.8f, -0.4f});
  scene.eye = {0, 1.6f, -5.5f};
  scene.lookAt = {0, 0.8f, 0};
  scene.fieldOfView = 0.45f;
  // Replaces the whole image, so it has to come before the frame and the word. Asking for the same
  // size keeps the image in step with the keep mask.
  e.image = Render(scene, e.image.width, e.image.height);
  Mask frame(e.image.width, e.image.height);
  FillBox(frame, {0.5f, 0.5f},
          {static_cast<float>(e.image.width) - 0.5f, static_cast<float>(e.image.height) - 0.5f}, 10);
  // Scales the colours by the frame's coverage, which darkens the rounded corners to black; Cover
  // then keeps the same rounded box.
  for (size_t i = 0; i < frame.cells.size(); ++i) e.image.cells[i] = e.image.cells[i] * frame.cells[i];
  Cover(e, frame);
  Lettering word = ChromeLettering(3.0f, 3.0f);
  word.outlineWidth = 2;
  PaintWord(e, font, "HELLO!", Centre(e, "HELLO!", word.text), 8, word);
  e.highlights = {{44, 11, 2}, {168, 13, 1}};
}

// A strip of bits running into a smaller one.
void Implode(Emblem& e, const Font& font) {
  PaintPlate(e, Hex(0x103020), Hex(0x041008), Hex(0x40C080));
  // The fixed seed gives the same six digits on every run, so the picture can be reproduced.
  Random random(310);
  std::string bits;
  for (int i = 0; i < 6; ++i) bits += random.Uniform() < 0.5f ? '0' : '1';
  // The pieces are placed by hand on 8-pixel cells: the six bits take 40 to 88 and the arrow
  // starts at 92. A seventh bit would run into it.
  DrawLettering(e.image, font, "DCL", 8, 5, Plain(Hex(0xFFFF80)));
  DrawLettering(e.image, font, bits, 40, 5, Plain(Hex(0x60FF90)));
  DrawLettering(e.image, font, "►", 92, 5, Plain(Hex(0xFFFFFF)));
  DrawLettering(e.image, font, "01", 106, 5, Plain(Hex(0x60FF90)));
  e.highlights = {{4, 3, 0}, {11, 7, 1}};
}

// An SVGA card: board, chips, memory and the connector.
void SvgaCard(Emblem& e, const Font& font) {
  Mask board(e.image.width, e.image.height);
  FillBox(board, {10, 30}, {226, 114}, 3);
  Mask edge(e.image.width, e.image.height);
  FillBox(edge, {40, 114}, {200, 126}, 1);
  PaintShape(e, Blurred(Grown(board, 2), 3), Hex(0x000000));
  PaintShape(e, edge, Hex(0xE0B030));
  Mask fingers(e.image.width, e.image.height);
  // Contacts are 3 pixels wide and 6 apart, from 42 to 195, which keeps them inside the
  // connector's 40 to 200.
  for (int k = 0; k < 26; ++k) {
    const float x = 42 + 6.0f * static_cast<float>(k);
    FillBox(fingers, {x, 115}, {x + 3, 125});
  }
  Paint(e.image, fingers, 0, 0, Hex(0xFFE070));
  PaintWith(e.image, board, 0, 0, [](int x, int y) {
    // The first test draws slanted traces 17 pixels apart that move one pixel left every three
    // rows, because y / 3 is an integer division. The second draws dashes on every 13th row, 25
    // pixels long out of each 40.
    const bool trace = (x + y / 3) % 17 == 0 || (y % 13 == 0 && x % 40 < 25);
    return trace ? Hex(0x50B060) : Mix(Hex(0x106020), Hex(0x083814), static_cast<float>(y) / 120);
  });
  Mask chip(e.image.width, e.image.height);
  FillBox(chip, {70, 46}, {130, 94}, 2);
  Paint(e.image, Grown(chip, 2), 0, 0, Hex(0xC0C0C8));
  Paint(e.image, chip, 0, 0, Hex(0x18181C));
  Lettering small = Plain(Hex(0xE0E0E0));
  small.shadowOpacity = 0;
  DrawLettering(e.image, font, "SVGA", 84, 62, small);
  // Four memory chips start at 146, 164, 182 and 200; the last ends at 212, still on the board,
  // whose edge is at 226.
  for (int k = 0; k < 4; ++k) {
    Mask ram(e.image.width, e.image.height);
    const float x = 146 + 18.0f * static_cast<float>(k);
    FillBox(ram, {x, 42}, {x + 12, 70}, 1);
    Paint(e.image, ram, 0, 0, Hex(0x202024));
  }
  Mask port(e.image.width, e.image.height);
  FillBox(port, {10, 38}, {22, 78}, 1);
  Paint(e.image, port, 0, 0, Hex(0x5060A0));
  const Lettering word = ChromeLettering(1.6f, 1.6f);
  // Centred on 118, the middle of the board from 10 to 226, and not on the image as Centre would
  // do.
  PaintWord(e, font, "640x480x256", CentredAt("640x480x256", word.text, 118), 2, word);
  e.highlights = {{73, 49, 1}, {14, 33, 0}, {44, 117, 0}};
}

// A page of the magazine coming out of the tool.
void IssueTool(Emblem& e, const Font& font) {
  Mask page(e.image.width, e.image.height);
  // The sheet's top right corner is cut from (104, 6) to (124, 26). The fold below shares both
  // points, so it closes the cut exactly.
  const std::array<Vec2, 5> sheet = {Vec2{20, 6}, Vec2{104, 6}, Vec2{124, 26}, Vec2{124, 90}, Vec2{20, 90}};
  FillPolygon(page, sheet);
  PaintShape(e, Blurred(Grown(page, 2), 3), Hex(0x000000));
  Paint(e.image, page, 0, 0, Hex(0xF4F4EC));
  Mask fold(e.image.width, e.image.height);
  const std::array<Vec2, 3> corner = {Vec2{104, 6}, Vec2{124, 26}, Vec2{104, 26}};
  FillPolygon(fold, corner);
  Paint(e.image, fold, 0, 0, Hex(0xB0B0A8));
  Lettering head = Plain(Hex(0xC02020), 1.5f, 1.5f);
  head.shadowOpacity = 0;
  DrawLettering(e.image, font, "VK#04", 28, 10, head);
  Mask lines(e.image.width, e.image.height);
  for (int k = 0; k < 6; ++k) {
    const float y = 42 + 8.0f * static_cast<float>(k);
    // Every third line stops at 80 instead of 116, like the short last line of a paragraph.
    DrawLine(lines, {28, y}, {k % 3 == 2 ? 80.0f : 116.0f, y}, 1.2f);
  }
  Paint(e.image, lines, 0, 0, Hex(0x404860));
  Mask gear(e.image.width, e.image.height);
  FillCircle(gear, {30, 78}, 14);
  for (int k = 0; k < 8; ++k) {
    // 0.7854 is an eighth of a turn, so eight teeth go once round. Each starts at radius 12,
    // inside the disc of 14, so that no gap opens at its root.
    const float a = static_cast<float>(k) * 0.7854f;
    DrawLine(gear, {30 + 12 * std::cos(a), 78 + 12 * std::sin(a)},
             {30 + 18 * std::cos(a), 78 + 18 * std::sin(a)}, 5);
  }
  // The hole is cut before the gear is grown, so the dark rim follows the hole's edge too. The
  // gear reaches past the sheet at the left and bottom, which is why its rim goes through
  // PaintShape.
  FillCircle(gear, {30, 78}, 5, Brush::kCut);
  PaintShape(e, Grown(gear, 1), Hex(0x101010));
  Paint(e.image, gear, 0, 0, Hex(0xE0A030));
  e.highlights = {{24, 9, 0}, {25, 72, 1}};
}

// A tracker's pattern, its rows in the program's own font.
void Trackers(Emblem& e, const Font& font) {
  PaintPlate(e, Hex(0x101830), Hex(0x060810), Hex(0x6070B0));
  static const std::array<std::string_view, 5> kRows = {
      "00 C-3 01 | E-2 02 | A-1 03", "01 --- .. | --- .. | --- ..", "02 E-3 01 | E-2 02 | --- ..",
      "03 --- .. | --- .. | A-1 03", "04 G-3 01 | G-2 02 | --- .."};
  // Each row has 27 characters, or 216 pixels, and runs from 32 to 248, centred on the bar from 6
  // to 274. A longer row would need a new starting point.
  for (size_t k = 0; k < kRows.size(); ++k) {
    const float y = 8 + 16.0f * static_cast<float>(k);
    // The bar marks the middle row and must be painted before that row's text.
    if (k == 2) {
      Mask bar(e.image.width, e.image.height);
      FillBox(bar, {6, y}, {274, y + 16});
      Paint(e.image, bar, 0, 0, Hex(0x304080));
    }
    Lettering row = Plain(k == 2 ? Hex(0xFFFFFF) : Hex(0x80E0FF));
    row.shadowOpacity = 0;
    DrawLettering(e.image, font, kRows[k], 32, y, row);
  }
  e.highlights = {{6, 4, 1}};
}

// Two oscilloscope traces, one for each module.
void TwoModules(Emblem& e, const Font& font) {
  PaintPlate(e, Hex(0x002818), Hex(0x000804), Hex(0x40A060));
  Mask grid(e.image.width, e.image.height);
  for (int x = 12; x < e.image.width - 8; x += 20)
    DrawLine(grid, {static_cast<float>(x), 8}, {static_cast<float>(x), 79}, 1);
  for (int y = 12; y < 80; y += 16)
    DrawLine(grid, {8, static_cast<float>(y)}, {245, static_cast<float>(y)}, 1);
  Paint(e.image, grid, 0, 0, Hex(0x105030), 0.7f);
  for (int m = 0; m < 2; ++m) {
    Mask trace(e.image.width, e.image.height);
    // The middles lie at 28 and 60. The first wave swings at most 13 pixels and the second at most
    // 8, so the traces cannot meet.
    const float mid = 28 + 32.0f * static_cast<float>(m);
    for (int x = 10; x < 243; ++x) {
      // The wave depends on x alone, so the end of one segment is the start of the next and the
      // trace has no breaks.
      const auto wave = [&](float t) {
        return m == 0 ? std::sin(t * 0.11f) * 9 + std::sin(t * 0.37f) * 4
                      : std::sin(t * 0.07f) * 6 * std::cos(t * 0.023f) + std::sin(t * 0.9f) * 2;
      };
      const float fx = static_cast<float>(x);
      DrawLine(trace, {fx, mid + wave(fx)}, {fx + 1, mid + wave(fx + 1)}, 1.4f);
    }
    // The blurred copy goes underneath as a glow, and the sharp trace is then painted over it.
    Paint(e.image, Blurred(trace, 3), 0, 0, Hex(0x40FF80), 0.6f);
    Paint(e.image, trace, 0, 0, Hex(0xC0FFD0));
    DrawLettering(e.image, font, m == 0 ? "M1" : "M2", 14, mid - 22, Plain(Hex(0xFFFF80)));
  }
  e.highlights = {{6, 4, 1}};
}

}  // namespace

// The record number indexes both the sizes and the painters, so the two tables must keep the same
// order. A number past the painters throws std::out_of_range, and a negative one becomes a huge
// index in the cast.
IndexedImage PaintInlinePicture(int record, const Font& font) {
  // The count is fixed at 15: a list with fewer entries would still compile, but leave empty
  // functions that throw std::bad_function_call when called.
  static const std::array<std::function<void(Emblem&, const Font&)>, 15> kPainters = {
      Foreword, Handling, ButtonRow, SaveToDisk, FirstStart, DiskMagazine, Anatomy,   Columns,
      Letters,  English,  Implode,   SvgaCard,   IssueTool,  Trackers,     TwoModules};
  const InlineSize size = kInlineSizes.at(static_cast<size_t>(record));
  Emblem emblem(size.width, size.height);
  kPainters.at(static_cast<size_t>(record))(emblem, font);
  return ToMenuEmblem(emblem);
}

}  // namespace vk::art
