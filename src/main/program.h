#pragma once
// The program: one object that owns every subsystem's state, as the original
// kept one static instance of each. A test makes a fresh one per case.

#include <string_view>

#include "archive/archive.h"
#include "data/issue_data.h"
#include "music/music.h"
#include "platform/pc.h"
#include "platform/termination.h"

namespace vk {

inline constexpr int kFailureExitCode = 2;

class Program {
 public:
  Program(platform::Pc& pc, const data::IssueData& issue);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // The one orderly way out: exit code 0. Never returns.
  [[noreturn]] void Shutdown();
  // What the original ended silently through Shutdown: the same screen
  // behaviour, then one line naming `what` on standard error and exit code
  // kFailureExitCode.
  [[noreturn]] void Fail(std::string_view what);

  platform::Pc& pc;
  const data::IssueData& issue;

  // Subsystems are members here, each constructed with *this.
  archive::Archive archive{*this};
  music::Music music{*this};
};

}  // namespace vk
