// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/line_input.h"

#include <algorithm>
#include <new>
#include <optional>
#include <utility>

#include "console/console_output.h"
#include "console/error_messages.h"
#include "console/key_polling.h"
#include "console/line_value.h"
#include "console/program_stop.h"

namespace vurnu::console {
namespace {

// Edits a line on the text screen and asks again until it gives a value. ReadLine alternates
// EditLine and ParseLineValue; EditLine takes keys from NextKey, has a LineBuffer apply them and
// repaints what changed. The buffer knows only positions: CellOf turns them into cells counted
// from start_, and Reveal moves start_ up whenever it scrolls, so a position is revealed before
// its cell is used. The drawn cursor is taken off before each change and put back afterwards.
constexpr CallSite kBreakSite{0x0140};
constexpr CallSite kInputEndSite{0x0148};

constexpr std::string_view kQuestionPrompt = "? ";
constexpr std::string_view kRedoFromStart = "Redo from start";
constexpr std::uint16_t kOutOfStringSpace = 14;

}  // namespace

LineInput::LineInput(machine::Keyboard& keyboard, machine::StandardStreams& streams,
                     Display& display, std::function<void()> bell)
    : keyboard_(keyboard), streams_(streams), display_(display), bell_(std::move(bell)) {}

std::string LineInput::ReadLine(std::string_view prompt) {
  for (;;) {
    const std::string typed = EditLine(prompt);
    std::optional<std::string> value;
    std::string_view refusal;
    try {
      // EditLine stays outside the try block, so only a memory failure while parsing leads to a
      // retry.
      value = ParseLineValue(typed);
    } catch (const std::bad_alloc&) {
      // Want of string memory is no stop here: the line is asked for again.
      refusal = ErrorMessage(kOutOfStringSpace);
    }
    // Tests the optional, not the text: a blank line gives an empty string, which is a valid
    // answer.
    if (value) return *std::move(value);

    // An empty line below the typed one, then the reason and the prompt again.
    display_.NewLine();
    display_.events().Notify([](ConsoleObserver& o) { o.OnPrintedLine(""); });
    if (!refusal.empty()) display_.PrintLine(refusal);
    display_.PrintLine(kRedoFromStart);
  }
}

std::string LineInput::EditLine(std::string_view prompt) {
  const std::uint8_t colour = display_.text_colour();
  for (char c : prompt) display_.PutGlyph(static_cast<std::uint8_t>(c), colour);
  for (char c : kQuestionPrompt) display_.PutGlyph(static_cast<std::uint8_t>(c), colour);
  if (display_.cursor().column > display_.columns()) display_.NewLine();
  start_ = display_.cursor();

  const auto shown_line = [&](const LineBuffer& line) {
    std::string shown(prompt);
    shown.append(kQuestionPrompt);
    shown.append(line.text());
    return shown;
  };
  const auto finished_line = [&](const LineBuffer& line) {
    display_.events().Notify([&](ConsoleObserver& o) { o.OnInputLine(shown_line(line)); });
  };
  const auto unfinished_line = [&](const LineBuffer& line) {
    display_.events().Notify(
        [&](ConsoleObserver& o) { o.OnUnfinishedInputLine(shown_line(line)); });
  };
  // Ctrl-C from outside (SIGINT) is typed as the key while this input waits.
  struct ActiveLineInput {
    machine::Keyboard& keyboard;
    explicit ActiveLineInput(machine::Keyboard& k) : keyboard(k) {
      keyboard.SetLineInputActive(true);
    }
    ~ActiveLineInput() { keyboard.SetLineInputActive(false); }
  } active(keyboard_);

  LineBuffer line;
  ToggleCursor(line);
  display_.events().Notify([&](ConsoleObserver& o) { o.OnLinePromptShown(shown_line(line)); });
  BeginInputWait(display_.events());
  for (;;) {
    EditKey key{EditCommand::kNothing};
    try {
      key = NextKey();
    } catch (const ProgramStop& stop) {
      // The stop's text (the report of the input's end) follows the typed text.
      ToggleCursor(line);
      Reveal(line.text().size());
      display_.set_cursor(CellOf(line.text().size()));
      if (stop.kind != StopKind::kEnd) unfinished_line(line);
      throw;
    }
    ToggleCursor(line);
    if (key.command == EditCommand::kBreak) {
      Reveal(line.text().size());
      display_.set_cursor(CellOf(line.text().size()));
      unfinished_line(line);
      BreakStop(kBreakSite);
    }
    if (key.command == EditCommand::kEnter) {
      // The row below the one holding the cursor; the typed text stays as shown.
      display_.set_cursor({CellOf(line.position()).row, 1});
      display_.NewLine();
      finished_line(line);
      return line.text();
    }
    const std::size_t old_length = line.text().size();
    const EditOutcome outcome = line.Apply(key);
    if (outcome.beep) Beep();
    if (outcome.changed_from) Redraw(line, *outcome.changed_from, old_length);
    ToggleCursor(line);
  }
}

EditKey LineInput::NextKey() {
  if (streams_.input_redirected()) {
    const auto byte = streams_.ReadInputByte();
    if (!byte) {
      if (keyboard_.end_requested()) EndProgram();
      FatalError(kInputPastEndOfFile, kInputEndSite);
    }
    return EditKeyFromInputByte(*byte);
  }
  for (;;) {
    if (const auto key = keyboard_.TakeKey()) return EditKeyFromBiosKey(*key);
    display_.events().Notify([](ConsoleObserver& o) { o.OnKeyAwaited(); });
    if (keyboard_.WaitForKey() == machine::WaitOutcome::kEndRequested) EndProgram();
  }
}

TextCursor LineInput::CellOf(std::size_t position) const {
  const auto columns = static_cast<std::size_t>(display_.columns());
  // Counts cells from column 1 of the starting row. From row 5, column 39, with 40 columns,
  // position 3 has index 41 and lands in row 6, column 2.
  const std::size_t index = static_cast<std::size_t>(start_.column - 1) + position;
  return {start_.row + static_cast<int>(index / columns), static_cast<int>(index % columns) + 1};
}

void LineInput::Reveal(std::size_t position) {
  const int bottom = display_.window_bottom_row();
  // Each pass scrolls one row and lowers start_ by one, so the target's row falls until it fits.
  // The display's text cursor is moved on the way, and callers that depend on it set it
  // afterwards.
  while (CellOf(position).row > bottom) {
    display_.set_cursor({bottom, 1});
    display_.NewLine();  // at the bottom row: scrolls the text window by one row
    --start_.row;
  }
}

void LineInput::Redraw(const LineBuffer& line, std::size_t from, std::size_t old_length) {
  const std::uint8_t colour = display_.text_colour();
  const std::string& text = line.text();
  // Runs to the end of the text because an insertion or deletion shifts everything behind it.
  for (std::size_t i = from; i < text.size(); ++i) {
    Reveal(i);
    display_.DrawCell(CellOf(i), static_cast<std::uint8_t>(text[i]), colour);
  }
  // Cells a shorter line left over are blanked.
  for (std::size_t i = std::max(from, text.size()); i < old_length; ++i) {
    display_.DrawCell(CellOf(i), ' ', colour);
  }
}

void LineInput::ToggleCursor(const LineBuffer& line) {
  // At the end of the text the cursor stands one cell past it, which may need a further row.
  Reveal(line.position());
  display_.ToggleInputCursor(
      CellOf(line.position()),
      line.insert_mode() ? machine::CursorShape::kLowerHalf : machine::CursorShape::kBlock,
      display_.text_colour());
}

void LineInput::Beep() {
  // BEL through console output: with standard output redirected it lands there, unrung.
  ConsoleOutput(streams_, display_, bell_).Write("\a");
}

}  // namespace vurnu::console
