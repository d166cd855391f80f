// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/window/screenshot.h"

#include <ctime>
#include <system_error>

#include "frontend/frame/png_file.h"

namespace vurnu::frontend {
namespace {

// More in one second than anyone presses a key.
constexpr int kMostShotsInASecond = 1000;

std::string TimeStamp(std::chrono::system_clock::time_point taken) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(taken);
  std::tm local{};
#ifdef _WIN32
  ::localtime_s(&local, &seconds);
#else
  ::localtime_r(&seconds, &local);
#endif
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H-%M-%S", &local);
  return stamp;
}

}  // namespace

ScreenshotResult WriteScreenshot(const IndexedScreen& screen, const std::filesystem::path& folder,
                                 std::chrono::system_clock::time_point taken) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return {{}, folder.string() + ": " + error.message()};
  const std::string stem = "vurnu-" + TimeStamp(taken);
  for (int number = 1; number <= kMostShotsInASecond; ++number) {
    const std::string name =
        number == 1 ? stem + ".png" : stem + "-" + std::to_string(number) + ".png";
    const std::filesystem::path path = folder / name;
    // Not even a dangling link may stand at the name: the file is a new one.
    const std::filesystem::file_status standing = std::filesystem::symlink_status(path, error);
    if (standing.type() != std::filesystem::file_type::not_found) {
      if (error) return {{}, path.string() + ": " + error.message()};
      continue;
    }
    const std::string problem = WritePngFile(path, screen);
    if (!problem.empty()) return {{}, problem};
    return {path, {}};
  }
  return {{}, folder.string() + ": too many screenshots in one second"};
}

}  // namespace vurnu::frontend
