// SPDX-License-Identifier: GPL-2.0-or-later
// A way of playing: presents the machine, feeds it keys and runs the game.
#pragma once

#include <functional>
#include <string_view>

#include "console/console_events.h"
#include "frontend/volume.h"
#include "machine/machine.h"

namespace vurnu::frontend {

class Frontend {
 public:
  virtual ~Frontend() = default;
  // Runs `game` (the whole game flow, returning the exit code) and presents it until it ends.
  virtual int Run(machine::Machine& machine, const std::function<int()>& game) = 0;
  // A warning the player should see (it is on standard error already), given before Run().
  // A front-end that covers the terminal shows it on its own screen for a while.
  virtual void ShowWarning(std::string_view /*text*/) {}
  // What the front-end hears of the console (a window shows a change once the game waits for
  // input), or nothing; added to the run's console events before Run().
  virtual console::ConsoleObserver* console_observer() { return nullptr; }
  // The volume that the player's keys change in a front-end that has them (the window, the
  // terminal: volume_keys.h); before Run(). It must outlive the run.
  void SetVolume(Volume* volume) { volume_ = volume; }
  // After Run(), once the run's closing steps are done: the process is to end with
  // `exit_code`, and only the front-end's own taking down is left. A front-end that may then
  // be unable to go on (a window whose display has gone) ends the process there with it.
  virtual void EndsWith(int /*exit_code*/) {}

 protected:
  // Null when the run has no volume to change (no audio device).
  Volume* volume() const { return volume_; }

 private:
  Volume* volume_ = nullptr;
};

}  // namespace vurnu::frontend
