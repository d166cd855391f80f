// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/posix_streams.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vurnu::app {

// Gives the run its standard input and output through bare descriptor calls, with a pipe that lets
// another thread cut short a blocked read. ReadInputByte() polls standard input and the pipe
// together, and a byte from WakeReader() ends its wait. OpenClosedStandardDescriptors() has to run
// before the pipe is made, or the pipe could take number 0, 1 or 2.
bool IsRedirected(int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return false;
  return S_ISREG(info.st_mode) || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode);
}

void OpenClosedStandardDescriptors() {
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number: this one, as those below it are open by now.
    const int null_fd = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (null_fd >= 0 && null_fd != fd) {
      dup2(null_fd, fd);
      close(null_fd);
    }
  }
}

PosixStreams::PosixStreams(StandardInputUse input_use)
    : input_redirected_(input_use == StandardInputUse::kKeyboard && IsRedirected(STDIN_FILENO)),
      output_redirected_(IsRedirected(STDOUT_FILENO)) {
  if (pipe(wake_pipe_) == 0) {
    fcntl(wake_pipe_[0], F_SETFD, FD_CLOEXEC);
    fcntl(wake_pipe_[1], F_SETFD, FD_CLOEXEC);
    // A full pipe then fails the write instead of blocking WakeReader(); the bytes already in it
    // wake the reader.
    fcntl(wake_pipe_[1], F_SETFL, O_NONBLOCK);
  }
}

PosixStreams::~PosixStreams() {
  for (int fd : wake_pipe_) {
    if (fd >= 0) close(fd);
  }
}

std::optional<std::uint8_t> PosixStreams::ReadInputByte() {
  for (;;) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wake_pipe_[0], POLLIN, 0}};
    // Without a wake pipe only standard input is polled, and the second entry's revents stays 0.
    const int ready = poll(fds, wake_pipe_[0] >= 0 ? 2 : 1, -1);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    // Checked before the read, so the end of the run wins over input that is ready too. The wake
    // byte stays in the pipe, so later calls also return at once.
    if (fds[1].revents != 0) return std::nullopt;  // the run is ending
    std::uint8_t byte = 0;
    const ssize_t got = read(STDIN_FILENO, &byte, 1);
    if (got == 1) return byte;
    if (got < 0 && errno == EINTR) continue;
    return std::nullopt;
  }
}

void PosixStreams::WriteOutput(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // write() may take only a part: 4 of 10 bytes written leaves 6 for the next round.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void PosixStreams::WakeReader() {
  if (wake_pipe_[1] < 0) return;
  const char wake = 1;
  [[maybe_unused]] const ssize_t ignored = write(wake_pipe_[1], &wake, 1);
}

}  // namespace vurnu::app
