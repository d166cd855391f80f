// SPDX-License-Identifier: GPL-2.0-or-later
// The page's entry: what the page's script (page-game.js) calls to run the game and to feed it
// while it waits. vurnu_run() is called through Asyncify (ccall with async) and returns the
// exit code when the game ends; meanwhile the game suspends into the page at every wait, and
// the page calls the others, none of which waits.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/posix_host_files.h"
#include "app/stop_report_echo.h"
#include "app/transcript_writer.h"
#include "frontend/audio/speaker_log_lines.h"
#include "frontend/browser/page_frontend.h"
#include "frontend/frame/presentation_layout.h"
#include "game/program.h"
#include "machine/machine.h"
#include "machine/standard_streams.h"
#include "picture/data_files.h"
#include "sound/sound.h"

namespace {

using namespace vurnu;

// Where the page puts the title picture's files before the run.
constexpr const char* kPageDataDirectory = "/data";

// The speaker log kept in memory, for the page's tests.
class SpeakerLogText : public machine::TickSink {
 public:
  void OnTickDone(std::uint64_t tick, machine::SpeakerState speaker) override {
    lines_.Add(text, tick, speaker);
  }
  std::string text;

 private:
  frontend::SpeakerLogLines lines_;
};

// Everything of one run, kept after its end for what the page reads then.
struct PageRun {
  PageRun(std::uint32_t sample_rate_hz, bool keep_speaker_log)
      : machine(machine::ClockKind::kReal, streams), frontend(machine, sample_rate_hz) {
    events.Add(&transcript);
    events.Add(&stop_report);
    events.Add(frontend.console_observer());
    if (keep_speaker_log) {
      speaker_log.emplace();
      machine.AddTickSink(&*speaker_log);
    }
  }

  machine::NullStreams streams;
  machine::Machine machine;
  frontend::PageFrontend frontend;
  sound::Sound sound{machine};
  console::ConsoleEvents events;
  std::ostringstream transcript_text;
  app::TranscriptWriter transcript{transcript_text};
  std::ostringstream stop_report_stream;
  app::StopReportEcho stop_report{stop_report_stream, app::EchoTime::kAfterTheScreen, true, {}};
  std::string stop_report_text;
  std::string transcript_new;
  std::optional<SpeakerLogText> speaker_log;
  bool running = false;
  std::vector<float> samples;
  std::vector<int> changed_rows;  // pairs of first row, row count
};

std::unique_ptr<PageRun> page_run;

// The page calls in only while a game runs; anything else is ignored.
PageRun* Running() {
  return page_run && page_run->running ? page_run.get() : nullptr;
}

}  // namespace

extern "C" {

// Runs a whole game in `language_code` ("fi", "en"), its sound at the page's sample rate.
EMSCRIPTEN_KEEPALIVE int vurnu_run(const char* language_code, int sample_rate_hz,
                                   int keep_speaker_log) {
  const game::Language language =
      game::LanguageOfCode(language_code).value_or(game::Language::kFinnish);
  page_run =
      std::make_unique<PageRun>(static_cast<std::uint32_t>(sample_rate_hz), keep_speaker_log != 0);
  PageRun& run = *page_run;
  const picture::DataFiles files({kPageDataDirectory});
  app::PosixHostFiles host_files;  // nothing can ask for the end while a read waits
  run.running = true;
  int exit_code = 255;
  try {
    exit_code = run.frontend.Run(run.machine, [&] {
      return game::RunProgram(run.machine, run.sound, host_files, files, language, run.events);
    });
  } catch (const std::exception& error) {
    std::cerr << "vurnu: internal error: " << error.what() << '\n';
  }
  run.running = false;
  // The closing steps switch the speaker off after the last tick: logged as the next tick's.
  if (run.speaker_log) {
    run.speaker_log->OnTickDone(run.machine.ticks() + 1, run.machine.speaker().state());
  }
  run.transcript.Finish();
  run.stop_report.Print();
  run.stop_report_text = run.stop_report_stream.str();
  return exit_code;
}

// A key going down: KeyboardEvent's code and key (UTF-8) and its modifiers (bits: 1 Shift,
// 2 Ctrl, 4 Alt, 8 AltGr, 16 Num Lock).
EMSCRIPTEN_KEEPALIVE void vurnu_press_key(const char* code, const char* key, int modifiers) {
  if (PageRun* run = Running()) {
    run->frontend.PressKey(code, key,
                           {.shift = (modifiers & 1) != 0,
                            .ctrl = (modifiers & 2) != 0,
                            .alt = (modifiers & 4) != 0,
                            .alt_gr = (modifiers & 8) != 0,
                            .num_lock = (modifiers & 16) != 0});
  }
}

// Text typed without a key's place (the system's on-screen keyboard), UTF-8.
EMSCRIPTEN_KEEPALIVE void vurnu_type_text(const char* utf8) {
  if (PageRun* run = Running()) run->frontend.TypeText(utf8);
}

// The screen's changes since the last call: 1 when there are any, then read with the calls
// below.
EMSCRIPTEN_KEEPALIVE int vurnu_take_screen() {
  if (!page_run || !page_run->frontend.TakeScreen()) return 0;
  page_run->changed_rows.clear();
  for (const frontend::RowSpan& span : page_run->frontend.screen().changed_rows()) {
    page_run->changed_rows.push_back(span.first_row);
    page_run->changed_rows.push_back(span.row_count);
  }
  return 1;
}
EMSCRIPTEN_KEEPALIVE int vurnu_screen_width() {
  return page_run ? page_run->frontend.screen().width_px() : 0;
}
EMSCRIPTEN_KEEPALIVE int vurnu_screen_height() {
  return page_run ? page_run->frontend.screen().height_px() : 0;
}
EMSCRIPTEN_KEEPALIVE const std::uint8_t* vurnu_screen_rgba() {
  return page_run ? page_run->frontend.screen().rgba().data() : nullptr;
}
// The changed rows as pairs (first row, row count); vurnu_screen_row_spans() pairs.
EMSCRIPTEN_KEEPALIVE const int* vurnu_screen_changed_rows() {
  return page_run ? page_run->changed_rows.data() : nullptr;
}
EMSCRIPTEN_KEEPALIVE int vurnu_screen_row_spans() {
  return page_run ? static_cast<int>(page_run->changed_rows.size() / 2) : 0;
}
// The cells' text as vurnu_take_screen() last saw it (UTF-8, one line per row).
EMSCRIPTEN_KEEPALIVE const char* vurnu_screen_text() {
  return page_run ? page_run->frontend.screen().text().c_str() : "";
}

// The same rows with their colours, for the page's text view (PageScreen::styled_text()).
EMSCRIPTEN_KEEPALIVE const char* vurnu_screen_styled_text() {
  return page_run ? page_run->frontend.screen().styled_text().c_str() : "";
}
// The cells' background, 0xRRGGBB.
EMSCRIPTEN_KEEPALIVE int vurnu_screen_background() {
  return page_run ? static_cast<int>(page_run->frontend.screen().background_rgb()) : 0;
}

// Where a screen of the given size goes on a canvas of the given size: the integer scale, the
// intermediate size, and the 4:3 picture's x, y, width and height (seven ints).
EMSCRIPTEN_KEEPALIVE const int* vurnu_plan_presentation(int source_width_px, int source_height_px,
                                                        int output_width_px, int output_height_px) {
  static int layout[7];
  const frontend::PresentationLayout plan = frontend::PlanPresentation(
      source_width_px, source_height_px, output_width_px, output_height_px);
  const int values[7] = {
      plan.integer_scale, plan.intermediate_width_px, plan.intermediate_height_px, plan.picture.x,
      plan.picture.y,     plan.picture.width_px,      plan.picture.height_px};
  std::copy(std::begin(values), std::end(values), layout);
  return layout;
}

// The transcript's text (UTF-8) written since the last call.
EMSCRIPTEN_KEEPALIVE const char* vurnu_take_transcript() {
  if (!page_run) return "";
  // Taken out of the stream, so that a long session's transcript is not copied again and again.
  page_run->transcript_new = page_run->transcript_text.str();
  page_run->transcript_text.str({});
  return page_run->transcript_new.c_str();
}

// Renders up to `frames` samples for the page's audio output into vurnu_audio_samples();
// returns how many. Fewer when a tick woke the game, which then runs before the next call.
EMSCRIPTEN_KEEPALIVE int vurnu_render_audio(int frames) {
  PageRun* run = Running();
  if (run == nullptr || frames <= 0) return 0;
  run->samples.resize(static_cast<std::size_t>(frames));
  return static_cast<int>(run->frontend.RenderAudio(run->samples));
}
EMSCRIPTEN_KEEPALIVE const float* vurnu_audio_samples() {
  return page_run ? page_run->samples.data() : nullptr;
}
// 1 when nothing sounds and nothing will until the game starts sound again.
EMSCRIPTEN_KEEPALIVE int vurnu_audio_idle() {
  PageRun* run = Running();
  return run == nullptr || run->frontend.audio_idle() ? 1 : 0;
}

// The page is going away: the game ends in order.
EMSCRIPTEN_KEEPALIVE void vurnu_request_end() {
  if (PageRun* run = Running()) run->machine.RequestEnd();
}

// The last run's error report, as the other front-ends repeat it on standard error
// ("vurnu: stopped: ..." and a line end); empty when it ended without one.
EMSCRIPTEN_KEEPALIVE const char* vurnu_stop_report() {
  return page_run ? page_run->stop_report_text.c_str() : "";
}

// The speaker log of the last run, when it was asked to keep one.
EMSCRIPTEN_KEEPALIVE const char* vurnu_speaker_log() {
  return page_run && page_run->speaker_log ? page_run->speaker_log->text.c_str() : "";
}

}  // extern "C"
