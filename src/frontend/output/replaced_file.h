// SPDX-License-Identifier: GPL-2.0-or-later
// A file that takes its name only once it is whole: written to a new file of a unique name in
// the same directory, then renamed into place. Whatever stood at the name (a FIFO, a hard link
// to another file, a symbolic link) is never opened: the rename replaces the name, not what it
// led to. A write that fails (a full disk) leaves nothing behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace vurnu::frontend {

class StagedFile {
 public:
  StagedFile() = default;
  // Removes the new file unless it was put in place.
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // Writes `bytes` to a new file beside `path`. Empty when it is whole, else a one-line reason
  // that names `path` (and nothing is left on disk).
  std::string Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
  // Renames the written file to `path`. Empty on success, else the reason (the new file is
  // removed).
  std::string PutInPlace();

 private:
  void Discard();
  std::filesystem::path path_;
  std::filesystem::path staged_path_;
};

// Write() and PutInPlace() in one: empty on success, else the reason.
std::string ReplaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace vurnu::frontend
