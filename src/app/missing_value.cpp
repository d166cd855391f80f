// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/missing_value.h"

#include <string_view>

namespace vurnu::app {

std::string FindMissingValue(const CLI::App& cli, int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--") break;  // the rest are positional
    if (!argument.starts_with("--")) continue;
    const std::size_t equals = argument.find('=');
    const std::string name(argument.substr(0, equals));
    const CLI::Option* option = cli.get_option_no_throw(name);
    if (option == nullptr || option->get_items_expected_min() == 0) continue;  // unknown, a flag
    if (equals != std::string_view::npos) {
      if (equals + 1 == argument.size()) return name + " needs a value (none after the =)";
      continue;
    }
    // A value of its own may be "-" (a common name for standard output), but not an option.
    const bool value_follows = i + 1 < argc && !(argv[i + 1][0] == '-' && argv[i + 1][1] != '\0');
    if (!value_follows) return name + " needs a value";
    if (argv[i + 1][0] == '\0') return name + " needs a value (an empty one)";
    ++i;
  }
  return {};
}

}  // namespace vurnu::app
