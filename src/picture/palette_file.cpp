// SPDX-License-Identifier: GPL-2.0-or-later
#include "picture/palette_file.h"

#include <new>

#include "console/program_stop.h"
#include "picture/buffered_byte_source.h"
#include "picture/call_sites.h"
#include "picture/host_file.h"
#include "picture/read_number.h"

namespace vurnu::picture {

// Loads a palette text file into a heap-allocated table. The file is opened before the table is
// allocated, then ReadNumber runs once per entry, front to back.
std::unique_ptr<PaletteTable> CreatePaletteTable() {
  // The nothrow form gives null instead of throwing, so running out of memory ends in a numbered
  // error.
  std::unique_ptr<PaletteTable> table(new (std::nothrow) PaletteTable{});
  if (!table) console::FatalError(console::kOutOfMemory, kCreatePaletteTableSite);
  return table;
}

void ReadPaletteNumbers(ByteSource& file, PaletteTable& table) {
  for (std::int16_t& entry : table) entry = ReadNumber(file);
}

std::unique_ptr<PaletteTable> ReadPaletteFile(machine::HostFiles& host_files,
                                              const std::filesystem::path& path) {
  HostFile host_file = HostFile::OpenForReading(host_files, path, kOpenPaletteFileSite);
  std::unique_ptr<PaletteTable> table = CreatePaletteTable();
  {
    BufferedByteSource text(host_file, kReadNumberSite);
    ReadPaletteNumbers(text, *table);
  }
  host_file.Close();
  return table;
}

}  // namespace vurnu::picture
