#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds and runs every test: the release build and the ASan+UBSan build (unit and end-to-end
# tests, the window test under Xvfb, the terminal test under tmux), then a short fuzzing run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
jobs=$(nproc)

for preset in release asan-ubsan; do
  echo "=== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "=== $preset: tests"
  ctest --preset "$preset" -j "$jobs"
done

echo "=== tsan: the threaded parts (player, audio device, machine waits, real-clock game runs)"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs" --target vurnu_sound_tests vurnu_audio_tests vurnu_e2e_tests
for suite in sound frontend/audio e2e; do
  "build/tsan/tests/$suite/vurnu_${suite##*/}_tests" --gtest_brief=1
done

if [[ -x tests/fuzz/run_fuzzers.sh ]]; then
  echo "=== fuzz: configure, build and a short run of every target"
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$jobs" --target read_number_fuzzer load_image_fuzzer music_interpreter_fuzzer
  tests/fuzz/run_fuzzers.sh build/fuzz 20
fi
echo "=== all tests passed"
