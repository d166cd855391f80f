// SPDX-License-Identifier: GPL-2.0-or-later
// Data files that block or never end: they are read exactly as a file on disk would be, and
// an end request still ends the program in order while a read waits on them or reads on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "app/posix_host_files.h"
#include "console/program_stop.h"
#include "picture/image_file.h"
#include "picture/palette_file.h"
#include "picture/show_picture.h"
#include "support/threads_available.h"
#include "test_files.h"

namespace vurnu::picture {
namespace {

using testing::ImageFileBytes;
using testing::PaletteText;
using testing::TemporaryDirectory;

// A pipe standing for the run's end request: readable once the end is asked for.
class EndRequest {
 public:
  EndRequest() { EXPECT_EQ(::pipe(fds_), 0); }
  ~EndRequest() {
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  int fd() const { return fds_[0]; }
  void Ask() { EXPECT_EQ(::write(fds_[1], "x", 1), 1); }

 private:
  int fds_[2] = {-1, -1};
};

// Opens the FIFO's writing end once a reader has it open (the open fails with ENXIO before).
int OpenWriterWhenReaderWaits(const std::filesystem::path& fifo) {
  for (int i = 0; i < 10000; ++i) {
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) return fd;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ADD_FAILURE() << "the reader never opened " << fifo;
  return -1;
}

void WriteInPieces(int fd, std::string_view bytes, std::size_t piece) {
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    const std::string_view part = bytes.substr(at, piece);
    ASSERT_EQ(::write(fd, part.data(), part.size()), static_cast<ssize_t>(part.size()));
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// The kind of stop a call ended with; nullopt when it returned.
template <typename Call>
std::optional<console::StopKind> StopOf(Call&& call) {
  try {
    call();
  } catch (const console::ProgramStop& stop) {
    return stop.kind;
  }
  return std::nullopt;
}

TEST(FileWaits, AFifoIsReadAsTheSameFileOnDisk) {
  VURNU_SKIP_WITHOUT_THREADS("a writer thread fills the FIFO");
  TemporaryDirectory directory;
  const std::string text = PaletteText(768, 5);
  const auto on_disk = directory.Write("disk.pal", text);
  const auto fifo = directory.path() / "fifo.pal";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EndRequest end;

  std::thread writer([&] {
    const int fd = OpenWriterWhenReaderWaits(fifo);
    WriteInPieces(fd, text, 700);  // pieces that do not line up with the 512-byte buffer
    ::close(fd);
  });
  app::PosixHostFiles host_files(end.fd());
  const auto from_fifo = ReadPaletteFile(host_files, fifo);
  writer.join();
  EXPECT_EQ(*from_fifo, *ReadPaletteFile(host_files, on_disk));
}

enum class Fixture {
  kFifoWithoutWriter,
  kLinkToDevZero,
  kSparse2GiB,  // zeros, each dropped by the number reader: one item that takes long to end
};

struct EndlessCase {
  const char* name;
  bool image;  // the image file, else the palette file
  Fixture fixture;
  friend void PrintTo(const EndlessCase& c, std::ostream* out) { *out << c.name; }
};

void Make(Fixture fixture, const std::filesystem::path& path) {
  switch (fixture) {
    case Fixture::kFifoWithoutWriter:
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
      break;
    case Fixture::kLinkToDevZero:
      std::filesystem::create_symlink("/dev/zero", path);
      break;
    case Fixture::kSparse2GiB: {
      std::ofstream create(path);
    }
      std::filesystem::resize_file(path, std::uintmax_t{2} << 30);
      break;
  }
}

class EndRequestWhileReading : public ::testing::TestWithParam<EndlessCase> {};

TEST_P(EndRequestWhileReading, EndsTheProgramInOrder) {
  VURNU_SKIP_WITHOUT_THREADS("the end is asked for while another thread reads");
  const EndlessCase& c = GetParam();
  TemporaryDirectory directory;
  // The image is read as the title picture is, onto a screen, after a good palette file.
  const auto path = directory.path() / (c.image ? "vurnu.kuv" : "vurnu.pal");
  if (c.image) directory.Write("vurnu.pal", PaletteText(768));
  Make(c.fixture, path);
  EndRequest end;
  auto screen = std::make_unique<machine::Screen>();
  app::PosixHostFiles host_files(end.fd());

  auto reading = std::async(std::launch::async, [&] {
    return StopOf([&] {
      if (c.image) {
        ShowPicture(*screen, host_files, DataFiles({directory.path()}), "vurnu");
      } else {
        ReadPaletteFile(host_files, path);
      }
    });
  });
  // The read is under way (waiting or reading on) and never finishes by itself.
  EXPECT_EQ(reading.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
  // Waiting holds no lock that the front-end needs to draw.
  if (c.image) {
    auto drawing =
        std::async(std::launch::async, [&] { screen->Read([](const machine::VideoState&) {}); });
    EXPECT_EQ(drawing.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  }
  end.Ask();
  ASSERT_EQ(reading.wait_for(std::chrono::seconds(30)), std::future_status::ready);
  EXPECT_EQ(reading.get(), console::StopKind::kEnd);
}

const EndlessCase kEndlessCases[] = {
    {"PaletteFifoWithoutWriter", false, Fixture::kFifoWithoutWriter},
    {"ImageFifoWithoutWriter", true, Fixture::kFifoWithoutWriter},
    {"PaletteLinkedToDevZero", false, Fixture::kLinkToDevZero},
    {"PaletteSparse2GiB", false, Fixture::kSparse2GiB},
};

INSTANTIATE_TEST_SUITE_P(Files, EndRequestWhileReading, ::testing::ValuesIn(kEndlessCases),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(FileWaits, AnImageFromAFifoLandsInTheWindow) {
  VURNU_SKIP_WITHOUT_THREADS("a writer thread fills the FIFO");
  TemporaryDirectory directory;
  const auto fifo = directory.path() / "vurnu.kuv";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto bytes = ImageFileBytes(0xFD, 0xA000, 0, 64000, 64000);
  EndRequest end;
  app::PosixHostFiles host_files(end.fd());
  auto window = std::make_unique<std::array<std::uint8_t, kWindowBytes>>();

  std::thread writer([&] {
    const int fd = OpenWriterWhenReaderWaits(fifo);
    WriteInPieces(fd, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                  4096);
    ::close(fd);
  });
  EXPECT_EQ(StopOf([&] { LoadImageFile(host_files, fifo, *window); }), std::nullopt);
  writer.join();
  EXPECT_TRUE(std::equal(window->begin(), window->begin() + 64000, bytes.begin() + 7));
}

}  // namespace
}  // namespace vurnu::picture
