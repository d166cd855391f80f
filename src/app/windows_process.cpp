// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/windows_process.h"

#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

namespace vurnu::app {
namespace {

std::string Utf8(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return {};
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
  utf8.pop_back();  // the terminating null
  return utf8;
}

}  // namespace

Utf8CommandLine::Utf8CommandLine() {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int index = 0; wide != nullptr && index < count; ++index) {
    arguments_.push_back(Utf8(wide[index]));
  }
  if (wide != nullptr) LocalFree(wide);
  if (arguments_.empty()) arguments_.emplace_back("vurnu");
  for (std::string& argument : arguments_) pointers_.push_back(argument.data());
  pointers_.push_back(nullptr);
}

void UseUtf8Console() {
  SetConsoleOutputCP(CP_UTF8);
}

std::filesystem::path ExecutableDirectory() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return std::filesystem::path(path).parent_path();
    }
    path.resize(path.size() * 2);
  }
}

bool SameHostFile(int first_fd, int second_fd) {
  const auto first = reinterpret_cast<HANDLE>(_get_osfhandle(first_fd));
  const auto second = reinterpret_cast<HANDLE>(_get_osfhandle(second_fd));
  if (first == INVALID_HANDLE_VALUE || second == INVALID_HANDLE_VALUE) return false;
  DWORD mode = 0;
  // A process has one console.
  if (GetConsoleMode(first, &mode) != 0) return GetConsoleMode(second, &mode) != 0;
  BY_HANDLE_FILE_INFORMATION first_info{};
  BY_HANDLE_FILE_INFORMATION second_info{};
  if (GetFileInformationByHandle(first, &first_info) == 0 ||
      GetFileInformationByHandle(second, &second_info) == 0) {
    return first == second;
  }
  return first_info.dwVolumeSerialNumber == second_info.dwVolumeSerialNumber &&
         first_info.nFileIndexHigh == second_info.nFileIndexHigh &&
         first_info.nFileIndexLow == second_info.nFileIndexLow;
}

}  // namespace vurnu::app
