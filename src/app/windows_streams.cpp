// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/windows_streams.h"

#include <windows.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace vurnu::app {
namespace {

// A file or a pipe; the console and NUL (character devices) are not.
bool IsRedirected(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
  const DWORD type = GetFileType(handle);
  return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE;
}

}  // namespace

struct WindowsStreams::InputQueue {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::uint8_t> bytes;
  bool ended = false;
  bool woken = false;
};

WindowsStreams::WindowsStreams(StandardInputUse input_use)
    : input_redirected_(input_use == StandardInputUse::kKeyboard && IsRedirected(STD_INPUT_HANDLE)),
      output_redirected_(IsRedirected(STD_OUTPUT_HANDLE)),
      input_(std::make_shared<InputQueue>()) {}

WindowsStreams::~WindowsStreams() = default;

std::optional<std::uint8_t> WindowsStreams::ReadInputByte() {
  InputQueue& queue = *input_;
  std::unique_lock lock(queue.mutex);
  if (!reader_started_) {
    reader_started_ = true;
    // Left running at the end: the process ends with it blocked in its read.
    std::thread([shared = input_] {
      const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
      for (;;) {
        std::uint8_t chunk[512];
        DWORD got = 0;
        const bool read = ReadFile(input, chunk, sizeof chunk, &got, nullptr) != 0;
        std::lock_guard chunk_lock(shared->mutex);
        if (!read || got == 0) shared->ended = true;
        shared->bytes.insert(shared->bytes.end(), chunk, chunk + got);
        shared->changed.notify_all();
        if (shared->ended) return;
      }
    }).detach();
  }
  queue.changed.wait(lock, [&] { return queue.woken || queue.ended || !queue.bytes.empty(); });
  if (queue.woken || queue.bytes.empty()) return std::nullopt;
  const std::uint8_t byte = queue.bytes.front();
  queue.bytes.pop_front();
  return byte;
}

void WindowsStreams::WriteOutput(std::string_view bytes) {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  while (!bytes.empty()) {
    DWORD written = 0;
    if (WriteFile(output, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) == 0 ||
        written == 0) {
      return;
    }
    bytes.remove_prefix(written);
  }
}

void WindowsStreams::WakeReader() {
  std::lock_guard lock(input_->mutex);
  input_->woken = true;
  input_->changed.notify_all();
}

}  // namespace vurnu::app
