// SPDX-License-Identifier: GPL-2.0-or-later
// The terminfo part of the colour probe, alone in its file: <term.h> defines a macro for every
// capability name.
#include "frontend/terminal/colour_probe.h"

#ifdef VURNU_HAVE_TERMINFO
#include <curses.h>  // before <term.h>, as X/Open asks
#include <fcntl.h>
#include <term.h>
#include <unistd.h>
#endif

namespace vurnu::frontend {

#ifdef VURNU_HAVE_TERMINFO
namespace {

bool IsString(const char* value) {
  // (char*)-1 is terminfo's own mark of a capability that is not a string.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  return value != nullptr && value != reinterpret_cast<const char*>(-1);
}

// RGB may be a flag, a number or a string (ncurses' user_caps(5)); Tc is tmux's flag.
bool HasRgb() {
  char rgb[] = "RGB";
  char tc[] = "Tc";
  return tigetflag(rgb) > 0 || tigetnum(rgb) > 0 || IsString(tigetstr(rgb)) || tigetflag(tc) > 0;
}

}  // namespace

std::optional<TerminfoColours> TerminfoColoursOf(const std::string& term) {
  // A descriptor that is no terminal: the entry is only read, no terminal's settings touched.
  const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null_fd < 0) return std::nullopt;
  int status = 0;
  TERMINAL* const previous = cur_term;
  const bool found = setupterm(term.c_str(), null_fd, &status) == OK;
  std::optional<TerminfoColours> colours;
  if (found) {
    char colors[] = "colors";
    const int count = tigetnum(colors);
    colours = TerminfoColours{HasRgb(), count > 0 ? count : 0};
    del_curterm(set_curterm(previous));
  }
  ::close(null_fd);
  return colours;
}

#else

std::optional<TerminfoColours> TerminfoColoursOf(const std::string& /*term*/) {
  return std::nullopt;
}

#endif

}  // namespace vurnu::frontend
