// SPDX-License-Identifier: GPL-2.0-or-later
// Includes of a host's headers, each of which the core's include check must refuse.
#include <SDL.h>
#include <SDL2/SDL_audio.h>
#include <Windows.h>
#include <dirent.h>
#include <emscripten.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "windows.h"
