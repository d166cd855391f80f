// SPDX-License-Identifier: GPL-2.0-or-later
// What the outside wants to know of the console: the waits for input, the lines printed and
// typed, the console text and the stop report. The transcript, the snapshots and the echo of
// the report watch these; all are told on the game thread.
#pragma once

#include <string_view>
#include <vector>

namespace vurnu::console {

class ConsoleObserver {
 public:
  virtual ~ConsoleObserver() = default;
  // The game begins waiting for input (a room's key loop, a key wait, a line input, the
  // closing wait), before it takes the first key.
  virtual void OnInputWaitBegins() {}
  // Inside a line input, the game blocks for the line's next key with none typed ahead: what
  // the screen shows now stands until a key comes (a window draws it at once).
  virtual void OnKeyAwaited() {}
  virtual void OnPrintedLine(std::string_view /*cp437*/) {}
  // A line input shows its prompt ("? " after the caller's text) and waits for the line.
  virtual void OnLinePromptShown(std::string_view /*cp437*/) {}
  virtual void OnInputLine(std::string_view /*cp437*/) {}
  // A line input cut short by a stop: the prompt and the text typed so far, with no line end
  // (the stop's own text follows it on the screen).
  virtual void OnUnfinishedInputLine(std::string_view /*cp437*/) {}
  virtual void OnConsoleText(std::string_view /*cp437*/) {}
  // The run stops with a report (an error, a break): its text, without line ends.
  virtual void OnStopReport(std::string_view /*cp437*/) {}
};

// The observers of one run, told in the order they were added.
class ConsoleEvents {
 public:
  // Before the game starts.
  void Add(ConsoleObserver* observer) { observers_.push_back(observer); }

  template <typename Event>
  void Notify(Event&& event) const {
    for (ConsoleObserver* observer : observers_) event(*observer);
  }

 private:
  std::vector<ConsoleObserver*> observers_;
};

}  // namespace vurnu::console
