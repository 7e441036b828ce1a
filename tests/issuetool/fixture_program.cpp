// Stands in for the magazine program in the fixture folder: it links the
// generated issue source and shows what it was built with.
#include <cstdio>

#include "data/built_in_issue.h"

int main() {
  const vk::data::IssueData& issue = vk::data::BuiltInIssue();
  std::printf("kinds ");
  for (size_t i = 0; i < vk::data::kMenuPages * vk::data::kMenuEntriesPerPage; ++i) {
    std::printf("%u", static_cast<unsigned>(issue.menuTable[i * vk::data::kMenuItemBytes + 33]));
  }
  std::printf("\narchiveStartFromEnd %d\ninlinePictures %zu\n",
              static_cast<int>(issue.resources.archiveStartFromEnd),
              issue.inlinePictureTable.size() / vk::data::kInlinePictureRecordBytes);
  return 0;
}
