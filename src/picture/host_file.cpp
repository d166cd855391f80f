// SPDX-License-Identifier: GPL-2.0-or-later
#include "picture/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "picture/host_errors.h"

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

HostFile HostFile::OpenForReading(const std::filesystem::path& path, console::CallSite site) {
  int descriptor = -1;
  do {
    descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) StopForOpenFailure(path, errno, site);
  // POSIX opens a directory for reading; DOS refused it.
  struct stat status {};
  if (::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
    ::close(descriptor);
    StopForOpenFailure(path, EISDIR, site);
  }
  return HostFile(descriptor);
}

HostFile::HostFile(HostFile&& other) noexcept : descriptor_(other.descriptor_) {
  other.descriptor_ = -1;
}

HostFile::~HostFile() {
  Close();
}

void HostFile::Close() {
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
}

ReadOutcome HostFile::Read(std::span<std::uint8_t> destination) {
  if (descriptor_ < 0) return {0, EBADF};
  ssize_t count = 0;
  do {
    count = ::read(descriptor_, destination.data(), destination.size());
  } while (count < 0 && errno == EINTR);
  if (count < 0) return {0, errno};
  return {static_cast<std::size_t>(count), 0};
}

}  // namespace vurnu::picture
