// The fixture issue as the build made it: tests/issuetool/fixture and its
// generated content, built into fixture_folder/VK#04.EXE.

// Its header has no C++ linkage of its own.
extern "C" {
#include <libdynamite.h>
}

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>

#include "data/issue_block.h"
#include "data/issue_block_finder.h"
#include "test_files.h"
#include "vkissue/lib/built_executable.h"
#include "vkissue/lib/ilbm.h"
#include "vkissue/lib/manifest.h"
#include "vkissue/lib/pcx_reader.h"
#include "vkissue/lib/picture_source.h"

namespace vk::issue {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// The tests share this built file and only read it; what they write goes into temporary folders.
const fs::path kExecutable = fs::path(VK_FIXTURE_FOLDER) / "VK#04.EXE";

// The file a content path names: written by hand, or generated.
fs::path Source(const std::string& path) {
  // The written file wins where both folders have the path.
  const fs::path written = fs::path(VK_FIXTURE_SOURCE) / path;
  return fs::exists(written) ? written : fs::path(VK_FIXTURE_GENERATED) / path;
}

// Selects the pieces that the PCX test can read. The background is left out because it is an ILBM,
// and the inline pictures are not screen pictures.
bool IsScreenPicture(PieceKind kind) {
  return kind == PieceKind::kMenuPicture || kind == PieceKind::kTitlePicture ||
         kind == PieceKind::kSplashPicture || kind == PieceKind::kInfoPicture ||
         kind == PieceKind::kMusicMenuPicture || kind == PieceKind::kExitPicture;
}

// Checks the two listings against the catalogue that the library reads from the same file, and the
// JSON offsets against the file's size.
TEST(FixtureIssue, ListShowsEveryPieceInArchiveOrder) {
  BuiltExecutable executable(kExecutable);
  const std::vector<CataloguePiece>& pieces = executable.catalogue().pieces;
  const test::RunResult text = test::Run({VK_ISSUE_TOOL, "list", kExecutable.string()});
  ASSERT_EQ(text.exitCode, 0) << text.err;
  // The text listing has one line for each piece and no heading, so the line ends count the
  // pieces.
  EXPECT_EQ(static_cast<size_t>(std::count(text.out.begin(), text.out.end(), '\n')), pieces.size());

  const test::RunResult json = test::Run({VK_ISSUE_TOOL, "list", "--json", kExecutable.string()});
  ASSERT_EQ(json.exitCode, 0) << json.err;
  const nlohmann::json listed = nlohmann::json::parse(json.out);
  ASSERT_EQ(listed["pieces"].size(), pieces.size());
  std::map<std::string, int> kinds;
  // Where the next piece must start: the sum of the stored sizes so far. A gap, an overlap or a
  // piece out of order shows as an offset that differs from it.
  uint64_t next = 0;
  for (const nlohmann::json& piece : listed["pieces"]) {
    ++kinds[piece["kind"].get<std::string>()];
    EXPECT_EQ(piece["offset"].get<uint64_t>(), next) << piece;  // no gaps
    next += piece["storedSize"].get<uint64_t>();
  }
  EXPECT_EQ(next, listed["archiveBytes"].get<uint64_t>());
  // The archive is all that the built file has beyond the bare program image, so the pieces must
  // add up to the difference of the two sizes.
  EXPECT_EQ(next, fs::file_size(kExecutable) - fs::file_size(VK_PROGRAM_IMAGE));
  // Twenty pieces in all. Comparing whole maps also catches a kind that should not be there.
  const std::map<std::string, int> expected = {
      {"article", 4},      {"inline-picture", 3},     {"file", 2},
      {"picture", 3},      {"title-picture", 1},      {"module1", 1},
      {"module2", 1},      {"splash-picture", 1},     {"info-picture", 1},
      {"exit-picture", 1}, {"music-menu-picture", 1}, {"background", 1}};
  EXPECT_EQ(kinds, expected);
  EXPECT_EQ(listed["pieces"].back()["kind"], "background");
  const nlohmann::json& first = listed["pieces"][0];
  EXPECT_EQ(first["name"], "articles/olvass.txt");
  EXPECT_EQ(first["unpackedSize"], pieces[0].unpackedSize);
  const std::string firstLine = text.out.substr(0, text.out.find('\n'));
  // A search from the end that may match at position 0 only, so this asks whether the line starts
  // with the word.
  EXPECT_EQ(firstLine.rfind("article ", 0), 0u) << firstLine;
  // The spaces on both sides keep the size from matching inside a longer number, as 12 would in
  // 3124.
  EXPECT_NE(firstLine.find(" " + std::to_string(pieces[0].storedSize) + " "), std::string::npos) << firstLine;
  EXPECT_NE(firstLine.find("articles/olvass.txt"), std::string::npos) << firstLine;
}

TEST(FixtureIssue, ACopyUnderAnotherNameListsTheSame) {
  const test::TempFolder folder;
  const fs::path copy = folder.path() / "masolat.exe";
  fs::copy_file(kExecutable, copy);
  const test::RunResult original = test::Run({VK_ISSUE_TOOL, "list", "--json", kExecutable.string()});
  const test::RunResult copied = test::Run({VK_ISSUE_TOOL, "list", "--json", copy.string()});
  ASSERT_EQ(copied.exitCode, 0) << copied.err;
  // The outputs are equal as whole texts, so neither the file's name nor its folder may show in
  // the listing.
  EXPECT_EQ(copied.out, original.out);
}

// libdynamite through its C library.
struct DynamiteRun {
  // A view, not a copy: the stream's bytes must outlive the run. The position never passes the
  // stream's end, which keeps the subtraction in DynamiteRead from wrapping.
  std::span<const uint8_t> stream;
  size_t position = 0;
  Bytes output;
};

// Hands out at most what is left and returns how much that was, so the decoder sees a short count
// and then 0 at the end of the stream.
size_t DynamiteRead(void* buffer, size_t size, void* cookie) {
  auto& run = *static_cast<DynamiteRun*>(cookie);
  const size_t n = std::min(size, run.stream.size() - run.position);
  std::copy_n(run.stream.begin() + static_cast<ptrdiff_t>(run.position), n, static_cast<uint8_t*>(buffer));
  run.position += n;
  return n;
}

// Appends the piece and reports all of it as taken; the output grows as needed, so no size has to
// be known beforehand.
size_t DynamiteWrite(void* buffer, size_t size, void* cookie) {
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  static_cast<DynamiteRun*>(cookie)->output.insert(static_cast<DynamiteRun*>(cookie)->output.end(), bytes,
                                                   bytes + size);
  return size;
}

// Takes our own unpacked content as the expected result and has other decoders repeat it:
// libdynamite in this process for the binary streams, and the Node script for all of the
// compressed pieces in one run.
TEST(FixtureIssue, EveryCompressedPieceDecodesByteExactInThePeers) {
  BuiltExecutable executable(kExecutable);
  const test::TempFolder folder;
  std::string jobs;
  std::vector<std::pair<const CataloguePiece*, Bytes>> expected;
  for (const CataloguePiece& piece : executable.catalogue().pieces) {
    // The background is stored as it is, with no compressed stream to decode.
    if (piece.kind == PieceKind::kBackground) continue;
    SCOPED_TRACE(piece.name);
    const Bytes stream = executable.Stored(piece);
    // Articles in the ASCII literal mode, the rest binary; the 4 KB dictionary throughout.
    ASSERT_GE(stream.size(), 2u);
    EXPECT_EQ(stream[0], piece.kind == PieceKind::kArticle ? 1 : 0);
    EXPECT_EQ(stream[1], 6);
    const Bytes content = executable.Unpack(piece);
    if (stream[0] == 0) {  // libdynamite has the binary mode only
      // The run views stream, which lives to the end of this round of the loop.
      DynamiteRun run{stream, 0, {}};
      EXPECT_EQ(dynamite_explode(DynamiteRead, DynamiteWrite, &run), DYNAMITE_SUCCESS);
      EXPECT_TRUE(run.output == content);
    }
    // The name is the index that the piece is about to get in expected, so output file i belongs
    // to expected[i] below. It has to be taken before the emplace_back; the skipped background
    // uses up no number.
    const std::string name = std::to_string(expected.size());
    test::WriteBytes(folder.path() / (name + ".dcl"), stream);
    // One job a line, its fields parted by tabs: the operation, the stream's file and the file to
    // write.
    jobs += "explode\t" + (folder.path() / (name + ".dcl")).string() + "\t" +
            (folder.path() / name).string() + "\n";
    // The pointer leads into the catalogue, so executable must live until the last loop has used
    // the names.
    expected.emplace_back(&piece, content);
  }
  test::WriteText(folder.path() / "jobs.txt", jobs);
  const test::RunResult node =
      test::Run({VK_NODE, VK_PEER_SCRIPT, VK_NODE_MODULES, (folder.path() / "jobs.txt").string()});
  ASSERT_EQ(node.exitCode, 0) << node.err;
  // The script has to answer with one line for each job; a missing line would mean a job that was
  // not run.
  EXPECT_EQ(static_cast<size_t>(std::count(node.out.begin(), node.out.end(), '\n')), expected.size())
      << node.out;
  EXPECT_EQ(node.out.find("error"), std::string::npos) << node.out;
  for (size_t i = 0; i < expected.size(); ++i) {
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both buffers in full; the
    // piece's name is shown instead.
    EXPECT_TRUE(test::ReadBytes(folder.path() / std::to_string(i)) == expected[i].second)
        << expected[i].first->name;
  }
}

// Compares three views of each screen picture, pixel by pixel: ImageMagick's reading of the PCX,
// the source PNG, and our own reader's indices looked up in its palette.
TEST(FixtureIssue, EveryPcxReadsInImageMagickAsItsSource) {
  BuiltExecutable executable(kExecutable);
  const test::TempFolder folder;
  int pictures = 0;
  for (const CataloguePiece& piece : executable.catalogue().pieces) {
    if (!IsScreenPicture(piece.kind)) continue;
    SCOPED_TRACE(piece.name);
    ++pictures;
    const Bytes pcx = executable.Unpack(piece);
    const fs::path file = folder.path() / "picture.pcx";
    test::WriteBytes(file, pcx);
    // Three bytes a pixel here but four in source, hence the different strides in the loop; the
    // source's alpha is not compared.
    const Bytes rgb = test::ImageMagickRgb(file, 640, 480);
    const Bytes source = test::PngAsRgba(Source(piece.name));
    const IndexedPicture ours = ReadPcx(pcx);
    // The colormaps are compared whole, so entries that no pixel uses must agree too.
    EXPECT_TRUE(test::ImageMagickColormap(file) ==
                std::vector<uint8_t>(ours.palette.begin(), ours.palette.end()));
    for (size_t i = 0; i < 640u * 480u; ++i) {
      for (size_t c = 0; c < 3; ++c) {
        // Stops at the first wrong pixel; going on could report hundreds of thousands.
        ASSERT_EQ(rgb[i * 3 + c], source[i * 4 + c]) << "pixel " << i;
        ASSERT_EQ(rgb[i * 3 + c], ours.palette[ours.pixels[i] * 3u + c]) << "pixel " << i;
      }
    }
    // The palette behind its marker, and the lengths that the picture view's palette lookup meets.
    EXPECT_EQ(pcx[pcx.size() - 769], 12);
    if (piece.name == "pictures/gallery2.png") {
      EXPECT_EQ(pcx.size() % 4096, 0u);
    }
    if (piece.name == "pictures/gallery3.png") {
      // A remainder below 768 makes the palette straddle a 4096-byte boundary: with 100 left over,
      // the last block holds 100 of its bytes and the one before it the other 668.
      EXPECT_LT(pcx.size() % 4096, 768u);
    }
  }
  // Three gallery pictures and five built-in ones. Without the count, a filter that matched
  // nothing would let the test pass.
  EXPECT_EQ(pictures, 8);
}

TEST(FixtureIssue, BackgroundIsTheStoredIlbmAtTheEndOfTheFile) {
  BuiltExecutable executable(kExecutable);
  const CataloguePiece& last = executable.catalogue().pieces.back();
  ASSERT_EQ(last.kind, PieceKind::kBackground);
  // 824 bytes ahead of the pixels and 640 * 480 = 307,200 of pixels make 308,024.
  ASSERT_EQ(executable.catalogue().archiveBytes - last.offset, 308'024u);
  const Bytes file = test::ReadBytes(kExecutable);
  const Bytes piece(file.end() - 308'024, file.end());
  // IFF sizes are big-endian: 308,016 becomes 00 04 B3 30.
  auto big32 = [](uint32_t v) {
    return Bytes{static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                 static_cast<uint8_t>(v)};
  };
  // These parts come to 48 bytes, where the palette starts. The FORM size leaves out its own tag
  // and size field, so it is 8 less than the piece.
  Bytes header = {'F', 'O', 'R', 'M'};
  for (const Bytes& part :
       {big32(308'016), Bytes{'I', 'L', 'B', 'M', 'B', 'M', 'H', 'D'}, big32(20),
        // 640 x 480 at 0, 0; 8 planes, no masking, no compression, pad;
        // transparent colour 0; aspect 1:1; page 640 x 480
        Bytes{0x02, 0x80, 0x01, 0xE0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 1, 1, 0x02, 0x80, 0x01, 0xE0},
        Bytes{'C', 'M', 'A', 'P'}, big32(768)}) {
    header.insert(header.end(), part.begin(), part.end());
  }
  EXPECT_TRUE(std::equal(header.begin(), header.end(), piece.begin()));
  EXPECT_TRUE(std::equal(MenuPalette8().begin(), MenuPalette8().end(), piece.begin() + 48));
  const Bytes body = {'B', 'O', 'D', 'Y', 0x00, 0x04, 0xB0, 0x00};
  // The 768 palette bytes end at 48 + 768 = 816; the BODY tag and its size, 307,200, take 8 more,
  // so the pixels start at 824.
  EXPECT_TRUE(std::equal(body.begin(), body.end(), piece.begin() + 816));
  // Loaded without transparency, since index 0 is a colour like the others in the background. The
  // body then has to hold one index byte for each pixel, row after row.
  const InlinePicture source = LoadMenuPalettePicture(Source("pictures/background.png"), Transparency::kNone);
  EXPECT_TRUE(std::equal(source.pixels.begin(), source.pixels.end(), piece.begin() + 824));
}

TEST(FixtureIssue, ModulesAndFilesPassThroughUnchanged) {
  BuiltExecutable executable(kExecutable);
  int count = 0;
  for (const CataloguePiece& piece : executable.catalogue().pieces) {
    if (piece.kind != PieceKind::kModule1 && piece.kind != PieceKind::kModule2 &&
        piece.kind != PieceKind::kFile) {
      continue;
    }
    ++count;
    EXPECT_TRUE(executable.Unpack(piece) == test::ReadBytes(Source(piece.name))) << piece.name;
  }
  // Two modules and two files; the count shows that the loop met them all.
  EXPECT_EQ(count, 4);
}

// Its one oddity: a picture on a line of 76 bytes, at x 632, runs past the
// right edge into the next screen lines.
TEST(FixtureIssue, TheBuildWarnsOfThePictureThatRunsPastTheRightEdge) {
  const test::TempFolder folder;
  const test::RunResult build = test::Run({VK_ISSUE_TOOL, "build", "--manifest",
                                           (fs::path(VK_FIXTURE_SOURCE) / "manifest.json").string(),
                                           "--search", VK_FIXTURE_SOURCE, "--search", VK_FIXTURE_GENERATED,
                                           "--out", folder.path().string(), "--program", VK_PROGRAM_IMAGE});
  ASSERT_EQ(build.exitCode, 0) << build.err;
  // The whole error output is compared, so any further warning fails the test as well. At x 632 a
  // width of 10 reaches 642, two pixels beyond the 640 of the screen.
  EXPECT_EQ(
      build.err,
      "vkissue: warning: articles/masik.txt:2: inline picture 2 at x 632 is 10 pixels wide: its rows run "
      "on into the next screen lines\n");
}

// The program image with the issue block filled in and the archive behind it.
TEST(FixtureIssue, TheFileIsTheProgramImageWithTheIssueInItsBlock) {
  const Bytes image = test::ReadBytes(VK_PROGRAM_IMAGE);
  const Bytes file = test::ReadBytes(kExecutable);
  const std::span<const uint8_t> block = data::FindIssueBlock(file);
  ASSERT_FALSE(block.empty());
  // The block is a view into file, so the difference of the two pointers is its offset there.
  const auto blockAt = static_cast<size_t>(block.data() - file.data());
  ASSERT_GT(file.size(), image.size());
  for (size_t i = 0; i < image.size(); ++i) {
    // Only the block may differ from the image; each byte before and after it must be the same.
    if (i >= blockAt && i < blockAt + data::kIssueBlockBytes) continue;
    ASSERT_EQ(file[i], image[i]) << "byte " << i;
  }
  const data::IssueData issue = data::ReadIssueBlock(block);
  // Counted back from the end of the file, hence negative: an archive of 1000 bytes would give
  // -1000.
  EXPECT_EQ(issue.resources.archiveStartFromEnd, -static_cast<int64_t>(file.size() - image.size()));
  // One record for each of the three inline pictures.
  EXPECT_EQ(issue.inlinePictureTable.size(), 3 * data::kInlinePictureRecordBytes);
  // The vector that ReadBytes returns lives until the end of this statement, long enough for the
  // comparison.
  EXPECT_TRUE(std::equal(issue.font.begin(), issue.font.end(), test::ReadBytes(Source("font.bin")).begin()));
}

// Every content path of the manifest comes back: text and raw files byte for
// byte, pictures with the same pixels; and the unpacked folder builds the same issue.
TEST(FixtureIssue, UnpackAfterBuildGivesBackTheSources) {
  const test::TempFolder folder;
  const fs::path unpacked = folder.path() / "unpacked";
  const test::RunResult unpack =
      test::Run({VK_ISSUE_TOOL, "unpack", kExecutable.string(), unpacked.string()});
  ASSERT_EQ(unpack.exitCode, 0) << unpack.err;

  const fs::path manifestFile = fs::path(VK_FIXTURE_SOURCE) / "manifest.json";
  const Manifest manifest = ParseManifest(test::ReadText(manifestFile), "manifest.json");
  // Keyed by path, so content that several rows name is compared once.
  std::map<std::string, std::string> roles;  // path -> how to compare
  for (const ManifestPage& page : manifest.pages) {
    for (const ManifestRow& row : page) {
      if (row.kind == RowKind::kArticle || row.kind == RowKind::kFile) roles[row.content] = "bytes";
      if (row.kind == RowKind::kPicture) roles[row.content] = "screen";
      for (const std::string& picture : row.pictures) roles[picture] = "transparent";
    }
  }
  const BuiltInSources& b = manifest.builtIn;
  for (const std::string* path : {&b.title, &b.splash, &b.info, &b.musicMenu, &b.exit})
    roles[*path] = "screen";
  roles[b.module1] = roles[b.module2] = roles[manifest.font] = "bytes";
  roles[b.background] = roles[manifest.images.buttons] = "indexed";
  roles[manifest.images.arrowPointer] = roles[manifest.images.diskPointer] = "transparent";
  // Guards the lists above: a content path that the manifest has but that got no role here makes
  // the sizes differ.
  EXPECT_EQ(roles.size(), ContentPaths(manifest).size());

  for (const auto& [path, role] : roles) {
    SCOPED_TRACE(path);
    const fs::path theirs = Source(path), ours = unpacked / path;
    ASSERT_TRUE(fs::exists(ours));
    if (role == "bytes") {
      EXPECT_TRUE(test::ReadBytes(ours) == test::ReadBytes(theirs));
    } else if (role == "screen") {
      // The decoded pixels count, not the PNG bytes, which may differ between the two files.
      EXPECT_TRUE(test::PngAsRgba(ours) == test::PngAsRgba(theirs));
    } else {
      // For the inline pictures and the two pointers index 0 is the transparent one; the
      // background and the buttons, which take the other role, use it as a colour.
      const Transparency transparency =
          role == "transparent" ? Transparency::kIndexZero : Transparency::kNone;
      EXPECT_EQ(LoadMenuPalettePicture(ours, transparency), LoadMenuPalettePicture(theirs, transparency));
    }
  }

  // From the blank image, and from the built file itself as the image.
  for (const std::string& program : {std::string(VK_PROGRAM_IMAGE), kExecutable.string()}) {
    // In the second round the image already carries a filled block and an archive. The build must
    // replace both, or the result would not equal the original.
    SCOPED_TRACE(program);
    const fs::path rebuilt = folder.path() / "rebuilt";
    const test::RunResult build =
        test::Run({VK_ISSUE_TOOL, "build", "--manifest", (unpacked / "manifest.json").string(), "--search",
                   unpacked.string(), "--out", rebuilt.string(), "--program", program});
    ASSERT_EQ(build.exitCode, 0) << build.err;
    // Equal to the last byte, so the unpacked manifest must also keep the order of the pieces and
    // every setting that reaches the file.
    EXPECT_TRUE(test::ReadBytes(rebuilt / "VK#04.EXE") == test::ReadBytes(kExecutable));
    EXPECT_TRUE((fs::status(rebuilt / "VK#04.EXE").permissions() & fs::perms::owner_exec) != fs::perms::none);
    // Removed so that the second round cannot pass on the file that the first one left.
    fs::remove_all(rebuilt);
  }
}

}  // namespace
}  // namespace vk::issue
