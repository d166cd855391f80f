// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/console_control_watcher.h"

#include <windows.h>

#include <mutex>

namespace vurnu::app {
namespace {

// The handler runs on a thread of its own that Windows starts for each event.
std::mutex watched_mutex;
machine::Keyboard* watched_keyboard = nullptr;
bool watching_stopped = false;

BOOL WINAPI HandleConsoleControl(DWORD event) {
  {
    std::lock_guard lock(watched_mutex);
    if (watching_stopped) return TRUE;
    if (watched_keyboard == nullptr) return FALSE;  // Windows ends the process
    if (event == CTRL_C_EVENT) {
      watched_keyboard->Interrupt();
      return TRUE;
    }
    watched_keyboard->RequestEnd();
  }
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
    // Windows ends the process once this returns: the run ends in order meanwhile, and its
    // exit ends this thread with it (Windows waits a few seconds at most).
    Sleep(INFINITE);
  }
  return TRUE;
}

}  // namespace

ConsoleControlWatcher::ConsoleControlWatcher() {
  SetConsoleCtrlHandler(HandleConsoleControl, TRUE);
}

ConsoleControlWatcher::~ConsoleControlWatcher() {
  Stop();
}

void ConsoleControlWatcher::Watch(machine::Keyboard& keyboard) {
  std::lock_guard lock(watched_mutex);
  watched_keyboard = &keyboard;
}

void ConsoleControlWatcher::Stop() {
  std::lock_guard lock(watched_mutex);
  watched_keyboard = nullptr;
  watching_stopped = true;
}

}  // namespace vurnu::app
