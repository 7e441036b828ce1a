/*
 * Answers the program's port accesses from one set of registers and keeps the banked window in
 * step with them. A write that can move the bank goes through Decode, which settles the family and
 * caches the window's start in windowBase_; the block accesses add their offset to it. The profile
 * shapes only the ROM and what reads return, so writes act alike on every profile. Memory, DAC and
 * text screen count their own changes, while modeChanges_ covers the mode and refresh.
 */
#include "platform/card/video_card.h"

#include <algorithm>

namespace vk::platform {

namespace {

constexpr uint16_t kMiscOutputWrite = 0x3C2;
constexpr uint16_t kMiscOutputRead = 0x3CC;
constexpr uint16_t kSequencerIndex = 0x3C4;
constexpr uint16_t kSequencerData = 0x3C5;
constexpr uint16_t kGraphicsIndex = 0x3CE;
constexpr uint16_t kGraphicsData = 0x3CF;
constexpr uint16_t kCrtcColourIndex = 0x3D4;
constexpr uint16_t kCrtcMonoIndex = 0x3B4;
constexpr uint16_t kInputStatusColour = 0x3DA;
constexpr uint16_t kInputStatusMono = 0x3BA;

constexpr uint16_t kTsengSegment = 0x3CD;
constexpr uint16_t kAtiIndex = 0x1CE;
constexpr uint16_t kAtiData = 0x1CF;
constexpr uint16_t kOakIndex = 0x3DE;
constexpr uint16_t kOakData = 0x3DF;
constexpr uint16_t kPort3D6 = 0x3D6;  // Primus bank; C&T extended index
constexpr uint16_t kPort3D7 = 0x3D7;  // Realtek/Avance bank; C&T extended data
constexpr uint16_t kChipsSetup = 0x46E8;
constexpr uint16_t kChipsGlobalEnable = 0x0103;
constexpr uint8_t kChipsSetupBit = 0x10;
constexpr uint8_t kChipsExtensionsBit = 0x80;

constexpr uint8_t kNoDevice = 0xFF;

}  // namespace

// Less memory than the minimum is raised to 512 KB.
VideoCard::VideoCard(CardProfile profile, uint32_t memoryBytes)
    : profile_(profile),
      memory_(std::max(memoryBytes, kMinimumVideoMemoryBytes)),
      rom_(VideoBiosRom(profile)) {}

uint16_t VideoCard::CrtcIndexPort() const {
  return (registers_.miscOutput & kMiscColourAddressing) ? kCrtcColourIndex : kCrtcMonoIndex;
}

uint16_t VideoCard::InputStatusPort() const {
  return (registers_.miscOutput & kMiscColourAddressing) ? kInputStatusColour : kInputStatusMono;
}

uint8_t VideoCard::In8(uint16_t port) {
  CardRegisters& r = registers_;
  // The CRTC pair moves between 3D4h and 3B4h with Miscellaneous Output, so it cannot be a case
  // label and is compared first. The address not selected falls through to the default.
  if (port == CrtcIndexPort()) return r.crtc.index;
  if (port == CrtcIndexPort() + 1) return CrtcRead(profile_, r.crtc.index, r.crtc[r.crtc.index]);
  switch (port) {
    case kMiscOutputRead:
      return r.miscOutput;
    case kSequencerIndex:
      return r.sequencer.index;
    case kSequencerData:
      return SequencerRead(profile_, r.sequencer.index, r.sequencer[r.sequencer.index]);
    case kGraphicsIndex:
      return r.graphics.index;
    case kGraphicsData:
      return r.graphics[r.graphics.index];
    case kDacPixelMask:
      return dac_.PixelMask();
    case kDacReadIndex:
      return dac_.State();
    case kDacWriteIndex:
      return dac_.WriteIndex();
    case kDacData:
      // Reading has a side effect: it steps the DAC to the next component, so a repeated read
      // gives a different byte.
      return dac_.ReadData();
    case kTsengSegment:
      return TsengSegmentRead(profile_, r.tsengSegment);
    case kAtiIndex:
      return r.atiExtended.index;
    case kAtiData:
      return r.atiExtended[r.atiExtended.index];
    case kOakIndex:
      return r.oakIndex;
    case kOakData:
      return r.oakBank;
    case kPort3D6:
      // Ports 3D6h and 3D7h serve two purposes. The extensions flag picks the same one here as in
      // Out8, so a program reads back what it wrote.
      return r.chipsExtensions ? r.chipsExtended.index : r.primusBank;
    case kPort3D7:
      return r.chipsExtensions ? r.chipsExtended[r.chipsExtended.index] : r.realtekBank;
    default:
      return kNoDevice;
  }
}

void VideoCard::Out8(uint16_t port, uint8_t value) {
  CardRegisters& r = registers_;
  if (port == CrtcIndexPort()) {
    r.crtc.index = value;
    return;
  }
  if (port == CrtcIndexPort() + 1) {
    WriteIndexed(RegisterFile::Crtc, r.crtc, value);
    return;
  }
  switch (port) {
    case kMiscOutputWrite:
      r.miscOutput = value;
      // No family is named, so the current one stays and only its window start is worked out
      // again.
      Decode(std::nullopt);  // Misc bit 5 is a bank bit of several families
      return;
    case kSequencerIndex:
      r.sequencer.index = value;
      return;
    case kSequencerData:
      WriteIndexed(RegisterFile::Sequencer, r.sequencer, value);
      return;
    case kGraphicsIndex:
      r.graphics.index = value;
      return;
    case kGraphicsData:
      WriteIndexed(RegisterFile::Graphics, r.graphics, value);
      return;
    case kDacPixelMask:
      dac_.SetPixelMask(value);
      return;
    case kDacReadIndex:
      dac_.SetReadIndex(value);
      return;
    case kDacWriteIndex:
      dac_.SetWriteIndex(value);
      return;
    case kDacData:
      dac_.WriteData(value);
      return;
    case kTsengSegment:
      r.tsengSegment = value;
      Decode(TsengMethodOf(value));
      return;
    case kAtiIndex:
      r.atiExtended.index = value;
      return;
    case kAtiData:
      WriteIndexed(RegisterFile::AtiExtended, r.atiExtended, value);
      return;
    case kOakIndex:
      r.oakIndex = value;
      return;
    case kOakData:
      r.oakBank = value;
      Decode(BankMethod::Oak);
      return;
    case kPort3D6:
      // With the extensions on, this byte only selects a register, so the bank must not move until
      // data arrives at 3D7h.
      if (r.chipsExtensions) {
        r.chipsExtended.index = value;
      } else {
        r.primusBank = value;
        Decode(BankMethod::Primus);
      }
      return;
    case kPort3D7:
      if (r.chipsExtensions) {
        WriteIndexed(RegisterFile::ChipsExtended, r.chipsExtended, value);
      } else {
        r.realtekBank = value;
        Decode(BankMethod::Realtek);
      }
      return;
    case kChipsSetup:
      r.chipsSetupMode = (value & kChipsSetupBit) != 0;
      return;
    case kChipsGlobalEnable:
      // Outside setup mode the write is ignored. Enabling takes two steps: 10h to 46E8h, then 80h
      // to 0103h. Leaving setup mode keeps the extensions as they are.
      if (r.chipsSetupMode) r.chipsExtensions = (value & kChipsExtensionsBit) != 0;
      return;
    default:
      return;  // the attribute controller, the Tseng key and the like hold nothing we show
  }
}

void VideoCard::WriteIndexed(RegisterFile file, IndexedRegisters& registers, uint8_t value) {
  // Must come before the decode, because BankMethodOf expects the registers to hold the new value
  // already.
  registers.values[registers.index] = value;
  Decode(BankMethodOf(file, registers.index, registers_));
}

// An empty method means the write named no family. The start is still recomputed, since the
// register may feed the family chosen earlier.
void VideoCard::Decode(std::optional<BankMethod> method) {
  if (method) method_ = *method;
  // The qualifier is needed: the member WindowBase hides the free function of that name.
  windowBase_ = platform::WindowBase(method_, registers_);
}

uint32_t VideoCard::WindowBase() const {
  // In this mode the window shows the start of memory whatever the bank registers say. The cached
  // start is kept and applies in the other modes.
  return mode_ == VideoMode::Linear320x200 ? 0 : windowBase_;
}

void VideoCard::ReadWindowBlock(uint16_t offset, std::span<uint8_t> out) const {
  // The sum may lie past the end of memory; ReadBlock then fills with zeros and WriteBlock drops
  // the bytes.
  memory_.ReadBlock(WindowBase() + offset, out);
}

void VideoCard::WriteWindowBlock(uint16_t offset, std::span<const uint8_t> in) {
  memory_.WriteBlock(WindowBase() + offset, in);
}

void VideoCard::SetRefresh(bool on) {
  // Setting the state it already has does not count, so the host need not draw again.
  if (on != refreshOn_) ++modeChanges_;
  refreshOn_ = on;
}

void VideoCard::SetMode(VideoMode mode, bool clearMemory) {
  mode_ = mode;
  ++modeChanges_;
  dac_.Reset();
  // The registers keep their old values. Dropping the family along with the start stops a later
  // Miscellaneous Output write from bringing the old bank back.
  method_ = BankMethod::None;
  windowBase_ = 0;
  if (clearMemory) {
    memory_.Clear();
    if (mode == VideoMode::Text80x25) text_.Clear();
  }
  // Needed apart from Clear, so that the cursor goes home even when the memory is kept.
  if (mode == VideoMode::Text80x25) text_.SetCursor(0, 0);
}

void VideoCard::SetVesaWindow(uint16_t position) {
  // In 4 KB units, position 10h is 64 KB, one whole window further on.
  registers_.vesaWindowA = position;
  Decode(BankMethod::Vesa);
}

}  // namespace vk::platform
