#include "display/video_mode.h"
#include "main/program.h"
#include "main/settings.h"
#include "services/dos_calls.h"

namespace vk {

namespace {

// What the original kept of conventional memory for itself; the rest was
// for the sound player's modules. Nothing here depends on it.
constexpr uint16_t kProgramParagraphs = 0x6DA4;

}  // namespace

void Program::Run() {
  try {
    services::ResizeProgramBlock(pc, kProgramParagraphs);
    LoadSettings(*this);
    backgroundStore.LoadBackground();
    videoMode.SetVideoMode(display::kResolution640x480);
    input.InitMouse();
    pictureViews.ShowPictureTimed(issue.resources.splashPicture);
    input.InitMouse();
    pictureViews.ShowPictureWaiting(issue.resources.titlePicture);
    music.StartModule(music::kModule1File);
    menuLoop.Run();
  } catch (const platform::HostQuit&) {
    Shutdown();
  }
}

}  // namespace vk
