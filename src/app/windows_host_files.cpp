// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/windows_host_files.h"

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <system_error>

namespace vurnu::app {
namespace {

class WindowsFileReader final : public machine::HostFileReader {
 public:
  explicit WindowsFileReader(int descriptor) : descriptor_(descriptor) {}
  ~WindowsFileReader() override { ::_close(descriptor_); }
  WindowsFileReader(const WindowsFileReader&) = delete;
  WindowsFileReader& operator=(const WindowsFileReader&) = delete;

  machine::HostReadOutcome Read(std::span<std::uint8_t> destination) override {
    const auto wanted = static_cast<unsigned>(std::min<std::size_t>(destination.size(), INT_MAX));
    const int count = ::_read(descriptor_, destination.data(), wanted);
    if (count >= 0) return {static_cast<std::size_t>(count), 0, false};
    return {0, errno, false};
  }

 private:
  int descriptor_;
};

}  // namespace

machine::HostFileOpening WindowsHostFiles::OpenForReading(const std::filesystem::path& path) {
  // Windows refuses a directory with EACCES, which DOS did not: it is told as POSIX tells it.
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return {nullptr, EISDIR};
  const int descriptor = ::_wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (descriptor < 0) return {nullptr, errno};
  return {std::make_unique<WindowsFileReader>(descriptor), 0};
}

}  // namespace vurnu::app
