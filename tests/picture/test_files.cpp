// SPDX-License-Identifier: GPL-2.0-or-later
#include "test_files.h"

#include <stdlib.h>

#include <cerrno>
#include <fstream>
#include <random>
#include <system_error>

#include "app/native_host_files.h"

namespace vurnu::picture::testing {

TemporaryDirectory::TemporaryDirectory() {
#ifdef _WIN32
  // A folder that was not there before, as mkdtemp would make it.
  std::random_device random;
  for (;;) {
    path_ =
        std::filesystem::temp_directory_path() / ("vurnu_picture_test_" + std::to_string(random()));
    if (std::filesystem::create_directory(path_)) return;
  }
#else
  // mkdtemp picks a name no other process has taken: the process id cannot tell the tests
  // apart where every process has the same one (WebAssembly in Node).
  std::string name =
      (std::filesystem::temp_directory_path() / "vurnu_picture_test_XXXXXX").string();
  if (::mkdtemp(name.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "mkdtemp " + name);
  }
  path_ = name;
#endif
}

TemporaryDirectory::~TemporaryDirectory() {
  std::error_code error;
  // The error_code form reports a failure without throwing, which matters in a destructor; the
  // result is ignored.
  std::filesystem::remove_all(path_, error);
}

std::filesystem::path TemporaryDirectory::Write(std::string_view name,
                                                std::string_view bytes) const {
  const std::filesystem::path file = path_ / std::string(name);
  // Binary mode keeps CR LF and Ctrl-Z as given. An existing file is replaced, and the stream
  // closes on return, before the caller can open the file.
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return file;
}

std::filesystem::path TemporaryDirectory::Write(std::string_view name,
                                                const std::vector<std::uint8_t>& bytes) const {
  return Write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string PaletteText(int count, int first) {
  std::string text;
  for (int k = 0; k < count; ++k) text += std::to_string((first + k) % 64) + "\r\n";
  return text;
}

std::uint8_t ImageDataByte(std::size_t k) {
  // 251 does not divide 256 or 320, so data shifted by a page or a screen row shows up: byte 256
  // is 5, not 0.
  return static_cast<std::uint8_t>(k % 251);
}

// length goes only into the header and data_bytes sets what follows, so the two may disagree on
// purpose.
std::vector<std::uint8_t> ImageFileBytes(std::uint8_t type, std::uint16_t segment,
                                         std::uint16_t offset, std::uint16_t length,
                                         std::size_t data_bytes) {
  // Words are stored low byte first: segment 0xA000 becomes 00 A0.
  std::vector<std::uint8_t> bytes = {type,
                                     static_cast<std::uint8_t>(segment & 0xFF),
                                     static_cast<std::uint8_t>(segment >> 8),
                                     static_cast<std::uint8_t>(offset & 0xFF),
                                     static_cast<std::uint8_t>(offset >> 8),
                                     static_cast<std::uint8_t>(length & 0xFF),
                                     static_cast<std::uint8_t>(length >> 8)};
  for (std::size_t k = 0; k < data_bytes; ++k) bytes.push_back(ImageDataByte(k));
  return bytes;
}

machine::HostFiles& OnDisk() {
  static app::NativeHostFiles host_files;
  return host_files;
}

}  // namespace vurnu::picture::testing
