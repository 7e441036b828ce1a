#include "platform/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "platform/cp437.h"

namespace vk::platform {

namespace {

constexpr size_t kMaxNameBytes = 128;  // DOS's limit for an ASCIIZ path
constexpr uint16_t kMaxOpenFiles = 20;
constexpr uint8_t kAccessMask = 0x07;
constexpr uint8_t kReadOnly = 0x00;
constexpr mode_t kNewFileMode = 0644;

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto fold = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// DOS names are case-blind: an existing file of another case is the same file.
std::filesystem::path Resolve(const std::filesystem::path& directory, const std::string& name) {
  std::error_code error;
  const std::filesystem::path exact = directory / name;
  if (std::filesystem::exists(exact, error)) return exact;
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    if (SameNameIgnoringCase(entry.path().filename().string(), name)) return entry.path();
  }
  return exact;
}

uint16_t ErrorOfOpen(int error) {
  switch (error) {
    case ENOENT:
      return kDosFileNotFound;
    case ENOTDIR:
      return kDosPathNotFound;
    case EMFILE:
    case ENFILE:
      return kDosTooManyOpenFiles;
    default:
      return kDosAccessDenied;
  }
}

}  // namespace

std::optional<std::string> HostFileName(const uint8_t* dosName) {
  if (dosName == nullptr) return std::nullopt;
  size_t length = 0;
  while (length < kMaxNameBytes && dosName[length] != 0) ++length;
  if (length == 0 || length == kMaxNameBytes) return std::nullopt;
  const std::span<const uint8_t> name(dosName, length);
  for (const uint8_t c : name) {
    if (c < 0x20 || c == '/' || c == '\\' || c == ':') return std::nullopt;
  }
  if (length <= 2 && name[0] == '.' && name[length - 1] == '.') return std::nullopt;  // "." and ".."
  std::string hostName;
  for (const uint8_t c : name) AppendUtf8(hostName, Cp437ToUnicode(c));
  return hostName;
}

DosFiles::~DosFiles() {
  for (auto& [handle, file] : files_) {
    ::close(file.descriptor);
    if (!file.temporary.empty()) ::unlink(file.temporary.c_str());
  }
}

DosFiles::OpenFile* DosFiles::Find(uint16_t handle) {
  const auto it = files_.find(handle);
  return it == files_.end() ? nullptr : &it->second;
}

DosResult DosFiles::Adopt(OpenFile file) {
  for (uint16_t handle = kFirstFileHandle; handle < kMaxOpenFiles; ++handle) {
    if (files_.contains(handle)) continue;
    files_.emplace(handle, std::move(file));
    return DosResult::Ok(handle);
  }
  ::close(file.descriptor);
  if (!file.temporary.empty()) ::unlink(file.temporary.c_str());
  return DosResult::Error(kDosTooManyOpenFiles);
}

DosResult DosFiles::Create(const uint8_t* name) {
  const auto hostName = HostFileName(name);
  if (!hostName) return DosResult::Error(kDosPathNotFound);
  OpenFile file{-1, Resolve(directory_, *hostName), {}, false};
  // Hidden and unique beside the target, so the rename stays in one directory.
  for (;;) {
    file.temporary = directory_ / ("." + *hostName + "." + std::to_string(::getpid()) + "-" +
                                   std::to_string(temporaries_++) + ".tmp");
    file.descriptor = ::open(file.temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    if (file.descriptor >= 0) break;
    if (errno != EEXIST) return DosResult::Error(ErrorOfOpen(errno));
  }
  return Adopt(std::move(file));
}

DosResult DosFiles::Open(const uint8_t* name, uint8_t accessMode) {
  const auto hostName = HostFileName(name);
  if (!hostName) return DosResult::Error(kDosPathNotFound);
  // Files are replaced whole through Create, never written in place.
  if ((accessMode & kAccessMask) != kReadOnly) return DosResult::Error(kDosInvalidAccessCode);
  OpenFile file{-1, Resolve(directory_, *hostName), {}, false};
  file.descriptor = ::open(file.target.c_str(), O_RDONLY | O_CLOEXEC);
  if (file.descriptor < 0) return DosResult::Error(ErrorOfOpen(errno));
  struct stat info {};
  if (::fstat(file.descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(file.descriptor);
    return DosResult::Error(kDosAccessDenied);
  }
  return Adopt(std::move(file));
}

DosResult DosFiles::Close(uint16_t handle) {
  if (handle < kFirstFileHandle) return DosResult::Ok(0);
  OpenFile* file = Find(handle);
  if (file == nullptr) return DosResult::Error(kDosInvalidHandle);
  const OpenFile closing = *file;
  files_.erase(handle);
  if (closing.temporary.empty()) {
    ::close(closing.descriptor);
    return DosResult::Ok(0);
  }
  const bool synced = ::fsync(closing.descriptor) == 0;
  const bool closed = ::close(closing.descriptor) == 0;
  if (closing.writeFailed || !synced || !closed) {
    ::unlink(closing.temporary.c_str());
    return DosResult::Error(kDosWriteFault);
  }
  if (::rename(closing.temporary.c_str(), closing.target.c_str()) != 0) {
    ::unlink(closing.temporary.c_str());
    return DosResult::Error(kDosAccessDenied);
  }
  return DosResult::Ok(0);
}

DosResult DosFiles::Read(uint16_t handle, std::span<uint8_t> out) {
  OpenFile* file = Find(handle);
  if (file == nullptr) return DosResult::Error(kDosInvalidHandle);
  size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = ::read(file->descriptor, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0)
      return done > 0 ? DosResult::Ok(static_cast<uint32_t>(done)) : DosResult::Error(kDosAccessDenied);
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return DosResult::Ok(static_cast<uint32_t>(done));
}

DosResult DosFiles::Write(uint16_t handle, std::span<const uint8_t> in) {
  OpenFile* file = Find(handle);
  if (file == nullptr) return DosResult::Error(kDosInvalidHandle);
  if (file->temporary.empty()) return DosResult::Error(kDosAccessDenied);  // opened for reading
  if (in.empty()) {
    const off_t at = ::lseek(file->descriptor, 0, SEEK_CUR);
    if (at < 0 || ::ftruncate(file->descriptor, at) != 0) {
      file->writeFailed = true;
      return DosResult::Error(kDosWriteFault);
    }
    return DosResult::Ok(0);
  }
  size_t done = 0;
  while (done < in.size()) {
    const ssize_t n = ::write(file->descriptor, in.data() + done, in.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      file->writeFailed = true;
      if (errno == ENOSPC || errno == EDQUOT || errno == EFBIG || done > 0) break;  // a short write
      return DosResult::Error(kDosWriteFault);
    }
    done += static_cast<size_t>(n);
  }
  return DosResult::Ok(static_cast<uint32_t>(done));
}

DosResult DosFiles::Seek(uint16_t handle, uint8_t origin, int32_t distance) {
  OpenFile* file = Find(handle);
  if (file == nullptr) return DosResult::Error(kDosInvalidHandle);
  int whence = SEEK_SET;
  switch (origin) {
    case 0:
      whence = SEEK_SET;
      break;
    case 1:
      whence = SEEK_CUR;
      break;
    case 2:
      whence = SEEK_END;
      break;
    default:
      return DosResult::Error(kDosInvalidFunction);
  }
  const off_t at = ::lseek(file->descriptor, distance, whence);
  if (at < 0 || at > 0xFFFFFFFF) return DosResult::Error(kDosSeekError);
  return DosResult::Ok(static_cast<uint32_t>(at));
}

}  // namespace vk::platform
