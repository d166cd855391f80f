// SPDX-License-Identifier: GPL-2.0-or-later
#include "picture/host_file.h"

#include <cerrno>
#include <system_error>
#include <utility>

#include "picture/host_errors.h"

namespace vurnu::picture {
namespace {

bool DirectoryPartExists(const std::filesystem::path& path) {
  const std::filesystem::path directory =
      path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  std::error_code error;
  return std::filesystem::is_directory(directory, error);
}

}  // namespace

HostFile HostFile::OpenForReading(machine::HostFiles& host_files, const std::filesystem::path& path,
                                  console::CallSite site) {
  machine::HostFileOpening opening = host_files.OpenForReading(path);
  if (!opening.file) {
    console::FatalError(OpenFailureErrorNumber(opening.host_error, DirectoryPartExists(path)),
                        site);
  }
  return HostFile(std::move(opening.file));
}

ReadOutcome HostFile::Read(std::span<std::uint8_t> destination) {
  if (!reader_) return {0, EBADF};
  const machine::HostReadOutcome outcome = reader_->Read(destination);
  if (outcome.end_requested) console::EndProgram();
  return {outcome.bytes, outcome.host_error};
}

}  // namespace vurnu::picture
