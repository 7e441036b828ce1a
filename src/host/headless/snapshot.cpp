#include "host/headless/snapshot.h"

#include <fstream>
#include <system_error>

#include "host/common/host_error.h"

namespace vk::host {

void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) throw HostError("cannot write the snapshot " + file.string());
}

void PrepareSnapshotDirectory(const std::filesystem::path& directory) {
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (!std::filesystem::is_directory(directory, error)) {
    throw HostError("the snapshot folder " + directory.string() + " is not a folder that can be made");
  }
  // Only a real write tells whether the folder takes files.
  const auto probe = directory / ".vk-snapshot-probe";
  std::ofstream out(probe, std::ios::binary | std::ios::trunc);
  out << 'x';
  out.close();
  // Made even where the write then fails, on a full disk.
  std::filesystem::remove(probe, error);
  if (!out) throw HostError("cannot write in the snapshot folder " + directory.string());
}

}  // namespace vk::host
