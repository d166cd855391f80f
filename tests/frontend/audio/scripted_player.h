// SPDX-License-Identifier: GPL-2.0-or-later
// A stand-in for the music player: sets the speaker at scripted ticks of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "machine/machine.h"

namespace vurnu::frontend::testing {

struct SpeakerChange {
  std::uint64_t tick;     // the player's own ticks, from 1
  std::uint16_t divisor;  // 0: off
};

class ScriptedPlayer : public machine::TickListener {
 public:
  ScriptedPlayer(machine::Machine& machine, std::vector<SpeakerChange> script)
      : machine_(machine), script_(std::move(script)) {}

  void OnPlayerTick() override {
    ++ticks_;
    while (next_ < script_.size() && script_[next_].tick == ticks_) {
      if (script_[next_].divisor == 0) {
        machine_.speaker().Off();
      } else {
        machine_.speaker().SoundDivisor(script_[next_].divisor);
      }
      ++next_;
    }
  }
  bool IsRunning() const override { return next_ < script_.size(); }

 private:
  machine::Machine& machine_;
  std::vector<SpeakerChange> script_;
  std::size_t next_ = 0;
  std::uint64_t ticks_ = 0;
};

}  // namespace vurnu::frontend::testing
