/*
 * Parses command lines and checks the resulting options, exit code and printed text. Parse builds
 * a new CLI app for each call, binds it to a HostOptions and returns everything in one Parsed. An
 * empty code means that the run goes on; a value ends it, 0 for help, version and a passed option
 * check, and the failure code for bad input. The run folder test changes the working folder of the
 * whole process and puts it back.
 */
#include "host/common/host_options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "host/common/host_error.h"

namespace vk::host {
namespace {

struct Parsed {
  std::optional<int> code;
  HostOptions options;
  std::string out;
  std::string err;
};

Parsed Parse(std::vector<const char*> args) {
  // The parser expects the program name at index 0. args is this function's own copy, so the
  // caller's list keeps its contents.
  args.insert(args.begin(), "vktest");
  CLI::App app{"test", "vktest"};
  Parsed parsed;
  // The app stores values into parsed.options while ParseCommandLine runs, so parsed must stay in
  // place until that has returned.
  AddHostOptions(app, parsed.options);
  std::ostringstream out;
  std::ostringstream err;
  parsed.code = ParseCommandLine(app, static_cast<int>(args.size()), args.data(), out, err);
  parsed.out = out.str();
  parsed.err = err.str();
  return parsed;
}

TEST(HostOptions, DefaultsAreAWindowOnAPlainVesaMachine) {
  const Parsed parsed = Parse({});
  ASSERT_FALSE(parsed.code.has_value());
  EXPECT_FALSE(parsed.options.headless);
  EXPECT_FALSE(parsed.options.fullscreen);
  // 0 stands for no scale given; --scale 0 itself is refused below.
  EXPECT_EQ(parsed.options.scale, 0);
  EXPECT_EQ(parsed.options.machine.card, platform::CardProfile::Vesa);
  EXPECT_TRUE(parsed.options.machine.mousePresent);
  EXPECT_TRUE(parsed.options.machine.vgaPresent);
  EXPECT_TRUE(parsed.options.machine.xmsPresent);
  EXPECT_TRUE(parsed.options.machine.vesaBios);
  EXPECT_EQ(parsed.options.machine.xmsFreeKb, 16u * 1024);
}

TEST(HostOptions, TakesEveryOption) {
  // Card names are taken in either case: et4000 passes further down.
  const Parsed window = Parse({"--fullscreen", "--scale", "2", "--card", "ET4000", "--xms-kb", "300"});
  ASSERT_FALSE(window.code.has_value()) << window.err;
  EXPECT_TRUE(window.options.fullscreen);
  EXPECT_EQ(window.options.scale, 2);
  EXPECT_EQ(window.options.machine.card, platform::CardProfile::TsengEt4000);
  EXPECT_EQ(window.options.machine.xmsFreeKb, 300u);

  const char* script = __FILE__;  // any file that exists
  const Parsed headless =
      Parse({"--headless", "--script", script, "--snapshots", "shots", "--wav", "a.wav", "--no-mouse",
             "--no-vga", "--no-xms", "--no-vesa-bios", "--card", "realtek"});
  ASSERT_FALSE(headless.code.has_value()) << headless.err;
  EXPECT_TRUE(headless.options.headless);
  EXPECT_EQ(headless.options.script, script);
  EXPECT_EQ(headless.options.snapshotDirectory, "shots");
  EXPECT_EQ(headless.options.wavFile, "a.wav");
  EXPECT_FALSE(headless.options.machine.mousePresent);
  EXPECT_FALSE(headless.options.machine.vgaPresent);
  EXPECT_FALSE(headless.options.machine.xmsPresent);
  EXPECT_FALSE(headless.options.machine.vesaBios);
  EXPECT_EQ(headless.options.machine.card, platform::CardProfile::Realtek);

  const struct {
    const char* name;
    platform::CardProfile card;
  } cards[] = {{"vesa", platform::CardProfile::Vesa},
               {"trident", platform::CardProfile::Trident},
               {"paradise", platform::CardProfile::Paradise},
               {"ahead", platform::CardProfile::Ahead},
               {"et3000", platform::CardProfile::TsengEt3000}};
  for (const auto& c : cards) EXPECT_EQ(Parse({"--card", c.name}).options.machine.card, c.card) << c.name;
}

TEST(HostOptions, BadOptionsEndTheRunWithAMessage) {
  // Some values are bad in themselves, such as the scales 0 and 9; other options are bad only in
  // company: --scale, --fullscreen and --trace-frames clash with --headless, while --script,
  // --snapshots and --wav need it.
  const std::vector<std::vector<const char*>> cases{
      {"--card", "cga"},
      {"--scale", "0"},
      {"--scale", "9"},
      {"--scale", "two"},
      {"--headless", "--scale", "2"},
      {"--headless", "--fullscreen"},
      {"--headless", "--trace-frames", "trace.txt"},
      {"--script", __FILE__},
      {"--snapshots", "x"},
      {"--wav", "x.wav"},
      {"--headless", "--script", "no-such-script.vks"},
      {"--folder", "no-such-folder"},
      {"--xms-kb", "-1"},
      {"--xms-kb", "70000"},
      {"--frobnicate"},
      {"VK#04.EXE"},
  };
  for (auto args : cases) {
    for (const bool checkOnly : {false, true}) {
      // The plain pass comes first, since the flag stays in args once added. Checking must refuse
      // the same options with the same code and not end early with 0.
      if (checkOnly) args.push_back("--check-options");
      const Parsed parsed = Parse(args);
      std::string line;
      for (const char* arg : args) line += std::string(arg) + " ";
      EXPECT_EQ(parsed.code, kHostFailureExitCode) << line;
      // One line that names the program.
      EXPECT_TRUE(parsed.err.starts_with("vktest: ")) << line << parsed.err;
      // Exactly one line break, so no usage text may follow the message.
      EXPECT_EQ(std::count(parsed.err.begin(), parsed.err.end(), '\n'), 1) << line << parsed.err;
    }
  }
}

TEST(HostOptions, TheRunFolderKeepsThePathsGivenWhereTheyWereTyped) {
  const std::filesystem::path typedIn = std::filesystem::current_path();
  const std::filesystem::path runIn = std::filesystem::temp_directory_path();
  const Parsed parsed =
      Parse({"--headless", "--folder", runIn.c_str(), "--snapshots", "shots", "--wav", "/tmp/a.wav"});
  ASSERT_FALSE(parsed.code.has_value()) << parsed.err;
  HostOptions options = parsed.options;
  // Relative paths come back absolute, tied to the folder that was current before: otherwise shots
  // would mean a folder inside runIn after the change. An absolute path stays as it is, and an
  // empty script stays empty instead of turning into a folder.
  EnterRunFolder(options);
  const std::filesystem::path nowIn = std::filesystem::current_path();
  // Restored before the checks, so that a failed one cannot leave later tests in another folder.
  std::filesystem::current_path(typedIn);
  // The temporary folder may be reached through a symbolic link, while the current path comes back
  // resolved.
  EXPECT_EQ(nowIn, std::filesystem::canonical(runIn));
  EXPECT_EQ(options.snapshotDirectory, typedIn / "shots");
  EXPECT_EQ(options.wavFile, "/tmp/a.wav");
  EXPECT_TRUE(options.script.empty());

  options.folder = runIn / "no-such-folder";
  EXPECT_THROW(EnterRunFolder(options), HostError);
  EXPECT_EQ(std::filesystem::current_path(), typedIn);
}

TEST(HostOptions, CheckOptionsEndsGoodOnesWithZeroAndSaysNothing) {
  for (const std::vector<const char*>& args : {std::vector<const char*>{"--check-options"},
                                               {"--scale", "2", "--check-options", "--card", "et4000"}}) {
    const Parsed parsed = Parse(args);
    // 0 is a code and differs from none: the run ends here instead of starting.
    EXPECT_EQ(parsed.code, 0);
    EXPECT_EQ(parsed.out + parsed.err, "");
  }
}

TEST(HostOptions, HelpAndVersionEndTheRunWithZero) {
  const Parsed help = Parse({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("--card"), std::string::npos);
  EXPECT_NE(help.out.find("--headless"), std::string::npos);
  const Parsed version = Parse({"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, std::string("vktest ") + VK_PROJECT_VERSION + "\n");
}

}  // namespace
}  // namespace vk::host
