/*
 * Routes the text renderer's inline pictures to inlinePictures; the hook keeps this object's
 * address.
 */
#include "main/program.h"

namespace vk {

Program::Program(platform::Pc& machine, const data::IssueData& issueData) : pc(machine), issue(issueData) {
  text.SetInlinePictureHook([this](uint8_t letter, uint16_t pictureBase) {
    inlinePictures.DrawInlinePicture(letter, pictureBase);
  });
}

}  // namespace vk
