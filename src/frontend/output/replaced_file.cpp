// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/output/replaced_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace vurnu::frontend {
namespace {

std::string Reason(const std::filesystem::path& path, int error_number) {
  return path.string() + ": " + std::strerror(error_number);
}

// ".NAME.PID-COUNT-TIME.new" beside `path`: hidden, and the same name is not made twice by two
// processes or two calls; O_EXCL refuses anything that stands there all the same, and the
// caller then tries the next.
std::filesystem::path StagedNameFor(const std::filesystem::path& path) {
  static std::atomic<std::uint32_t> count{0};
  char suffix[48];
  const auto time = std::chrono::steady_clock::now().time_since_epoch().count();
  std::snprintf(suffix, sizeof suffix, ".%ld-%u-%08x.new", static_cast<long>(::getpid()),
                static_cast<unsigned>(count++), static_cast<unsigned>(time));
  std::string name = path.filename().string();
  name.insert(0, 1, '.');
  name.append(suffix);
  return path.parent_path() / name;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return false;
    }
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

StagedFile::~StagedFile() {
  Discard();
}

void StagedFile::Discard() {
  if (!staged_path_.empty()) ::unlink(staged_path_.c_str());
  staged_path_.clear();
}

std::string StagedFile::Write(const std::filesystem::path& path,
                              std::span<const std::uint8_t> bytes) {
  Discard();
  path_ = path;
  int fd = -1;
  std::filesystem::path staged;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    staged = StagedNameFor(path);
    fd = ::open(staged.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST && errno != EINTR) break;
  }
  if (fd < 0) return Reason(path, errno);
  staged_path_ = staged;
  const bool written = WriteAll(fd, bytes);
  const int write_errno = errno;
  // close() reports what a network file system could only say at the end.
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    const int error_number = !written ? write_errno : errno;
    Discard();
    return Reason(path, error_number);
  }
  return {};
}

std::string StagedFile::PutInPlace() {
  if (staged_path_.empty()) return Reason(path_, ENOENT);
  if (::rename(staged_path_.c_str(), path_.c_str()) != 0) {
    const int error_number = errno;
    Discard();
    return Reason(path_, error_number);
  }
  staged_path_.clear();
  return {};
}

std::string ReplaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  StagedFile file;
  const std::string problem = file.Write(path, bytes);
  return problem.empty() ? file.PutInPlace() : problem;
}

}  // namespace vurnu::frontend
