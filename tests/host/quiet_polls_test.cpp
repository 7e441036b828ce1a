#include "host/common/quiet_polls.h"

#include <gtest/gtest.h>

#include <string>

namespace vk::host {
namespace {

// What happens between polls, one letter each: `p` a plain poll, `c` a read
// of the clock, `i` an input, `s` a change on the screen. Gives a letter per
// poll: `w` where the loop waits for input alone, `.` where it does not.
std::string Answers(const std::string& events) {
  QuietPolls quiet;
  uint64_t screenChanges = 0;
  std::string answers;
  for (const char event : events) {
    if (event == 'c') quiet.ClockRead();
    if (event == 'i') quiet.InputGiven();
    if (event == 's') ++screenChanges;
    if (event == 'p') answers += quiet.Poll(screenChanges) ? 'w' : '.';
  }
  return answers;
}

TEST(QuietPolls, OnlyALoopThatNothingChangesWaitsForInput) {
  const struct {
    const char* events;
    const char* answers;
  } cases[] = {
      {"pppppppp", "....wwww"},         // from the start, once the loop has gone round
      {"pcpcpcpcpcpc", "......"},       // a loop that watches the retrace
      {"pppppipppppp", "....w....ww"},  // an input: read, perhaps acted on a poll later
      {"pppppspppppp", "....w....ww"},  // something drawn
      {"pppppcpppppp", "....w....ww"},  // one pause
      {"pppppspspspp", "....w...."},    // drawing between every poll
  };
  for (const auto& c : cases) EXPECT_EQ(Answers(c.events), c.answers) << c.events;
}

}  // namespace
}  // namespace vk::host
