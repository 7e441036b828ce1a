/*
 * Binds the command line to a HostOptions through CLI11 and settles what must happen before a run
 * starts. The options are added first, then parsed, and the run folder is entered last, because
 * parsing checks the paths against the folder the command was typed in. Window options exclude
 * --headless and headless ones need it, so a mixed line fails in the parse. Parsing returns a code
 * when the process should end and none when it should go on.
 */
#include "host/common/host_options.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <system_error>

#include "host/common/host_error.h"

namespace vk::host {
namespace {

// The XMS driver reports free memory in 16-bit kilobyte counts.
constexpr uint32_t kMaxXmsKb = 0xFFFF;
constexpr int kMaxScale = 8;
// Shared by the registration and the lookup after the parse, which must use the same name.
constexpr const char* kCheckOptions = "--check-options";

// Matches whole names without regard to case, so ET4000 finds et4000; none for an unknown name.
std::optional<platform::CardProfile> CardNamed(std::string name) {
  static const std::map<std::string, platform::CardProfile> kCards{
      {"vesa", platform::CardProfile::Vesa},          {"trident", platform::CardProfile::Trident},
      {"paradise", platform::CardProfile::Paradise},  {"ahead", platform::CardProfile::Ahead},
      {"et4000", platform::CardProfile::TsengEt4000}, {"et3000", platform::CardProfile::TsengEt3000},
      {"realtek", platform::CardProfile::Realtek},
  };
  // The lambda takes unsigned char because std::tolower is undefined for a negative char.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const auto found = kCards.find(name);
  if (found == kCards.end()) return std::nullopt;
  return found->second;
}

}  // namespace

void AddHostOptions(CLI::App& app, HostOptions& options) {
  app.set_help_flag("-h,--help", "Show these options and exit");
  app.set_version_flag("--version", app.get_name() + " " + VK_PROJECT_VERSION, "Show the version and exit");
  // A launcher that prepares a folder for the run asks first.
  app.add_flag(kCheckOptions)
      ->description("Check the other options and exit: 0 when they are good, without starting")
      ->option_text(" ");

  auto* headless = app.add_flag("--headless", options.headless,
                                "Run without a window: input from --script, a virtual clock, snapshots")
                       ->option_text(" ");
  app.add_flag("--fullscreen", options.fullscreen, "Start full screen (Alt+Enter toggles)")
      ->option_text(" ")
      ->excludes(headless);
  // The range starts at 1, so the 0 in HostOptions still means that no scale was given; 2 asks for
  // 1280 x 960.
  app.add_option(
         "--scale", options.scale,
         "A window of N*640 x N*480 pixels (default: as the window was left, else the largest that fits "
         "the desktop, at most 3)")
      ->option_text("N")
      ->check(CLI::Range(1, kMaxScale))
      ->excludes(headless);
  app.add_option("--trace-frames", options.traceFile,
                 "Log input events, presented frames and audio underruns with their times, for measuring")
      ->option_text("FILE")
      ->excludes(headless);
  app.add_option("--script", options.script, "Headless: the input script (see the README)")
      ->option_text("FILE")
      ->check(CLI::ExistingFile)
      ->needs(headless);
  app.add_option("--snapshots", options.snapshotDirectory,
                 "Headless: the folder for the script's snapshots (default: the current one)")
      ->option_text("DIR")
      ->needs(headless);
  app.add_option("--wav", options.wavFile, "Headless: capture the sound as a WAV file")
      ->option_text("FILE")
      ->needs(headless);
  app.add_option("--folder", options.folder,
                 "Run the program in DIR (its files are read and written there); the paths of the other "
                 "options stay relative to the current folder")
      ->option_text("DIR")
      ->check(CLI::ExistingDirectory);

  // CLI11 runs the check before the callback, so CardNamed has a value by the time it is
  // dereferenced.
  app.add_option_function<std::string>(
         "--card", [&options](const std::string& name) { options.machine.card = *CardNamed(name); },
         "The SVGA card the chipset probes find: vesa (default), trident, paradise, ahead, et4000, et3000 or "
         "realtek")
      ->option_text("NAME")
      ->check(CLI::Validator(
          [](const std::string& name) {
            return CardNamed(name) ? std::string() : "no card profile is called '" + name + "'";
          },
          ""));
  // These callbacks run only when their flag is given; otherwise the MachineConfig defaults stand.
  app.add_flag_callback(
      "--no-vesa-bios", [&options] { options.machine.vesaBios = false; },
      "The video BIOS has no VESA functions");
  app.add_flag_callback(
      "--no-vga", [&options] { options.machine.vgaPresent = false; }, "No VGA card");
  app.add_flag_callback(
      "--no-mouse", [&options] { options.machine.mousePresent = false; }, "No mouse driver");
  app.add_flag_callback(
      "--no-xms", [&options] { options.machine.xmsPresent = false; }, "No XMS driver");
  app.add_option("--xms-kb", options.machine.xmsFreeKb, "Free extended memory in KB (default: 16384)")
      ->option_text("KB")
      ->check(CLI::Range(uint32_t{0}, kMaxXmsKb));
}

void EnterRunFolder(HostOptions& options) {
  if (options.folder.empty()) return;
  // Must come before the folder changes: typed in /work with --folder /games, a script given as
  // a.txt becomes /work/a.txt, not /games/a.txt. An empty path means the option was not given and
  // stays empty.
  for (std::filesystem::path* path :
       {&options.script, &options.snapshotDirectory, &options.wavFile, &options.traceFile}) {
    if (!path->empty()) *path = std::filesystem::absolute(*path);
  }
  std::error_code error;
  std::filesystem::current_path(options.folder, error);
  if (error) throw HostError("cannot run in " + options.folder.string() + ": " + error.message());
}

std::optional<int> ParseCommandLine(CLI::App& app, int argc, const char* const* argv, std::ostream& out,
                                    std::ostream& err) {
  // CLI::Success derives from CLI::ParseError, so its handler has to come first, or --help would
  // be reported as a bad option.
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    return app.exit(e, out, err);  // --help or --version
  } catch (const CLI::ParseError& e) {
    err << app.get_name() << ": " << e.what() << " (--help lists the options)\n";
    return kHostFailureExitCode;
  }
  // Reached only when the whole line parsed. The lookup needs AddHostOptions to have run on app,
  // as CLI11 throws for a name it does not know.
  if (app.count(kCheckOptions) > 0) return 0;
  return std::nullopt;
}

}  // namespace vk::host
