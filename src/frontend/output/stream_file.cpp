// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/output/stream_file.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vurnu::frontend {
namespace {

// How long a reader may still take after the end was asked for: enough for one that reads
// (a `cat` behind the FIFO), short enough that the end still comes at once.
constexpr auto kGraceAfterEnd = std::chrono::milliseconds(25);

}  // namespace

std::unique_ptr<StreamFile> StreamFile::Open(const std::filesystem::path& path, int end_request_fd,
                                             std::string& reason) {
  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    reason = std::strerror(errno);
    return nullptr;
  }
  // The descriptor is this file's own (opened here), so the flag changes nobody else's.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  return std::unique_ptr<StreamFile>(new StreamFile(fd, end_request_fd));
}

StreamFile::~StreamFile() {
  Close();
}

bool StreamFile::WaitUntilWritable() {
  for (;;) {
    int timeout_ms = -1;
    if (grace_ends_) {
      const auto left = *grace_ends_ - std::chrono::steady_clock::now();
      if (left <= std::chrono::steady_clock::duration::zero()) return false;
      timeout_ms = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
    }
    // Once the end has been seen its descriptor stays readable: leave it out then.
    pollfd fds[2] = {{fd_, POLLOUT, 0}, {grace_ends_ ? -1 : end_request_fd_, POLLIN, 0}};
    const int ready = ::poll(fds, 2, timeout_ms);
    if (ready < 0 && errno != EINTR) return true;  // let write() say what is wrong
    if (fds[0].revents != 0) return true;          // writable, or an error write() reports
    if (fds[1].revents != 0) grace_ends_ = std::chrono::steady_clock::now() + kGraceAfterEnd;
  }
}

std::string StreamFile::Write(std::string_view bytes) {
  while (!bytes.empty() && failure_.empty() && !cut_short_ && fd_ >= 0) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!WaitUntilWritable()) cut_short_ = true;
    } else {
      failure_ = written == 0 ? "nothing could be written" : std::strerror(errno);
    }
  }
  return failure_;
}

std::string StreamFile::Close() {
  if (fd_ < 0) return failure_;
  const int result = ::close(fd_);
  fd_ = -1;
  if (result != 0 && errno != EINTR && failure_.empty()) failure_ = std::strerror(errno);
  return failure_;
}

}  // namespace vurnu::frontend
