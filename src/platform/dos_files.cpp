/*
 * Keeps the program's open files in a table of handles and maps DOS calls onto POSIX descriptors.
 * Create on an existing regular file opens it only for comparison, and Write counts matching bytes
 * without storing them. The first difference, or a read, a seek or a zero-byte write, sends the
 * file through Diverge, which makes the temporary and copies the matched bytes into it. Close then
 * either leaves the target alone or hands the temporary to the FileStore. Calls that fail report
 * through errno, which must be read before another system call can change it.
 */
#include "platform/dos_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/cp437.h"

namespace vk::platform {

namespace {

constexpr size_t kMaxNameBytes = 128;  // DOS's limit for an ASCIIZ path
constexpr uint16_t kMaxOpenFiles = 20;
constexpr uint8_t kAccessMask = 0x07;
constexpr uint8_t kReadOnly = 0x00;
constexpr mode_t kNewFileMode = 0644;
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr size_t kCopyChunkBytes = 0x10000;

// Only ASCII letters fold; an accented letter, several bytes in UTF-8, must match exactly.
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
  // The exact spelling wins over another case. When neither exists the exact path comes back as
  // well, so Create has a name for the new file.
  if (std::filesystem::exists(exact, error)) return exact;
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    if (SameNameIgnoringCase(entry.path().filename().string(), name)) return entry.path();
  }
  return exact;
}

bool DiskFull(int error) {
  return error == ENOSPC || error == EDQUOT || error == EFBIG;
}

// Up to `count` bytes from `at`; fewer only at the end or on an error.
size_t ReadAll(int descriptor, uint8_t* out, size_t count, off_t at) {
  size_t done = 0;
  while (done < count) {
    // pread takes its own offset and leaves the descriptor's position alone, so callers say where
    // they are.
    const ssize_t n = ::pread(descriptor, out + done, count - done, at + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

// Fewer than `count` bytes only on an error, left in errno.
size_t WriteAll(int descriptor, const uint8_t* in, size_t count) {
  size_t done = 0;
  while (done < count) {
    const ssize_t n = ::write(descriptor, in + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

// DOS's read-only attribute: no write permission for anyone, or none for us.
bool ReadOnly(const std::filesystem::path& file, const struct stat& info) {
  return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(file.c_str(), W_OK) != 0;
}

// True while `path` is the file open as `descriptor`.
bool NamesFile(const std::filesystem::path& path, int descriptor) {
  struct stat named {};
  struct stat open {};
  // lstat does not follow a symbolic link, so a link put under this name does not count as the
  // file. Device and inode together identify it.
  return ::lstat(path.c_str(), &named) == 0 && ::fstat(descriptor, &open) == 0 &&
         named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// ".NAME.PID-N.tmp", as MakeTemporary names them.
bool IsTemporaryName(std::string_view name) {
  if (name.size() <= 1 + kTemporarySuffix.size() || name.front() != '.' ||
      !name.ends_with(kTemporarySuffix)) {
    return false;
  }
  name.remove_suffix(kTemporarySuffix.size());
  // For ".A.TXT.41-0.tmp" the last dot left is at 6, the number part is "41-0", and both sides of
  // the dash are digits. A dot before position 2 would leave no NAME.
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot < 2) return false;
  const std::string_view number = name.substr(dot + 1);
  const size_t dash = number.find('-');
  return dash != std::string_view::npos && AllDigits(number.substr(0, dash)) &&
         AllDigits(number.substr(dash + 1));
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
  // Reaching the limit means no zero was found within 128 bytes, so the longest accepted name has
  // 127.
  if (length == 0 || length == kMaxNameBytes) return std::nullopt;
  const std::span<const uint8_t> name(dosName, length);
  for (const uint8_t c : name) {
    // Separators and colons are refused so that the name stays one entry of the directory.
    if (c < 0x20 || c == '/' || c == '\\' || c == ':') return std::nullopt;
  }
  if (length <= 2 && name[0] == '.' && name[length - 1] == '.') return std::nullopt;  // "." and ".."
  std::string hostName;
  for (const uint8_t c : name) AppendUtf8(hostName, Cp437ToUnicode(c));
  return hostName;
}

DosFiles::DosFiles(std::filesystem::path directory, FileStore& store)
    : directory_(std::move(directory)), store_(store) {
  // Runs before this object makes any temporary of its own.
  RemoveLeftovers();
}

DosFiles::~DosFiles() {
  // A created file that was never closed is dropped: its temporary goes and the target stays as it
  // was.
  for (auto& [handle, file] : files_) Discard(file);
}

void DosFiles::Discard(const OpenFile& file) {
  if (file.descriptor >= 0) ::close(file.descriptor);
  if (file.original >= 0) ::close(file.original);
  if (!file.temporary.empty()) ::unlink(file.temporary.c_str());
}

DosFiles::OpenFile* DosFiles::Find(uint16_t handle) {
  const auto it = files_.find(handle);
  return it == files_.end() ? nullptr : &it->second;
}

// Gives the file the lowest free handle, 5 to 19, so at most 15 are open at once. It owns the
// descriptors from here on: with no handle free they are closed and the temporary is deleted.
DosResult DosFiles::Adopt(OpenFile file) {
  for (uint16_t handle = kFirstFileHandle; handle < kMaxOpenFiles; ++handle) {
    if (files_.contains(handle)) continue;
    files_.emplace(handle, std::move(file));
    return DosResult::Ok(handle);
  }
  Discard(file);
  return DosResult::Error(kDosTooManyOpenFiles);
}

bool DosFiles::MakeTemporary(OpenFile& file) {
  const std::string targetName = file.target.filename().string();
  for (;;) {
    // Hidden and unique beside the target, so the rename stays in one directory.
    const std::filesystem::path temporary =
        directory_ / ("." + targetName + "." + std::to_string(::getpid()) + "-" +
                      std::to_string(temporaries_++) + std::string(kTemporarySuffix));
    // O_EXCL makes an existing name fail with EEXIST; the counter has moved on by then, so the
    // next round tries another name.
    const int descriptor = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    if (descriptor < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    // Another start may be looking for leftovers just now: the name is ours
    // once it is locked and still names this file. Where files take no
    // locks at all, leftovers are never removed, so it goes without one.
    const bool taken = ::flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    // The name is checked after locking because RemoveLeftovers locks before it deletes. It may
    // have removed the name between our open and our lock, and then a new one is needed.
    if (!taken && NamesFile(temporary, descriptor)) {
      file.temporary = temporary;
      file.descriptor = descriptor;
      return true;
    }
    ::close(descriptor);  // the other start removes it
  }
}

DosResult DosFiles::Create(const uint8_t* name) {
  const auto hostName = HostFileName(name);
  if (!hostName) return DosResult::Error(kDosPathNotFound);
  OpenFile file;
  file.target = Resolve(directory_, *hostName);
  file.created = true;
  struct stat info {};
  // A target that is missing or no regular file has nothing to compare with, so it gets its
  // temporary at once.
  if (::stat(file.target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
    if (ReadOnly(file.target, info)) return DosResult::Error(kDosAccessDenied);
    // The target is compared with what comes; a folder that takes no files
    // refuses the create all the same.
    if (::access(directory_.c_str(), W_OK) != 0) return DosResult::Error(ErrorOfOpen(errno));
    // If this fails, for instance on a file we may write but not read, `original` stays -1 and the
    // create goes on with a temporary.
    file.original = ::open(file.target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  }
  // With an original open, the temporary waits until Diverge, so creating the same file again
  // needs no room.
  if (file.original < 0 && !MakeTemporary(file)) return DosResult::Error(ErrorOfOpen(errno));
  return Adopt(std::move(file));
}

DosResult DosFiles::Open(const uint8_t* name, uint8_t accessMode) {
  const auto hostName = HostFileName(name);
  if (!hostName) return DosResult::Error(kDosPathNotFound);
  // Files are replaced whole through Create, never written in place.
  if ((accessMode & kAccessMask) != kReadOnly) return DosResult::Error(kDosInvalidAccessCode);
  OpenFile file;
  file.target = Resolve(directory_, *hostName);
  // Without blocking: a named pipe would wait for a writer for good.
  file.descriptor = ::open(file.target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (file.descriptor < 0) return DosResult::Error(ErrorOfOpen(errno));
  struct stat info {};
  // The check is made on the open descriptor, so it judges the very file that will be read.
  if (::fstat(file.descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(file.descriptor);
    return DosResult::Error(kDosAccessDenied);
  }
  return Adopt(std::move(file));
}

bool DosFiles::Diverge(OpenFile& file) {
  // Files opened for reading and files that already have a temporary pass straight through.
  if (file.original < 0) return true;
  if (!MakeTemporary(file)) return false;
  bool copied = true;
  uint64_t done = 0;
  std::vector<uint8_t>& buffer = compared_;
  buffer.resize(kCopyChunkBytes);
  while (copied && done < file.matchedBytes) {
    // 150000 matched bytes go over in chunks of 65536, 65536 and 18928. The copy leaves the
    // temporary's position at matchedBytes, where the program believes it is.
    const size_t chunk = static_cast<size_t>(std::min<uint64_t>(buffer.size(), file.matchedBytes - done));
    copied = ReadAll(file.original, buffer.data(), chunk, static_cast<off_t>(done)) == chunk &&
             WriteAll(file.descriptor, buffer.data(), chunk) == chunk;
    done += chunk;
  }
  // close may change errno, and callers tell a full disk from other faults by it.
  const int copyError = errno;
  ::close(file.original);
  file.original = -1;
  if (!copied) {
    // The original is gone now, so later Diverge calls return true at once. This flag is what
    // keeps Close from installing the incomplete copy.
    file.writeFailed = true;
    errno = copyError;
  }
  return copied;
}

bool DosFiles::MatchesOriginal(OpenFile& file, std::span<const uint8_t> in) {
  std::vector<uint8_t>& held = compared_;
  held.resize(in.size());
  // With a target of "ABCD" and 2 bytes matched, writing "CD" matches and raises the count to 4. A
  // further "E" finds nothing to read, so the read comes up short and the file diverges.
  if (ReadAll(file.original, held.data(), in.size(), static_cast<off_t>(file.matchedBytes)) != in.size() ||
      !std::equal(in.begin(), in.end(), held.begin())) {
    return false;
  }
  // The count moves only when the whole block matches. A block that differs anywhere is written
  // entirely by Write after Diverge.
  file.matchedBytes += in.size();
  return true;
}

DosResult DosFiles::Close(uint16_t handle) {
  // Closing a standard device succeeds and changes nothing.
  if (handle < kFirstFileHandle) return DosResult::Ok(0);
  OpenFile* file = Find(handle);
  if (file == nullptr) return DosResult::Error(kDosInvalidHandle);
  // The entry leaves the table first, so the handle is free again whether the close succeeds or
  // not. From here each path must close the descriptors and deal with the temporary itself.
  OpenFile closing = *file;
  files_.erase(handle);
  if (!closing.created) {
    ::close(closing.descriptor);
    return DosResult::Ok(0);
  }
  if (closing.original >= 0) {
    struct stat info {};
    // The sizes must agree too: if 60 bytes matched a target of 100, the new file is shorter, so
    // Diverge copies the 60 and they replace the target.
    if (::fstat(closing.original, &info) == 0 &&
        static_cast<uint64_t>(info.st_size) == closing.matchedBytes) {
      ::close(closing.original);
      return DosResult::Ok(0);  // the target holds these bytes already
    }
    if (!Diverge(closing)) {
      Discard(closing);
      return DosResult::Error(kDosWriteFault);
    }
  }
  // The data is forced to disk before the file takes the target's name. Both calls run even if the
  // first fails, so the descriptor is closed either way.
  const bool synced = ::fsync(closing.descriptor) == 0;
  const bool closed = ::close(closing.descriptor) == 0;
  if (closing.writeFailed || !synced || !closed) {
    ::unlink(closing.temporary.c_str());
    return DosResult::Error(kDosWriteFault);
  }
  if (!store_.Replace(closing.temporary, closing.target)) {
    // Read before the unlink, which may set errno itself.
    const bool full = DiskFull(errno);
    ::unlink(closing.temporary.c_str());
    return DosResult::Error(full ? kDosDiskFull : kDosAccessDenied);
  }
  return DosResult::Ok(0);
}

void DosFiles::RemoveLeftovers() const {
  std::error_code error;
  // If the directory can't be read, the error code leaves the loop with no entries instead of
  // throwing.
  for (const auto& entry : std::filesystem::directory_iterator(directory_, error)) {
    if (!IsTemporaryName(entry.path().filename().string())) continue;
    // O_NOFOLLOW makes a symbolic link fail to open, and O_NONBLOCK keeps a named pipe from
    // holding up the start.
    const int descriptor = ::open(entry.path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) continue;
    struct stat info {};
    // A lock that nobody holds: the process that wrote it is gone.
    if (::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) &&
        ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 && NamesFile(entry.path(), descriptor)) {
      ::unlink(entry.path().c_str());
    }
    ::close(descriptor);
  }
}

DosResult DosFiles::Read(uint16_t handle, std::span<uint8_t> out) {
  OpenFile* file = Find(handle);
  if (file == nullptr) return DosResult::Error(kDosInvalidHandle);
  // A created file that has only matched so far has no descriptor to read from until it diverges.
  if (!Diverge(*file)) return DosResult::Error(kDosAccessDenied);
  size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = ::read(file->descriptor, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // Bytes read before the error still count as a success.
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
  if (!file->created) return DosResult::Error(kDosAccessDenied);  // opened for reading
  // An empty block would match trivially, but zero bytes mean a cut, so it must go on to the
  // truncation below.
  if (file->original >= 0 && !in.empty() && MatchesOriginal(*file, in)) {
    return DosResult::Ok(static_cast<uint32_t>(in.size()));
  }
  if (!Diverge(*file)) {
    // A disk too full for the bytes that matched is full for these too.
    return file->writeFailed && DiskFull(errno) ? DosResult::Ok(0) : DosResult::Error(kDosWriteFault);
  }
  if (in.empty()) {
    // After Diverge the position is the end of the matched bytes, so a cut after 60 bytes of a
    // longer target leaves a file of 60.
    const off_t at = ::lseek(file->descriptor, 0, SEEK_CUR);
    if (at < 0 || ::ftruncate(file->descriptor, at) != 0) {
      file->writeFailed = true;
      return DosResult::Error(kDosWriteFault);
    }
    return DosResult::Ok(0);
  }
  const size_t done = WriteAll(file->descriptor, in.data(), in.size());
  if (done < in.size()) {
    // Even a short write reported as success marks the file, so Close deletes the temporary and
    // the target survives.
    file->writeFailed = true;
    if (!DiskFull(errno) && done == 0) return DosResult::Error(kDosWriteFault);  // else a short write
  }
  return DosResult::Ok(static_cast<uint32_t>(done));
}

DosResult DosFiles::Seek(uint16_t handle, uint8_t origin, int32_t distance) {
  OpenFile* file = Find(handle);
  if (file == nullptr) return DosResult::Error(kDosInvalidHandle);
  // Comparison only works in sequence, so the file must leave it before its position can move.
  if (!Diverge(*file)) return DosResult::Error(kDosSeekError);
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
  // lseek fails for a position before the start; one above FFFFFFFFh would not fit DX:AX.
  if (at < 0 || at > 0xFFFFFFFF) return DosResult::Error(kDosSeekError);
  return DosResult::Ok(static_cast<uint32_t>(at));
}

}  // namespace vk::platform
