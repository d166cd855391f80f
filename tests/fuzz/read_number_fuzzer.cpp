// SPDX-License-Identifier: GPL-2.0-or-later
// A palette file of any bytes: the 768 reads either give 768 numbers or stop with one of the
// reader's numbered errors, the same whether the file comes from memory or through the
// 512-byte buffer of a host that splits its reads.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "console/program_stop.h"
#include "fuzz_check.h"
#include "picture/block_reader.h"
#include "picture/buffered_byte_source.h"
#include "picture/call_sites.h"
#include "picture/read_number.h"
#include "support/memory_files.h"

namespace {

using vurnu::console::ProgramStop;
namespace picture = vurnu::picture;

constexpr std::size_t kEntries = 768;

struct Outcome {
  std::vector<std::int16_t> numbers;
  std::optional<std::uint16_t> error;
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

// The table between two guard blocks, to see that reading writes nothing else.
struct GuardedTable {
  std::array<std::uint8_t, 64> before;
  std::array<std::int16_t, kEntries> table;
  std::array<std::uint8_t, 64> after;
};

Outcome ReadPalette(picture::ByteSource& file) {
  GuardedTable guarded{};
  guarded.before.fill(0xA5);
  guarded.after.fill(0xA5);
  Outcome outcome;
  try {
    for (std::int16_t& entry : guarded.table) {
      entry = picture::ReadNumber(file);
      outcome.numbers.push_back(entry);
    }
  } catch (const ProgramStop& stop) {
    FUZZ_CHECK(stop.kind == vurnu::console::StopKind::kFatal);
    FUZZ_CHECK(stop.site.offset == picture::kReadNumberSite.offset);
    FUZZ_CHECK(stop.error_number == vurnu::console::kInputPastEndOfFile ||
               stop.error_number == vurnu::console::kOverflow ||
               stop.error_number == vurnu::console::kTypeMismatch);
    outcome.error = stop.error_number;
  }
  for (std::uint8_t byte : guarded.before) FUZZ_CHECK(byte == 0xA5);
  for (std::uint8_t byte : guarded.after) FUZZ_CHECK(byte == 0xA5);
  FUZZ_CHECK(outcome.error.has_value() != (outcome.numbers.size() == kEntries));
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);

  picture::MemoryByteSource memory_file(bytes);
  const Outcome from_memory = ReadPalette(memory_file);

  picture::MemoryBlockReader host(bytes, 1 + size % 600);
  picture::BufferedByteSource buffered_file(host, picture::kReadNumberSite);
  const Outcome through_buffer = ReadPalette(buffered_file);

  FUZZ_CHECK(from_memory == through_buffer);
  return 0;
}
