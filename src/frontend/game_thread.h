// SPDX-License-Identifier: GPL-2.0-or-later
// The game flow on a thread of its own, for front-ends whose own thread must stay with their
// event loop. The game's exit code, or what it threw, is handed back by Join().
#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <thread>

namespace vurnu::frontend {

class GameThread {
 public:
  // `on_finished` runs on the game thread once the game has returned or thrown; it wakes the
  // event loop, which then sees finished().
  GameThread(const std::function<int()>& game, std::function<void()> on_finished)
      : thread_([this, &game, on_finished = std::move(on_finished)] {
          try {
            exit_code_ = game();
          } catch (...) {
            failure_ = std::current_exception();
          }
          finished_ = true;
          on_finished();
        }) {}
  GameThread(const GameThread&) = delete;
  GameThread& operator=(const GameThread&) = delete;
  ~GameThread() {
    if (thread_.joinable()) thread_.join();
  }

  bool finished() const { return finished_.load(); }

  int Join() {
    thread_.join();
    if (failure_) std::rethrow_exception(failure_);
    return exit_code_;
  }

 private:
  int exit_code_ = 0;
  std::exception_ptr failure_;
  std::atomic<bool> finished_{false};
  std::thread thread_;  // last: starts once the members it uses exist
};

}  // namespace vurnu::frontend
