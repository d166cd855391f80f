// SPDX-License-Identifier: GPL-2.0-or-later
// The stream files on Windows, through the C runtime by their UTF-16 names. Windows has no
// FIFOs that a program opens by name, so no write waits for a reader here.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "frontend/output/stream_file.h"

namespace vurnu::frontend {

std::unique_ptr<StreamFile> StreamFile::Open(const std::filesystem::path& path, int end_request_fd,
                                             std::string& reason) {
  const int fd = ::_wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT,
                          _S_IREAD | _S_IWRITE);
  if (fd < 0) {
    reason = std::strerror(errno);
    return nullptr;
  }
  return std::unique_ptr<StreamFile>(new StreamFile(fd, end_request_fd));
}

StreamFile::~StreamFile() {
  Close();
}

bool StreamFile::WaitUntilWritable() {
  return true;
}

std::string StreamFile::Write(std::string_view bytes) {
  while (!bytes.empty() && failure_.empty() && fd_ >= 0) {
    const auto chunk = static_cast<unsigned>(std::min<std::size_t>(bytes.size(), INT_MAX));
    const int written = ::_write(fd_, bytes.data(), chunk);
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else {
      failure_ = written == 0 ? "nothing could be written" : std::strerror(errno);
    }
  }
  return failure_;
}

std::string StreamFile::Close() {
  if (fd_ < 0) return failure_;
  const int result = ::_close(fd_);
  fd_ = -1;
  if (result != 0 && failure_.empty()) failure_ = std::strerror(errno);
  return failure_;
}

}  // namespace vurnu::frontend
