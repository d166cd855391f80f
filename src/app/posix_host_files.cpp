// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/posix_host_files.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vurnu::app {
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

class PosixFileReader final : public machine::HostFileReader {
 public:
  PosixFileReader(int descriptor, int end_request_fd)
      : descriptor_(descriptor), end_request_fd_(end_request_fd) {}
  ~PosixFileReader() override { ::close(descriptor_); }
  PosixFileReader(const PosixFileReader&) = delete;
  PosixFileReader& operator=(const PosixFileReader&) = delete;

  machine::HostReadOutcome Read(std::span<std::uint8_t> destination) override {
    for (;;) {
      if (!WaitUntilReadable()) return {0, 0, true};
      const ssize_t count = ::read(descriptor_, destination.data(), destination.size());
      if (count >= 0) return {static_cast<std::size_t>(count), 0, false};
      // Another reader of the same FIFO may have taken the bytes poll() saw.
      if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) return {0, errno, false};
    }
  }

 private:
  // False once the end is asked for. A descriptor of -1 is left out by poll(). A regular file
  // is always readable, so every read of a file without end still looks at the end request
  // first.
  bool WaitUntilReadable() const {
    if (!kPollTheFile && end_request_fd_ < 0) return true;
    pollfd fds[2] = {{kPollTheFile ? descriptor_ : -1, POLLIN, 0}, {end_request_fd_, POLLIN, 0}};
    while (::poll(fds, 2, -1) < 0 && errno == EINTR) {
    }
    return fds[1].revents == 0;
  }

  int descriptor_;
  int end_request_fd_;
};

}  // namespace

machine::HostFileOpening PosixHostFiles::OpenForReading(const std::filesystem::path& path) {
  int descriptor = -1;
  do {
    descriptor = ::open(path.c_str(), kOpenFlags);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) return {nullptr, errno};
  // POSIX opens a directory for reading; DOS refused it.
  struct stat status {};
  if (::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
    ::close(descriptor);
    return {nullptr, EISDIR};
  }
  return {std::make_unique<PosixFileReader>(descriptor, end_request_fd_), 0};
}

}  // namespace vurnu::app
