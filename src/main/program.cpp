#include "main/program.h"

namespace vk {

Program::Program(platform::Pc& machine, const data::IssueData& issueData) : pc(machine), issue(issueData) {}

}  // namespace vk
