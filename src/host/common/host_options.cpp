#include "host/common/host_options.h"

#include <map>
#include <string>

#include "host/common/host_error.h"

namespace vk::host {
namespace {

// The XMS driver reports free memory in 16-bit kilobyte counts.
constexpr uint32_t kMaxXmsKb = 0xFFFF;
constexpr int kMaxScale = 8;

}  // namespace

void AddHostOptions(CLI::App& app, HostOptions& options) {
  app.set_version_flag("--version", app.get_name() + " " + VK_PROJECT_VERSION);

  auto* headless = app.add_flag("--headless", options.headless,
                                "Run without a window: input from --script, a virtual clock, snapshots");
  app.add_flag("--fullscreen", options.fullscreen, "Start full screen (Alt+Enter toggles)")->excludes(headless);
  app.add_option("--scale", options.scale,
                 "Window of N*640 x N*480 pixels (default: the largest that fits the desktop, at most 3)")
      ->check(CLI::Range(1, kMaxScale))
      ->excludes(headless);
  app.add_option("--script", options.script, "Headless input script")->check(CLI::ExistingFile)->needs(headless);
  app.add_option("--snapshots", options.snapshotDirectory, "Folder for the script's snapshots (default: here)")
      ->needs(headless);
  app.add_option("--wav", options.wavFile, "Capture the sound of a headless run as a WAV file")->needs(headless);

  const std::map<std::string, platform::CardProfile> cards{
      {"vesa", platform::CardProfile::Vesa},         {"trident", platform::CardProfile::Trident},
      {"paradise", platform::CardProfile::Paradise}, {"ahead", platform::CardProfile::Ahead},
      {"et4000", platform::CardProfile::TsengEt4000}, {"et3000", platform::CardProfile::TsengEt3000},
      {"realtek", platform::CardProfile::Realtek},
  };
  app.add_option("--card", options.machine.card, "The SVGA card the probes find (default: vesa)")
      ->transform(CLI::CheckedTransformer(cards, CLI::ignore_case));
  app.add_option("--xms-kb", options.machine.xmsFreeKb, "Free extended memory in KB (default: 16384)")
      ->check(CLI::Range(uint32_t{0}, kMaxXmsKb));
  app.add_flag_callback("--no-mouse", [&options] { options.machine.mousePresent = false; }, "No mouse driver");
  app.add_flag_callback("--no-vga", [&options] { options.machine.vgaPresent = false; }, "No VGA card");
  app.add_flag_callback("--no-xms", [&options] { options.machine.xmsPresent = false; }, "No XMS driver");
}

std::optional<int> ParseCommandLine(CLI::App& app, int argc, const char* const* argv, std::ostream& out,
                                    std::ostream& err) {
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int code = app.exit(e, out, err);
    return code == 0 ? 0 : kHostFailureExitCode;
  }
  return std::nullopt;
}

}  // namespace vk::host
