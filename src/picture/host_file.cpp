// SPDX-License-Identifier: GPL-2.0-or-later
#include "picture/host_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "picture/host_errors.h"

namespace vurnu::picture {
namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// Single-threaded, nothing can ask for the end while a read waits, so reads simply block; and
// emscripten's poll() cannot look at the host's files that Node lends (NODERAWFS).
constexpr int kOpenFlags = O_RDONLY | O_CLOEXEC;
constexpr bool kPollTheFile = false;
#else
// Non-blocking, so that neither the open of a FIFO nor a read waits where no end request
// can reach it; Read() waits in poll() instead.
constexpr int kOpenFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
constexpr bool kPollTheFile = true;
#endif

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
  int descriptor = -1;
  do {
    descriptor = ::open(path.c_str(), kOpenFlags);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) StopForOpenFailure(path, errno, site);
  // POSIX opens a directory for reading; DOS refused it.
  struct stat status {};
  if (::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
    ::close(descriptor);
    StopForOpenFailure(path, EISDIR, site);
  }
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
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
}

void HostFile::WaitUntilReadable() {
  // A descriptor of -1 is left out by poll(). A regular file is always readable, so every read
  // of a file without end still looks at the end request first.
  pollfd fds[2] = {{kPollTheFile ? descriptor_ : -1, POLLIN, 0},
                   {waits_.end_request_fd, POLLIN, 0}};
  while (::poll(fds, 2, -1) < 0 && errno == EINTR) {
  }
  if (fds[1].revents != 0) console::EndProgram();
}

ReadOutcome HostFile::Read(std::span<std::uint8_t> destination) {
  if (descriptor_ < 0) return {0, EBADF};
  for (;;) {
    WaitUntilReadable();
    const ssize_t count = ::read(descriptor_, destination.data(), destination.size());
    if (count >= 0) return {static_cast<std::size_t>(count), 0};
    // Another reader of the same FIFO may have taken the bytes poll() saw.
    if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) return {0, errno};
  }
}

}  // namespace vurnu::picture
