#pragma once
// The files of the DOS current directory, by handle. A created file is
// written under a temporary name beside its target and takes the target's
// place only when closed after good writes, so a failed or interrupted write
// never destroys the file it replaces.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>

namespace vk::platform {

// DOS error codes.
inline constexpr uint16_t kDosInvalidFunction = 0x01;
inline constexpr uint16_t kDosFileNotFound = 0x02;
inline constexpr uint16_t kDosPathNotFound = 0x03;
inline constexpr uint16_t kDosTooManyOpenFiles = 0x04;
inline constexpr uint16_t kDosAccessDenied = 0x05;
inline constexpr uint16_t kDosInvalidHandle = 0x06;
inline constexpr uint16_t kDosInvalidAccessCode = 0x0C;
inline constexpr uint16_t kDosSeekError = 0x19;
inline constexpr uint16_t kDosWriteFault = 0x1D;

inline constexpr uint16_t kFirstFileHandle = 5;  // 0-4 are the standard devices

// What a call returns: a value (handle, byte count, position) or, when it
// failed, an error code in its place.
struct DosResult {
  bool failed = false;
  uint32_t value = 0;

  static DosResult Ok(uint32_t v) { return {false, v}; }
  static DosResult Error(uint16_t code) { return {true, code}; }
};

class DosFiles {
 public:
  explicit DosFiles(std::filesystem::path directory) : directory_(std::move(directory)) {}
  ~DosFiles();
  DosFiles(const DosFiles&) = delete;
  DosFiles& operator=(const DosFiles&) = delete;

  // `name` is the program's zero-terminated name (code page 437).
  DosResult Create(const uint8_t* name);
  DosResult Open(const uint8_t* name, uint8_t accessMode);
  DosResult Close(uint16_t handle);
  DosResult Read(uint16_t handle, std::span<uint8_t> out);
  // A short count without an error means the disk is full. Zero bytes cut
  // the file at the current position, as DOS does.
  DosResult Write(uint16_t handle, std::span<const uint8_t> in);
  DosResult Seek(uint16_t handle, uint8_t origin, int32_t distance);

 private:
  struct OpenFile {
    int descriptor;
    std::filesystem::path target;
    std::filesystem::path temporary;  // empty unless made by Create
    bool writeFailed = false;
  };

  DosResult Adopt(OpenFile file);
  OpenFile* Find(uint16_t handle);

  std::filesystem::path directory_;
  std::map<uint16_t, OpenFile> files_;
  unsigned temporaries_ = 0;
};

// The host file name for a DOS name, or false when the name could leave the
// directory or is no file name at all (empty, a path, a drive, "." or "..").
std::optional<std::string> HostFileName(const uint8_t* dosName);

}  // namespace vk::platform
