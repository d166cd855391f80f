// SPDX-License-Identifier: GPL-2.0-or-later
// What a key observer hears: the keys that went into the buffer and the waits that began with
// it empty, in their order.
#include <gtest/gtest.h>

#include <string>

#include "machine/machine.h"
#include "machine/standard_streams.h"

namespace vurnu::machine {
namespace {

// Each key as its character, each wait with the buffer empty as "|".
class Trace : public KeyObserver {
 public:
  void OnKeyTyped(BiosKey key) override { heard += static_cast<char>(key.character); }
  void OnKeyWaitBegins() override { heard += '|'; }
  std::string heard;
};

// Types "ab" the first time it is asked, fifteen "x" and a "c" (into the full buffer, so it
// is dropped) the second time, and then has no more.
class TwoBursts : public KeySource {
 public:
  bool TypeKeys(Machine& machine) override {
    ++asked_;
    if (asked_ == 1) {
      machine.PushKey({'a', 0});
      machine.PushKey({'b', 0});
      return true;
    }
    if (asked_ == 2) {
      for (int i = 0; i < 15; ++i) machine.PushKey({'x', 0});
      machine.PushKey({'c', 0});
      return true;
    }
    return false;
  }

 private:
  int asked_ = 0;
};

TEST(KeyObserver, HearsTheKeysTypedAndEachWaitWithTheBufferEmpty) {
  NullStreams streams;
  Machine machine(ClockKind::kVirtual, streams);
  TwoBursts source;
  Trace trace;
  machine.SetKeySource(&source);
  machine.SetKeyObserver(&trace);
  machine.PushKey({'0', 0});  // before the game waits: typed ahead
  ASSERT_EQ(machine.WaitForKey(), WaitOutcome::kReady);
  machine.TakeKey();
  ASSERT_EQ(machine.WaitForKey(), WaitOutcome::kReady);  // the buffer is empty: "ab"
  machine.TakeKey();
  ASSERT_EQ(machine.WaitForKey(), WaitOutcome::kReady);  // "b" waits still: no new moment
  machine.TakeKey();
  ASSERT_EQ(machine.WaitForKey(), WaitOutcome::kReady);
  machine.FlushKeys();
  EXPECT_EQ(machine.WaitForKey(), WaitOutcome::kEndRequested);
  EXPECT_EQ(trace.heard, "0|ab|xxxxxxxxxxxxxxx|");
}

}  // namespace
}  // namespace vurnu::machine
