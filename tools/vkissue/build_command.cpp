// vkissue build: from a manifest to a ready VK#04.EXE.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <memory>

#include "archive/archive.h"
#include "commands.h"
#include "vkissue/lib/issue_builder.h"
#include "vkissue/lib/issue_file.h"
#include "vkissue/lib/output_files.h"

namespace vk::issue {

namespace {

namespace fs = std::filesystem;

// Shown below the options in the help of the build command.
constexpr const char* kManifestHelp = R"(
The manifest (JSON; // and /* */ comments allowed); every path is relative
and is looked up in the --search folders in order:
  {"issue": "VELKOR DISK NEWS#04",
   "pages": [[40 rows], [40 rows], [40 rows]],
   "builtIn": {"title", "module1", "module2", "splash", "info",
               "musicMenu", "exit", "background": path each},
   "images": {"buttons", "arrowPointer", "diskPointer": path each},
   "font": path}
Rows (errors name the page and row, both counted from 1):
  {"kind": "blank"}                 31 spaces
  {"kind": "rule"}                  31 x C4h
  {"kind": "heading", "text": T}    01h and T centred in the other 30 bytes
  {"kind": "text", "text": T}       T, padded with spaces
  {"kind": "article", "title": T, "author": A, "content": P,
   "pictures": [P...], "pictureBase": N}   pictures and pictureBase optional
  {"kind": "picture", "title": T, "author": A, "content": P,
   "pcxLength": "multiple-of-4096" | "short-last-block"}   optional
  {"kind": "file", "title": NAME.EXT, "content": P}   a plain 8.3 name
A title is T on the left and "/" A on the right of 31 bytes (A optional).
Text (articles, titles, text rows) is UTF-8 in the program's character set,
code page 437 with I-acute 8Dh, A-acute 8Fh, o-double-acute 93h, O-acute 95h,
u-double-acute 96h, U-acute 97h, U-double-acute 9Dh, O-double-acute A4h, and
this markup: {h} 01h, {/h} 02h, TAB 09h, {pic:X} E1h + letter X, {XX} the
raw byte XX, {{ a '{'. LF ends a line with CR LF.
Pictures are PNG: full-screen ones 640 x 480, any colours (reduced to 256);
inline pictures, buttons (76 x 700: the 14 images of 76 x 50, up and down for
each button), pointers (16 x 16) and the background (640 x 480) in menu
palette indices (indexed PNG) or mapped to the nearest menu colour; alpha
below 128 is index 0, transparent, in inline pictures and pointers.
The font is a raw 4,096-byte file; modules are MOD files, stored unchanged.
Articles are compressed in the ASCII mode, the rest in the binary mode,
the background stored; an article's pictures follow it in the archive.
)";

// CLI11 fills these fields through references while it parses, so the object must outlive
// RegisterBuild.
struct BuildOptions {
  std::string manifest;
  std::vector<std::string> search;
  std::string out;
  std::string program;
  std::string stamp;
};

// Make-style: spaces and '#' escaped.
std::string DepfilePath(const fs::path& path) {
  std::string out;
  for (char c : path.string()) {
    if (c == ' ' || c == '#' || c == '\\') out += '\\';
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}

// Reads the program image, builds the issue in memory, gathers the output files in one OutputFiles
// and commits them with a single call at the end. An exception before that call means that Commit
// is never reached.
void Build(const BuildOptions& options) {
  // Kept in a variable because the depfile below names the same path, whether given or the
  // default.
  const fs::path programPath = options.program.empty() ? DefaultProgramImage() : fs::path(options.program);
  const ProgramImage image = ReadProgramImage(programPath);
  BuildRequest request;
  request.manifest = options.manifest;
  // The order of the options is kept, since the folders are searched in that order.
  for (const std::string& folder : options.search) request.search.emplace_back(folder);
  const BuiltIssue built = BuildIssue(request);
  // Warnings go to standard error, apart from the summary on standard output, and do not stop the
  // build.
  for (const std::string& warning : built.warnings) std::cerr << "vkissue: warning: " << warning << "\n";

  // The option names only the folder; the file name is the fixed one from the archive library.
  const fs::path executable = fs::path(options.out) / archive::kProgramFileName;
  OutputFiles files;
  files.Add(executable, IssueFileBytes(image, built.block, built.layout.archive), FileMode::kExecutable);
  if (!options.stamp.empty()) {
    // The rule's target is the stamp, not the executable. Absolute paths keep the rule valid
    // whatever folder the build system runs in.
    std::string rule = DepfilePath(fs::absolute(options.stamp)) + ":";
    // Each input goes on a line of its own, joined by a backslash before the line end. A stamp
    // /b/s with one input /c/m.json starts as "/b/s: \" and goes on with "  /c/m.json".
    for (const fs::path& input : built.inputs) rule += " \\\n  " + DepfilePath(input);
    // BuildIssue was never given the program image, so it is added here; without it a changed
    // program would not cause a rebuild.
    rule += " \\\n  " + DepfilePath(fs::absolute(programPath));
    files.Add(options.stamp + ".d", rule + "\n");
    // The empty view makes an empty file: a build system needs only its presence and time.
    files.Add(options.stamp, std::string_view());
  }
  files.Commit();
  std::cout << "vkissue: " << executable.string() << ": " << built.layout.pieces.size() << " pieces, "
            << built.layout.archive.size() << " archive bytes\n";
}

}  // namespace

void RegisterBuild(CLI::App& app) {
  // The callback runs when the command line is parsed, after this function has returned. Its copy
  // of the shared pointer keeps the options alive, and with them the fields that the add_option
  // calls refer to.
  auto options = std::make_shared<BuildOptions>();
  CLI::App* command = app.add_subcommand(
      "build",
      "Build an issue into a magazine ready to run: DIR/VK#04.EXE, the program image with the issue's tables "
      "written into its issue block and the issue's archive appended");
  command->add_option("--manifest", options->manifest, "The issue's manifest (JSON)")->required();
  command->add_option("--search", options->search,
                      "A folder to look content up in (repeatable, tried in order)");
  command->add_option("--out", options->out, "The folder VK#04.EXE goes into")->required();
  command->add_option("--program", options->program,
                      "The program image to build into (default: the one installed beside vkissue, "
                      "lib/vk04/VK#04.EXE); a built VK#04.EXE serves too");
  command->add_option("--stamp", options->stamp,
                      "For build systems: also write this empty file, and FILE.d, a Make-style depfile of it "
                      "on every file read");
  command->footer(kManifestHelp);
  command->callback([options] { Build(*options); });
}

}  // namespace vk::issue
