#pragma once
// The files of the DOS current directory, by handle. A created file is
// written under a temporary name beside its target and takes the target's
// place only when closed after good writes, so a failed or interrupted write
// never destroys the file it replaces. While what is written equals the
// target's bytes nothing is written at all: a file created again with the
// same contents is left as it is, and needs no room. The FileStore puts a
// closed file in its target's place. Temporaries that a process of ours
// left behind when it was killed are removed at the start.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/file_store.h"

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
inline constexpr uint16_t kDosDiskFull = 0x27;  // "insufficient disk space", DOS 4 and later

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
  DosFiles(std::filesystem::path directory, FileStore& store);
  ~DosFiles();
  DosFiles(const DosFiles&) = delete;
  DosFiles& operator=(const DosFiles&) = delete;

  // `name` is the program's zero-terminated name (code page 437). Create
  // refuses, as DOS does, a file that is read-only; Open refuses anything
  // but a regular file.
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
    int descriptor = -1;  // the file read, or the temporary written
    std::filesystem::path target;
    bool created = false;
    std::filesystem::path temporary;  // empty while nothing differs from the target
    int original = -1;                // the target, read to compare, until something differs
    uint64_t matchedBytes = 0;        // written so far, all equal to the target's
    bool writeFailed = false;
  };

  DosResult Adopt(OpenFile file);
  OpenFile* Find(uint16_t handle);
  // Makes the temporary of a created file, locked while it lives so that no
  // other process takes it for a leftover; false with errno.
  bool MakeTemporary(OpenFile& file);
  // A created file that matched its target so far gets its temporary, which
  // then holds the matched bytes; false with errno.
  bool Diverge(OpenFile& file);
  // True when `in` is what the target holds next; the bytes count as written.
  bool MatchesOriginal(OpenFile& file, std::span<const uint8_t> in);
  void RemoveLeftovers() const;
  static void Discard(const OpenFile& file);

  std::filesystem::path directory_;
  FileStore& store_;
  std::map<uint16_t, OpenFile> files_;
  unsigned temporaries_ = 0;
  std::vector<uint8_t> compared_;
};

// The host file name for a DOS name, or false when the name could leave the
// directory or is no file name at all (empty, a path, a drive, "." or "..").
std::optional<std::string> HostFileName(const uint8_t* dosName);

}  // namespace vk::platform
