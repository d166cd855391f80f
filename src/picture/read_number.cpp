// SPDX-License-Identifier: GPL-2.0-or-later
#include "picture/read_number.h"

#include "console/program_stop.h"
#include "picture/call_sites.h"
#include "picture/number_text.h"

namespace vurnu::picture {
namespace {

constexpr std::uint8_t kSpace = 0x20;
constexpr std::uint8_t kComma = 0x2C;
constexpr std::uint8_t kCarriageReturn = 0x0D;
constexpr std::uint8_t kLineFeed = 0x0A;
constexpr std::uint8_t kNul = 0x00;

std::optional<std::uint8_t> PeekText(ByteSource& file) {
  const std::optional<std::uint8_t> byte = file.Peek();
  if (byte == kEndOfFileMark) return std::nullopt;
  return byte;
}

bool TakeIf(ByteSource& file, std::uint8_t wanted) {
  if (PeekText(file) != wanted) return false;
  file.Take();
  return true;
}

void SkipSpaces(ByteSource& file) {
  while (TakeIf(file, kSpace)) {
  }
}

// A space ended the item: the spaces, then one comma or one line end, belong to it too.
void TakeSeparatorAfterSpace(ByteSource& file) {
  SkipSpaces(file);
  if (TakeIf(file, kComma)) return;
  if (TakeIf(file, kCarriageReturn)) TakeIf(file, kLineFeed);
}

}  // namespace

std::string ReadItemText(ByteSource& file) {
  SkipSpaces(file);
  if (!PeekText(file)) console::FatalError(console::kInputPastEndOfFile, kReadNumberSite);

  std::string text;
  bool after_line_feed = false;
  while (const std::optional<std::uint8_t> next = PeekText(file)) {
    const std::uint8_t byte = *next;
    file.Take();
    if (byte == kComma) break;
    if (byte == kSpace) {
      TakeSeparatorAfterSpace(file);
      break;
    }
    if (byte == kCarriageReturn) {
      if (after_line_feed) {  // LF CR inside an item: the CR is dropped
        after_line_feed = false;
        continue;
      }
      TakeIf(file, kLineFeed);
      break;
    }
    if (byte == kNul) continue;
    after_line_feed = byte == kLineFeed;
    // Leading blanks and characters beyond the limit never take part in the number.
    if (text.empty() && IsLeadingBlank(byte)) continue;
    if (text.size() < kNumberTextLimit) text.push_back(static_cast<char>(byte));
  }
  return text;
}

std::int16_t ReadNumber(ByteSource& file) {
  return ConvertNumberText(ReadItemText(file));
}

}  // namespace vurnu::picture
