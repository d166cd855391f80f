// SPDX-License-Identifier: GPL-2.0-or-later
// Small data files written into a fresh directory for one test.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "machine/host_files.h"

namespace vurnu::picture::testing {

class TemporaryDirectory {
 public:
  TemporaryDirectory();
  ~TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path Write(std::string_view name, std::string_view bytes) const;
  std::filesystem::path Write(std::string_view name, const std::vector<std::uint8_t>& bytes) const;

 private:
  std::filesystem::path path_;
};

// A palette file text of `count` numbers, one per CR LF line, the k-th being `first + k`
// wrapped into 0..63.
std::string PaletteText(int count, int first = 0);

// An image file: the 7-byte header, then `data_bytes` bytes whose k-th is k mod 251.
std::vector<std::uint8_t> ImageFileBytes(std::uint8_t type, std::uint16_t segment,
                                         std::uint16_t offset, std::uint16_t length,
                                         std::size_t data_bytes);
std::uint8_t ImageDataByte(std::size_t k);

// The host's files as the game opens them, with no end request to watch.
machine::HostFiles& OnDisk();

}  // namespace vurnu::picture::testing
