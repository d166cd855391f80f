// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/text/text_frontend.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "frontend/game_thread.h"
#include "frontend/text/plain_text_output.h"
#include "frontend/text/text_keys.h"

namespace vurnu::frontend {
namespace {

// Whole, even when the terminal takes it in parts; nothing to do when nobody reads any more.
void WriteOut(std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(STDOUT_FILENO, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

std::string PictureNote(game::Language language) {
  return language == game::Language::kFinnish ? "[kuva]" : "[picture]";
}

// The game runs on its own thread and writes its text as it prints it; this thread sleeps in
// poll() on standard input and a pipe that the game's end writes to.
class TextFrontend : public Frontend {
 public:
  TextFrontend(machine::Machine& machine, TextFrontendOptions options)
      : options_(options),
        output_({.person_types = options.read_keys,
                 .console_text_elsewhere = machine.streams().output_redirected(),
                 .picture_note = PictureNote(options.language)},
                WriteOut, [&machine] { return machine.screen().video().mode(); }) {
    if (::pipe2(wake_pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
      throw std::runtime_error("cannot make the text front-end's pipe");
    }
  }
  ~TextFrontend() override {
    ::close(wake_pipe_[0]);
    ::close(wake_pipe_[1]);
  }

  int Run(machine::Machine& machine, const std::function<int()>& game) override;
  console::ConsoleObserver* console_observer() override { return &output_; }

 private:
  void ReadKeys(machine::Machine& machine);
  void TypeLines(machine::Machine& machine, const std::vector<std::string>& lines);

  const TextFrontendOptions options_;
  PlainTextOutput output_;
  TextLineReader reader_;
  bool input_open_ = true;
  int wake_pipe_[2] = {-1, -1};
};

int TextFrontend::Run(machine::Machine& machine, const std::function<int()>& game) {
  input_open_ = options_.read_keys;
  if (input_open_) machine.SetInteractiveKeys(true);
  const int wake_fd = wake_pipe_[1];
  GameThread game_thread(game, [wake_fd] {
    const char done = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(wake_fd, &done, 1);
  });
  while (!game_thread.finished()) {
    pollfd fds[2] = {{wake_pipe_[0], POLLIN, 0}, {input_open_ ? STDIN_FILENO : -1, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      machine.RequestEnd();  // cannot wait for the player: end the run in order
      break;
    }
    if (fds[1].revents != 0) ReadKeys(machine);
  }
  const int exit_code = game_thread.Join();
  output_.Finish();
  return exit_code;
}

void TextFrontend::ReadKeys(machine::Machine& machine) {
  char bytes[256];
  const ssize_t count = ::read(STDIN_FILENO, bytes, sizeof bytes);
  if (count > 0) {
    TypeLines(machine, reader_.Feed(std::string_view(bytes, static_cast<std::size_t>(count))));
    return;
  }
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) return;
  // The end of the input (Ctrl-D, a closed pipe, a hung-up line): the run ends in order.
  TypeLines(machine, reader_.Finish());
  input_open_ = false;
  machine.RequestEnd();
}

void TextFrontend::TypeLines(machine::Machine& machine, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    // A full buffer drops the key, as the PC's does.
    for (const machine::BiosKey key : KeysOfTextLine(line, output_.reading_a_line())) {
      machine.PushKey(key);
    }
  }
}

}  // namespace

std::unique_ptr<Frontend> OpenTextFrontend(machine::Machine& machine, TextFrontendOptions options) {
  return std::make_unique<TextFrontend>(machine, options);
}

}  // namespace vurnu::frontend
