// SPDX-License-Identifier: GPL-2.0-or-later
// Bytes from a terminal, split into reads anywhere: the decoder gives the same keys however
// the reads split them. The first bytes of the input choose the splits; the rest are the
// terminal's bytes.
#include <cstdint>
#include <string_view>
#include <vector>

#include "frontend/terminal/terminal_keys.h"
#include "fuzz_check.h"

namespace {

using vurnu::frontend::TerminalKeyDecoder;
using vurnu::machine::BiosKey;

// The keys of `bytes` read in pieces ending at each of `cuts` (increasing), then flushed as
// the terminal does once no more bytes come.
std::vector<BiosKey> DecodeInPieces(std::string_view bytes, const std::vector<std::size_t>& cuts) {
  TerminalKeyDecoder decoder;
  std::vector<BiosKey> keys;
  std::size_t start = 0;
  for (std::size_t cut : cuts) {
    for (const BiosKey key : decoder.Feed(bytes.substr(start, cut - start))) keys.push_back(key);
    start = cut;
  }
  for (const BiosKey key : decoder.Feed(bytes.substr(start))) keys.push_back(key);
  for (const BiosKey key : decoder.Flush()) keys.push_back(key);
  FUZZ_CHECK(!decoder.pending());
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t split_bytes = data[0] % 8;
  if (size < 1 + split_bytes) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1 + split_bytes,
                               size - 1 - split_bytes);
  const std::vector<BiosKey> whole = DecodeInPieces(bytes, {});

  // Cuts at the places the split bytes name, each a step past the last.
  std::vector<std::size_t> cuts;
  std::size_t at = 0;
  for (std::size_t i = 0; i < split_bytes; ++i) {
    at += 1 + data[1 + i];
    if (at >= bytes.size()) break;
    cuts.push_back(at);
  }
  FUZZ_CHECK(DecodeInPieces(bytes, cuts) == whole);

  // And a byte a read.
  std::vector<std::size_t> every_byte;
  for (std::size_t cut = 1; cut < bytes.size(); ++cut) every_byte.push_back(cut);
  FUZZ_CHECK(DecodeInPieces(bytes, every_byte) == whole);
  return 0;
}
