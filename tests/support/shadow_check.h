// SPDX-License-Identifier: GPL-2.0-or-later
// The oracle for the screen's text cells: in mode 12 every cell must draw exactly the pixels
// the screen shows (its glyph in its colour over colour 0, and the line input's cursor XORed
// over it where it stands). A disagreement is described with what the glyph matcher reads
// from the pixels.
#pragma once

#include <string>

#include "machine/screen.h"
#include "machine/video_state.h"

namespace vurnu::testing {

// Empty when the cells agree with the pixels (or the mode is not 12), else the first cell that
// does not.
std::string ShadowDisagreement(const machine::VideoState& video);

// Checks the screen after each of its changes; the first disagreement of a run fails the test
// that runs it. Observers are told on the game thread, the screen's only writer.
class ShadowCheck : public machine::ScreenObserver {
 public:
  explicit ShadowCheck(const machine::Screen& screen) : screen_(screen) {}

  void OnScreenChanged() override;
  int checks() const { return checks_; }

 private:
  const machine::Screen& screen_;
  int checks_ = 0;
  bool failed_ = false;
};

}  // namespace vurnu::testing
