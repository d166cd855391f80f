// SPDX-License-Identifier: GPL-2.0-or-later
#include "console_rig.h"

#include <gtest/gtest.h>

#include <utility>

namespace vurnu::console::testing {

// Wires a virtual-clock machine, its display and its key polling to recorders, so that a test can
// script keys and look at the results. Console events reach the recorder and player ticks reach
// the probe; both take a copy of the whole screen at such moments, the probe only while armed.
// Close disarms the probe and runs the closing steps with hooks that count into the rig.
void RunRecorder::OnInputWaitBegins() {
  events.emplace_back("wait");
  screens_at_waits.push_back(vurnu::testing::ReadScreenCells(machine_.screen().video()));
}

void RunRecorder::OnConsoleText(std::string_view text) {
  events.push_back("console:" + std::string(text));
  console_text.append(text);
}

void ScreenProbe::OnTickDone(std::uint64_t, machine::SpeakerState) {
  if (!armed) return;
  screens.push_back(vurnu::testing::ReadScreenCells(machine_.screen().video()));
}

ConsoleRig::ConsoleRig(vurnu::testing::FakeStreams fake_streams)
    : streams(std::move(fake_streams)),
      machine(machine::ClockKind::kVirtual, streams),
      display(machine.screen(), events),
      keys(machine, machine.streams()),
      recorder(machine),
      probe(machine) {
  events.Add(&recorder);
  machine.screen().AddObserver(&shadow_check);
  machine.AddTickSink(&probe);
}

void ConsoleRig::Script(std::string_view text) {
  // The machine is given a pointer to this member, so the parsed script has to live as long as
  // keys are read from it.
  key_script.emplace(app::KeyScript::Parse(std::string(text)));
  machine.SetKeySource(&*key_script);
}

vurnu::testing::ScreenCells ConsoleRig::Screen() {
  return vurnu::testing::ReadScreenCells(machine.screen().video());
}

int ConsoleRig::Close(const ProgramStop& stop) {
  probe.armed = false;  // the closing pause is long; its ticks need no pictures
  ClosingContext context{machine, display, keys,
                         [this] {
                           ++music_stops;
                           // Sharing the recorder's event list shows where the music stopped
                           // relative to console text and waits.
                           recorder.events.emplace_back("music stopped");
                         },
                         [this] { ++bells; }};
  return RunClosingSteps(stop, context);
}

}  // namespace vurnu::console::testing
