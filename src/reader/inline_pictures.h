#pragma once
// The small pictures an article places beside its text: an escape E1h and a
// letter name a record of the InlinePictureTable counted from the article's
// PictureBase; the picture is decompressed afresh and drawn over the page
// with colour 0 transparent.

#include <cstdint>

#include "data/issue_data.h"
#include "display/banks.h"
#include "reader/article_loader.h"
#include "reader/text_viewer.h"

namespace vk::reader {

// The picture's left edge is three columns right of its line's end.
inline constexpr int kPictureColumnsBehindLine = 3;

class InlinePictures {
 public:
  // The viewer gives the place of the line it is drawing.
  InlinePictures(const data::IssueData& issue, display::Banks& banks, ArticleLoader& loader,
                 const TextViewer& viewer)
      : issue_(issue), banks_(banks), loader_(loader), viewer_(viewer) {}

  // At the place the line being drawn gives (LineLength, LineRow). A letter
  // beyond the table, or a picture whose w x h the loaded bytes do not hold,
  // draws nothing; what falls past the video memory is dropped.
  void DrawInlinePicture(uint8_t letter, uint16_t pictureBase);

 private:
  const data::IssueData& issue_;
  display::Banks& banks_;
  ArticleLoader& loader_;
  const TextViewer& viewer_;
};

}  // namespace vk::reader
