// SPDX-License-Identifier: GPL-2.0-or-later
// A key script of any bytes: it is either refused with a fault naming its first bad line, or
// taken whole, a burst per line that is not a comment. CR LF line ends and a byte-order mark
// change nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/key_script.h"
#include "fuzz_check.h"

namespace {

using vurnu::app::KeyScript;
using vurnu::app::KeyScriptAction;
using vurnu::app::KeyScriptError;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct Outcome {
  std::vector<std::vector<KeyScriptAction>> lines;
  std::optional<std::string> fault;
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

Outcome ParseAll(std::string_view text) {
  Outcome outcome;
  try {
    KeyScript script = KeyScript::Parse(std::string(text));
    while (!script.used_up()) {
      std::vector<KeyScriptAction>& line = outcome.lines.emplace_back();
      script.TakeNextLine([&line](const KeyScriptAction& action) {
        line.push_back(action);
        return true;
      });
    }
  } catch (const KeyScriptError& error) {
    outcome.fault = error.what();
  }
  return outcome;
}

// The lines of `text` as the script reads them (LF ends a line, a CR before it goes with it).
std::vector<std::string_view> LinesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  }
  return lines;
}

// The first `count` lines of `lines`, each with its LF.
std::string FirstLines(const std::vector<std::string_view>& lines, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    text += lines[i];
    text += '\n';
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Outcome outcome = ParseAll(text);
  const bool marked = text.starts_with(kByteOrderMark);
  const std::vector<std::string_view> lines = LinesOf(marked ? text.substr(3) : text);
  // The script's first `count` lines as a script of their own.
  auto first_lines = [&](std::size_t count) {
    return (marked ? std::string(kByteOrderMark) : std::string()) + FirstLines(lines, count);
  };

  if (outcome.fault) {
    // "line N: ...", N the first line at fault: the lines before it are a good script.
    const std::string& fault = *outcome.fault;
    FUZZ_CHECK(fault.starts_with("line "));
    const std::size_t number = std::stoul(fault.substr(5));
    FUZZ_CHECK(number >= 1 && number <= lines.size());
    FUZZ_CHECK(!ParseAll(first_lines(number - 1)).fault);
    FUZZ_CHECK(ParseAll(first_lines(number)).fault == fault);
  } else {
    std::size_t bursts = 0;
    for (std::string_view line : lines) bursts += line.starts_with('#') ? 0 : 1;
    FUZZ_CHECK(outcome.lines.size() == bursts);
  }

  if (!marked) {
    FUZZ_CHECK(ParseAll(std::string(kByteOrderMark) + std::string(text)) == outcome);
  }
  if (text.find('\r') == std::string_view::npos) {
    std::string crlf;
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    FUZZ_CHECK(ParseAll(crlf) == outcome);
  }
  return 0;
}
