// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound/sound.h"

#include "console/program_stop.h"

namespace vurnu::sound {
namespace {

// The console bell: about 896 Hz for 0.25 s.
constexpr QueueEntry kBellEntry{.counted = false, .ticks = 146, .pitch_hz = 896};

}  // namespace

Sound::Sound(machine::PlayerClock& clock) : clock_(clock), player_(clock) {
  clock_.InstallTickListener(&player_);
}

bool Sound::QueueSink::TryAdd(const QueueEntry& entry) {
  if (!sound_.player_.TryAdd(entry)) return false;
  added_any_ = true;
  return true;
}

template <typename Done>
void Sound::WaitFor(Done done) {
  // The player may go idle for a moment and run on at once, for music queued as it stopped:
  // then wait again. kReady means done() held after some tick, though it may not hold now.
  for (;;) {
    switch (clock_.WaitForPlayer(done)) {
      case machine::WaitOutcome::kReady:
        return;
      case machine::WaitOutcome::kEndRequested:
        console::EndProgram();
      case machine::WaitOutcome::kPlayerIdle:
        if (done()) return;
        break;
    }
  }
}

void Sound::WaitForRoom() {
  // A full queue holds music this run has queued; make sure it is playing.
  player_.StartUnlessRunning();
  WaitFor([this] { return !player_.queue_full(); });
}

void Sound::WaitForForegroundEnd() {
  // The count first: it only falls while we wait, so a later reading of the ticks completes
  // a true picture.
  WaitFor([this] { return player_.note_count() <= 1 && player_.remaining_ticks() <= 1; });
}

void Sound::WaitUntilIdle() {
  WaitFor([this] { return !player_.IsRunning(); });
}

void Sound::PlayMusic(std::string_view music) {
  QueueSink sink(*this);
  InterpretMusic(music, state_, sink);
  if (sink.added_any()) player_.StartUnlessRunning();
  if (state_.mode == PlayMode::kForeground) WaitForForegroundEnd();
}

std::int16_t Sound::QueuedNotes(std::int16_t /*ignored*/) const {
  return static_cast<std::int16_t>(player_.note_count());
}

void Sound::StopPlayer() {
  player_.Stop();
}

void Sound::ConsoleBell() {
  WaitUntilIdle();
  // The queue is empty once the player is idle, so the bell always fits.
  player_.TryAdd(kBellEntry);
  player_.StartUnlessRunning();
  WaitUntilIdle();
}

}  // namespace vurnu::sound
