// SPDX-License-Identifier: GPL-2.0-or-later
// vurnu-play: plays (or renders to a WAV file) one music string through the game's own
// interpreter and player, to hear a tune by hand.
#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>

#include "app/missing_value.h"
#include "app/tool_main.h"
#include "app/utf8_path.h"
#include "console/error_messages.h"
#include "console/program_stop.h"
#include "frontend/audio/audio_output.h"
#include "machine/machine.h"
#include "sound/sound.h"

namespace {

int Play(int argc, char** argv) {
  CLI::App cli{"vurnu-play: plays one music string as the game's PC speaker would", "vurnu-play"};
  cli.set_version_flag("--version", std::string("vurnu-play ") + VURNU_VERSION);
  cli.footer("See vurnu-play(1) for the music strings.");
  std::string music;
  std::string audio_option = "device";
  std::string speaker_log;
  bool speaker_filter = false;
  cli.add_option("music", music, "the music string, e.g. 'MFT180L12O2AAAA'")->required();
  cli.add_option("--audio", audio_option, "device, or wav:FILE to render it");
  cli.add_option("--speaker-log", speaker_log, "log every speaker change");
  cli.add_flag("--speaker-filter", speaker_filter, "sound like a small PC loudspeaker");
  // Usage errors exit with 2, as the game's do.
  constexpr const char* kUsage =
      "usage: vurnu-play [--audio=device|wav:FILE] [--speaker-log=FILE] [--speaker-filter] MUSIC\n"
      "       vurnu-play --help | --version\n";
  if (const std::string missing = vurnu::app::FindMissingValue(cli, argc, argv); !missing.empty()) {
    std::cerr << "vurnu-play: " << missing << '\n' << kUsage;
    return 2;
  }
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << cli.help();
    return 0;
  } catch (const CLI::CallForVersion&) {
    std::cout << cli.version() << '\n';
    return 0;
  } catch (const CLI::ParseError& error) {
    std::cerr << "vurnu-play: " << error.what() << '\n' << kUsage;
    return 2;
  }

  vurnu::frontend::AudioOptions options;
  if (!vurnu::frontend::ParseAudioOption(audio_option, options) ||
      options.kind == vurnu::frontend::AudioKind::kNone) {
    std::cerr << "vurnu-play: --audio must be device or wav:FILE\n";
    return 2;
  }
  options.speaker_filter = speaker_filter;
  options.program_name = "vurnu-play";
  if (!speaker_log.empty()) options.speaker_log_path = vurnu::app::PathFromUtf8(speaker_log);

  // A WAV file is rendered as fast as it can be, on the virtual clock.
  vurnu::machine::NullStreams streams;
  vurnu::machine::Machine machine(options.kind == vurnu::frontend::AudioKind::kWav
                                      ? vurnu::machine::ClockKind::kVirtual
                                      : vurnu::machine::ClockKind::kReal,
                                  streams);
  int exit_code = 0;
  try {
    auto output = vurnu::frontend::OpenAudio(machine, options);
    vurnu::sound::Sound sound(machine);
    output->Start();
    machine.StartClock();
    try {
      sound.PlayMusic(music);
      // Let background music and a foreground tune's last note play out.
      machine.WaitForPlayer([] { return false; });
    } catch (const vurnu::console::ProgramStop& stop) {
      if (stop.kind == vurnu::console::StopKind::kFatal) {
        std::cerr << "vurnu-play: " << vurnu::console::ErrorMessage(stop.error_number) << '\n';
        exit_code = 1;
      }
    }
    sound.StopPlayer();
    machine.StopClock();
    output->Close();
  } catch (const vurnu::frontend::AudioError& error) {
    std::cerr << "vurnu-play: " << error.what() << '\n';
    return 1;
  }
  return exit_code;
}

}  // namespace

int main(int argc, char** argv) {
  return vurnu::app::RunToolMain("vurnu-play", argc, argv, Play);
}
