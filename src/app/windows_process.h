// SPDX-License-Identifier: GPL-2.0-or-later
// What a Windows program sets up before anything else: the command line as UTF-8 (Windows
// keeps it in UTF-16), the console's output in UTF-8, and where the program itself lies.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vurnu::app {

class Utf8CommandLine {
 public:
  // The process's own command line, from GetCommandLineW.
  Utf8CommandLine();
  int argc() const { return static_cast<int>(pointers_.size()) - 1; }
  char** argv() { return pointers_.data(); }

 private:
  std::vector<std::string> arguments_;
  std::vector<char*> pointers_;  // argv's form, ending with a null pointer
};

// The console shows what is written to it as UTF-8 (it is left so at the end, as any console
// program of today expects it).
void UseUtf8Console();

// The folder of the running .exe, where the zip puts the data files.
std::filesystem::path ExecutableDirectory();

// Two C runtime descriptors that write to the same file, pipe or console.
bool SameHostFile(int first_fd, int second_fd);

}  // namespace vurnu::app
