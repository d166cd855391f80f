// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/stop_cause.h"

#ifdef _WIN32
#include <io.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <system_error>

#include "picture/call_sites.h"

namespace vurnu::app {
namespace {

namespace fs = std::filesystem;

// Absolute and tidy: "/home/me/game", not "." or "/home/me/game/./".
std::string Shown(const fs::path& path) {
  std::error_code error;
  // This overload reports failure through `error`; the path is then shown as it was given.
  fs::path shown = fs::absolute(path, error);
  if (error) return path.string();
  shown = shown.lexically_normal();
  // "/home/me/game/." normalises to "/home/me/game/", whose file name is empty, and parent_path()
  // takes the last slash off. The root stays "/".
  if (!shown.has_filename() && shown != shown.root_path()) shown = shown.parent_path();
  return shown.string();
}

// "A", "A or B", "A, B or C"
std::string Directories(const std::vector<fs::path>& directories) {
  std::string text;
  for (std::size_t i = 0; i < directories.size(); ++i) {
    // With three entries, i = 1 adds ", " and i = 2, the last, adds " or ".
    if (i > 0) text += i + 1 == directories.size() ? " or " : ", ";
    text += Shown(directories[i]);
  }
  return text;
}

// A symbolic link that leads, through others or itself, back round to itself: the host says
// ELOOP, which reaches the game as a path not found.
bool IsLinkLoop(const fs::path& path) {
#ifdef _WIN32
  std::error_code error;
  if (!fs::is_symlink(fs::symlink_status(path, error))) return false;
  [[maybe_unused]] const fs::file_status target = fs::status(path, error);
  return error == std::errc::too_many_symbolic_link_levels;
#else
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return false;
  return ::stat(path.c_str(), &status) != 0 && errno == ELOOP;
#endif
}

std::string WhyNotOpened(const fs::path& path, std::uint16_t error_number) {
  if (IsLinkLoop(path)) return Shown(path) + " is a symbolic link that leads round in a loop";
  std::error_code error;
  const fs::path directory = path.has_parent_path() ? path.parent_path() : fs::path(".");
  if (error_number == console::kPathNotFound || !fs::is_directory(directory, error)) {
    return "the directory " + Shown(directory) + " does not exist";
  }
  if (error_number == console::kPermissionDenied) {
    return Shown(path) + " is locked by another program";
  }
  if (fs::is_directory(path, error)) return Shown(path) + " is a directory, not a file";
#ifdef _WIN32
  constexpr int kReadable = 4;  // _waccess's mode for reading
  if (::_waccess(path.c_str(), kReadable) != 0) {
    return Shown(path) + " may not be read (permissions)";
  }
#else
  if (::access(path.c_str(), R_OK) != 0) return Shown(path) + " may not be read (permissions)";
#endif
  return Shown(path) + " cannot be opened";
}

// What a stop while reading says about the file's contents; empty when it is no damage of
// them (a disk or device error).
std::string DamageOf(picture::DataFile file, std::uint16_t error_number) {
  // For the picture only a bad file mode counts as damage; the empty text makes StopCause() report
  // a disk or device error.
  if (file == picture::DataFile::kImage) {
    return error_number == console::kBadFileMode
               ? "shorter than its header says, or its picture lies outside the screen"
               : "";
  }
  switch (error_number) {
    case console::kInputPastEndOfFile:
      return "it ends before its 768 colour numbers";
    case console::kOverflow:
      return "a colour number in it is out of range";
    case console::kTypeMismatch:
      return "a colour number in it is not a whole number";
    default:
      return "";
  }
}

}  // namespace

std::string StopCause(const console::ProgramStop& stop, const picture::DataFiles& files,
                      bool data_dir_given) {
  if (stop.kind != console::StopKind::kFatal) return {};
  const std::optional<picture::DataFile> file = picture::DataFileAt(stop.site);
  if (!file) return {};
  const std::string base(picture::kTitlePicture);
  const std::string name =
      base + std::string(*file == picture::DataFile::kPalette ? picture::kPaletteFileExtension
                                                              : picture::kImageFileExtension);
  const std::string pair = base + std::string(picture::kPaletteFileExtension) + " and " + base +
                           std::string(picture::kImageFileExtension);
  const fs::path path = files.Find(name);
  const std::string another_copy = "or give the directory of another copy with --data-dir=DIR";

  std::string cause;
  std::string next_step;
  switch (stop.error_number) {
    case console::kFileNotFound:
      cause = name + " is not in " + Directories(files.looked_in());
      next_step = data_dir_given ? "check --data-dir: it must name the directory that holds " + pair
                                 : "give the directory that holds " + pair + " with --data-dir=DIR";
      break;
    case console::kPathNotFound:
    case console::kPathFileAccessError:
    case console::kPermissionDenied:
      cause = WhyNotOpened(path, stop.error_number);
      next_step = data_dir_given && stop.error_number == console::kPathNotFound && !IsLinkLoop(path)
                      ? "check --data-dir: it must name the directory that holds " + pair
                      : "let the game read it, " + another_copy;
      break;
    case console::kOutOfMemory:
      return {};
    default: {
      const std::string damage = DamageOf(*file, stop.error_number);
      if (damage.empty()) {
        cause = Shown(path) + " could not be read (the disk or device reported an error)";
        next_step = "check the disk, " + another_copy;
      } else {
        cause = Shown(path) + " is damaged: " + damage;
        next_step = "put back an intact copy (vurnu-picture import makes the pair from a PNG), " +
                    another_copy;
      }
      break;
    }
  }
  return cause + "; " + next_step;
}

}  // namespace vurnu::app
