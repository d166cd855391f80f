// SPDX-License-Identifier: GPL-2.0-or-later
// vurnu-picture: converts the title picture between PNG and the game's palette and image files.
#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>
#include <string>

#include "app/tool_main.h"
#include "app/utf8_path.h"
#include "export_picture.h"
#include "import_picture.h"
#include "tool_error.h"

namespace {

int Convert(int argc, char** argv) {
  namespace tool = vurnu::picture_tool;
  CLI::App app{"Converts the vurnu title picture between PNG and the game's .pal/.kuv pair.",
               "vurnu-picture"};
  app.set_version_flag("--version", std::string("vurnu-picture ") + VURNU_VERSION);
  constexpr const char* kSeeThePage = "See vurnu-picture(1).";
  app.footer(kSeeThePage);
  app.require_subcommand(1);

  std::string import_png;
  std::string import_base;
  CLI::App* import_command =
      app.add_subcommand("import", "Write OUT.pal and OUT.kuv from a 320x200 PNG");
  import_command->add_option("in.png", import_png, "PNG of 320x200 pixels, at most 256 colours")
      ->required();
  import_command->add_option("out", import_base, "Base name of the files to write")->required();
  import_command->footer(kSeeThePage);

  std::string export_base;
  std::string export_png;
  CLI::App* export_command =
      app.add_subcommand("export", "Write BASE.pal and BASE.kuv as the game shows them, as PNG");
  export_command->add_option("base", export_base, "Base name of the files to read")->required();
  export_command->add_option("out.png", export_png, "PNG to write")->required();
  export_command->footer(kSeeThePage);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int code = app.exit(error);
    return code == 0 ? 0 : 2;
  }

  try {
    using vurnu::app::PathFromUtf8;
    if (*import_command) tool::ImportPicture(PathFromUtf8(import_png), PathFromUtf8(import_base));
    if (*export_command) tool::ExportPicture(PathFromUtf8(export_base), PathFromUtf8(export_png));
  } catch (const tool::ToolError& error) {
    std::cerr << "vurnu-picture: " << error.what() << '\n';
    return 1;
  } catch (const std::exception& error) {
    std::cerr << "vurnu-picture: " << error.what() << '\n';
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return vurnu::app::RunToolMain("vurnu-picture", argc, argv, Convert);
}
