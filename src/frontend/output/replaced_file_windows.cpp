// SPDX-License-Identifier: GPL-2.0-or-later
// The files put in place whole, on Windows: through the C runtime by their UTF-16 names, and
// put in place by a rename that replaces what stood at the name.
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>

#include "frontend/output/replaced_file.h"

namespace vurnu::frontend {
namespace {

std::string Reason(const std::filesystem::path& path, int error_number) {
  return path.string() + ": " + std::strerror(error_number);
}

std::string Reason(const std::filesystem::path& path, const std::error_code& error) {
  return path.string() + ": " + error.message();
}

// "NAME.PID-COUNT-RANDOM.new" beside `path`: the same name is never made twice by two
// processes or two calls; _O_EXCL refuses anything that stands there all the same.
std::filesystem::path StagedNameFor(const std::filesystem::path& path, std::uint32_t random) {
  static std::atomic<std::uint32_t> count{0};
  char suffix[48];
  std::snprintf(suffix, sizeof suffix, ".%d-%u-%08x.new", ::_getpid(),
                static_cast<unsigned>(count++), static_cast<unsigned>(random));
  std::filesystem::path name = path.filename();
  name += suffix;
  return path.parent_path() / name;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const auto chunk = static_cast<unsigned>(std::min<std::size_t>(bytes.size(), INT_MAX));
    const int written = ::_write(fd, bytes.data(), chunk);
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
  if (!staged_path_.empty()) ::_wunlink(staged_path_.c_str());
  staged_path_.clear();
}

std::string StagedFile::Write(const std::filesystem::path& path,
                              std::span<const std::uint8_t> bytes) {
  Discard();
  path_ = path;
  std::random_device random_source;
  int fd = -1;
  std::filesystem::path staged;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    staged = StagedNameFor(path, random_source());
    fd = ::_wopen(staged.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                  _S_IREAD | _S_IWRITE);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return Reason(path, errno);
  staged_path_ = staged;
  const bool written = WriteAll(fd, bytes);
  const int write_errno = errno;
  const bool closed = ::_close(fd) == 0;
  if (!written || !closed) {
    const int error_number = !written ? write_errno : errno;
    Discard();
    return Reason(path, error_number);
  }
  return {};
}

std::string StagedFile::PutInPlace() {
  if (staged_path_.empty()) return Reason(path_, ENOENT);
  std::error_code error;
  std::filesystem::rename(staged_path_, path_, error);
  if (error) {
    Discard();
    return Reason(path_, error);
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
