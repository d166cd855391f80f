// SPDX-License-Identifier: GPL-2.0-or-later
// The data files on Windows, through the C runtime's UTF-16 calls. Windows has no FIFOs and its
// files do not block: a read never waits for a writer, so only the end request is looked at.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "picture/host_errors.h"
#include "picture/host_file.h"

namespace vurnu::picture {
namespace {

bool DirectoryPartExists(const std::filesystem::path& path) {
  const std::filesystem::path directory =
      path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  std::error_code error;
  return std::filesystem::is_directory(directory, error);
}

[[noreturn]] void StopForOpenFailure(const std::filesystem::path& path, int host_errno,
                                     console::CallSite site) {
  console::FatalError(OpenFailureErrorNumber(host_errno, DirectoryPartExists(path)), site);
}

}  // namespace

HostFile HostFile::OpenForReading(const std::filesystem::path& path, console::CallSite site,
                                  FileWaits waits) {
  // Windows refuses to open a directory, with EACCES; DOS said the path was not found there.
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) StopForOpenFailure(path, EISDIR, site);
  const int descriptor = ::_wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (descriptor < 0) StopForOpenFailure(path, errno, site);
  return HostFile(descriptor, waits);
}

HostFile::HostFile(HostFile&& other) noexcept
    : descriptor_(other.descriptor_), waits_(other.waits_) {
  other.descriptor_ = -1;
}

HostFile::~HostFile() {
  Close();
}

void HostFile::Close() {
  if (descriptor_ >= 0) ::_close(descriptor_);
  descriptor_ = -1;
}

void HostFile::WaitUntilReadable() {}

ReadOutcome HostFile::Read(std::span<std::uint8_t> destination) {
  if (descriptor_ < 0) return {0, EBADF};
  const int count =
      ::_read(descriptor_, destination.data(),
              static_cast<unsigned>(std::min<std::size_t>(destination.size(), 1 << 20)));
  if (count >= 0) return {static_cast<std::size_t>(count), 0};
  return {0, errno};
}

}  // namespace vurnu::picture
