#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds and runs every test: the format check; the release build with GCC and the same with
# clang (unit and end-to-end tests, the window under Xvfb, the terminal under tmux), and
# clang-tidy on our code with the release build's compile commands; the
# ASan+UBSan build; the core's unit tests built for WebAssembly and run under Node, with its
# number reader held against the release build's; the page played in headless Chromium; the
# threaded parts under TSan; the Windows build (mingw-w64) with its unit tests, golden runs and
# zip under Wine; a short fuzzing run of every fuzz target.
# One line per stage on the screen, each stage's output in build/logs; at the end the skipped
# tests and the failed stages by name, and a last line that counts the passed and failed tests
# of all stages and gives the whole time. Exits with 1 when anything failed.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/stages.sh
source scripts/lib/stages.sh

scripts/install-deps.sh test
jobs=$(nproc)
# Sanitizer reports with a whole stack, named by the symbolizer the packages above bring.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
echo "Testing with $jobs jobs; the logs are in $stage_logs/"

# configure_and_build PRESET [TARGET...]
configure_and_build() {
  local preset=$1
  shift
  local targets=()
  (($# == 0)) || targets=(--target "$@")
  cmake --preset "$preset" && cmake --build --preset "$preset" -j "$jobs" "${targets[@]}"
}

# run_gtest_suites REPORTS EXECUTABLE...: each GoogleTest executable with its report in REPORTS.
run_gtest_suites() {
  local reports=$1 status=0 executable
  shift
  for executable in "$@"; do
    "$executable" --gtest_brief=1 --gtest_output="xml:$reports/$(basename "$executable").xml" ||
      status=1
  done
  return $status
}

run_stage "format check" scripts/check-format.sh || true

# wasm after release: its number reader's probe is compared with the release build's.
for preset in release clang asan-ubsan wasm; do
  if run_stage "$preset: build" configure_and_build "$preset"; then
    [[ $preset != release ]] || run_stage "clang-tidy" scripts/clang-tidy.sh build/release || true
    reports=$PWD/$stage_logs/$preset-reports
    run_test_stage "$preset: tests" "$reports" \
      ctest --preset "$preset" -j "$jobs" --output-junit "$reports/ctest.xml" || true
  fi
done

# The page in headless Chromium, played as the release build's headless runs of the same keys.
if [[ -f build/wasm/page/vurnu.wasm && -x build/release/src/app/vurnu ]]; then
  reports=$PWD/$stage_logs/browser-reports
  run_test_stage "browser: page in Chromium" "$reports" \
    /usr/bin/python3 tests/frontend/browser/page_test.py --page build/wasm/page \
    --vurnu build/release/src/app/vurnu --data-dir assets --junit "$reports/page.xml" || true
fi

# The threaded parts: player, audio device, machine waits, real-clock game runs.
tsan_targets=(vurnu_sound_tests vurnu_audio_tests vurnu_e2e_tests)
if run_stage "tsan: build" configure_and_build tsan "${tsan_targets[@]}"; then
  tsan_executables=()
  for target in "${tsan_targets[@]}"; do
    tsan_executables+=("$(find build/tsan/tests -type f -name "$target" | head -n 1)")
  done
  reports=$PWD/$stage_logs/tsan-reports
  run_test_stage "tsan: tests" "$reports" run_gtest_suites "$reports" "${tsan_executables[@]}" ||
    true
fi

# The Windows build, its libraries built once into build/windows-deps, run under Wine in a
# fresh prefix of its own (no display for the headless runs; the zip's window under Xvfb).
windows_prefix() {
  rm -rf "$WINEPREFIX"
  wine wineboot -i
  wineserver -w
}
export WINEPREFIX=$PWD/build/windows/wine-prefix WINEDEBUG=-all
if run_stage "windows: build and zip" env VURNU_JOBS="$jobs" scripts/build-windows.sh &&
   run_stage "windows: Wine prefix" windows_prefix; then
  reports=$PWD/$stage_logs/windows-reports
  # Wine's waits and threads keep their own time on a loaded machine, and a test of the real
  # clock's timing can miss its moment there now and then: each test gets three tries. What
  # this stage checks is that the Windows build computes what the Linux build does.
  run_test_stage "windows: tests under Wine" "$reports" \
    ctest --preset windows -j "$jobs" --repeat until-pass:3 --output-junit "$reports/ctest.xml" ||
    true
  run_stage "windows: zip under Wine" tests/windows/wine_test.sh \
    "$(ls build/windows/vurnu-*-windows-x86_64.zip)" build/windows/wine-test || true
fi

if run_stage "fuzz: build" configure_and_build fuzz; then
  run_fuzz_stage "fuzz: 20 s per target" build/fuzz 20 || true
fi

print_summary
((stages_failed == 0))
