# SPDX-License-Identifier: GPL-2.0-or-later
# shellcheck shell=bash
# The test command's stages, sourced by scripts/test.sh. Each stage's output goes to its own log
# under build/logs; the screen gets one line per stage with its name, its result and how long it
# took, and the failures' own output. The counts of passed and failed tests add up over all
# stages; a stage that is not a test run (a build, a check) counts as one test.

stage_logs=build/logs
stages_passed=0
stages_failed=0
stages_skipped=0
stages_started=$SECONDS
failed_stages=()   # their names
skipped_tests=()   # "stage: test (why)"
mkdir -p "$stage_logs"

# 75 seconds as "1 min 15 s".
format_seconds() {
  local seconds=$1
  if ((seconds >= 60)); then
    printf '%d min %02d s' $((seconds / 60)) $((seconds % 60))
  else
    printf '%d s' "$seconds"
  fi
}

# The log file of a stage: its name with every run of other characters made one dash.
stage_log() {
  echo "$stage_logs/$(tr -cs 'a-z0-9' '-' <<<"${1,,}" | sed 's/-$//').log"
}

# One line: the stage's name padded to a column, then what came of it.
print_stage_line() {
  printf '%-26s %s\n' "$1" "$2"
}

# record_stage NAME STATUS STARTED PASSED FAILED SKIPPED: adds the stage's counts to the totals
# and prints its line; STARTED is the value $SECONDS had when it began.
record_stage() {
  local name=$1 status=$2 started=$3 passed=$4 failed=$5 skipped=$6 took counts
  took=$(format_seconds $((SECONDS - started)))
  ((status == 0 || failed > 0)) || failed=1  # broke as a whole, before it could count
  ((status == 0 && failed == 0)) || failed_stages+=("$name")
  stages_passed=$((stages_passed + passed))
  stages_failed=$((stages_failed + failed))
  stages_skipped=$((stages_skipped + skipped))
  counts="$passed passed, $failed failed"
  ((skipped == 0)) || counts+=", $skipped skipped"
  if ((status == 0)); then
    print_stage_line "$name" "$counts ($took)"
  else
    print_stage_line "$name" "FAILED: $counts ($took); log: $(stage_log "$name")"
  fi
}

# run_stage NAME COMMAND...: a build or a check. Counts as one test; on failure shows the end of
# its log. Returns the command's status, so that the stages after it can be left out.
run_stage() {
  local name=$1 log started=$SECONDS status=0
  shift
  log=$(stage_log "$name")
  "$@" >"$log" 2>&1 </dev/null || status=$?
  local took
  took=$(format_seconds $((SECONDS - started)))
  if ((status == 0)); then
    stages_passed=$((stages_passed + 1))
    print_stage_line "$name" "ok ($took)"
  else
    stages_failed=$((stages_failed + 1))
    failed_stages+=("$name")
    print_stage_line "$name" "FAILED ($took, exit code $status); log: $log"
    tail -n 40 "$log" | sed 's/^/    /'
  fi
  return $status
}

# The sum over the JUnit-style reports in a folder of their first attribute NAME="N" each.
report_count() {
  local name=$1 folder=$2 report value total=0
  for report in "$folder"/*.xml; do
    [[ -f "$report" ]] || continue
    value=$(grep -o -m 1 "$name=\"[0-9]*\"" "$report" | head -n 1 | grep -o '[0-9]\+' || true)
    total=$((total + ${value:-0}))
  done
  echo "$total"
}

# The skipped tests of the JUnit-style reports in a folder, one a line, each with why where the
# report says it: GoogleTest's skip message (in its own report, or the line after "Skipped" in
# what it printed under ctest), or else the first line a ctest test printed.
skipped_in_reports() {
  local report
  for report in "$1"/*.xml; do
    [[ -f "$report" ]] || continue
    awk '
      /<testcase / {
        match($0, / name="[^"]*"/); name = substr($0, RSTART + 7, RLENGTH - 8)
        # GoogleTest names the suite apart, ctest gives the name again.
        if (match($0, /classname="[^"]*"/)) {
          suite = substr($0, RSTART + 11, RLENGTH - 12)
          if (suite != name) name = suite "." name
        }
        skipped = 0; why = ""; first_line = ""; after_skip_line = 0
      }
      /<skipped/ {
        skipped = 1
        if (match($0, /message="[^"]*"/)) {
          message = substr($0, RSTART + 9, RLENGTH - 10)
          sub(/.*&#x0A;/, "", message)  # after the file and line
          if (message !~ /^SKIP_(RETURN_CODE|REGULAR_EXPRESSION_MATCHED)/) why = message
        }
      }
      # A GoogleTest run under ctest: the reason is the line after "file:line: Skipped".
      skipped && after_skip_line && why == "" { why = $0; after_skip_line = 0 }
      skipped && /: Skipped$/ { after_skip_line = 1 }
      /<system-out>/ && skipped {
        first_line = $0; sub(/.*<system-out>/, "", first_line)
        sub(/<\/system-out>.*/, "", first_line)
      }
      /<\/testcase>/ && skipped {
        if (why == "") why = first_line
        print name (why == "" ? "" : " (" why ")"); skipped = 0
      }
    ' "$report"
  done
}

# run_test_stage NAME REPORTS COMMAND...: a test run that leaves JUnit-style reports (ctest's
# --output-junit, GoogleTest's --gtest_output=xml) in the folder REPORTS. Its tests are counted
# one by one; on failure the failed tests' output is shown.
run_test_stage() {
  local name=$1 reports=$2 log started=$SECONDS status=0
  shift 2
  log=$(stage_log "$name")
  rm -rf "$reports"
  mkdir -p "$reports"
  "$@" >"$log" 2>&1 </dev/null || status=$?
  local tests failed skipped passed
  tests=$(report_count tests "$reports")
  failed=$(($(report_count failures "$reports") + $(report_count errors "$reports")))
  skipped=$(cat "$reports"/*.xml 2>/dev/null | grep -c "<skipped" || true)
  local test
  while IFS= read -r test; do
    skipped_tests+=("$name: $test")
  done < <(skipped_in_reports "$reports")
  passed=$((tests - failed - skipped))
  ((passed >= 0)) || passed=0
  record_stage "$name" "$status" "$started" "$passed" "$failed" "$skipped"
  ((status == 0)) || show_failed_tests "$log"
  return $status
}

# run_fuzz_stage NAME BUILD_DIR SECONDS: every fuzz target of the build, each one a test; the
# targets' summary lines (and a crash's report) are shown under the stage's line.
run_fuzz_stage() {
  local name=$1 build_dir=$2 seconds=$3 log started=$SECONDS status=0
  log=$(stage_log "$name")
  tests/fuzz/run_fuzzers.sh "$build_dir" "$seconds" >"$log" 2>&1 </dev/null || status=$?
  local targets clean
  targets=$(grep -c '^[A-Za-z0-9_]*_fuzzer: ' "$log" || true)
  clean=$(grep -c '^[A-Za-z0-9_]*_fuzzer: .*, 0 crashes$' "$log" || true)
  record_stage "$name" "$status" "$started" "$clean" $((targets - clean)) 0
  sed 's/^/    /' "$log"
  return $status
}

# The output of each failed test in a ctest or GoogleTest log, or the log's end when it names
# none (a run that broke as a whole).
show_failed_tests() {
  local log=$1 shown
  shown=$(awk '
    # ctest: a failed result line, then that test output up to the next test.
    /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / { showing = ($0 !~ / Passed +[0-9.]+ sec$/ && $0 !~ /Skipped/) }
    /^ +Start +[0-9]+: / { showing = 0 }
    # GoogleTest: from a test start to its FAILED line.
    /^\[ RUN      \]/ { block = $0 "\n"; in_test = 1; next }
    in_test && /^\[       OK \]/ { in_test = 0; block = ""; next }
    in_test && /^\[  FAILED  \]/ { printf "%s%s\n", block, $0; in_test = 0; block = ""; next }
    in_test { block = block $0 "\n"; next }
    showing { print }
    /^The following tests FAILED:/ { listing = 1 }
    listing { print }
  ' "$log" | head -n 300)
  if [[ -z "$shown" ]]; then
    shown=$(tail -n 40 "$log")
  fi
  [[ -z "$shown" ]] || sed 's/^/    /' <<<"$shown"
}

# The skipped tests and the failed stages by name, then the closing line, which CI reads: the
# tests of every stage added up (skipped ones passed nothing) and the time it all took.
print_summary() {
  local line
  if ((stages_skipped > 0)); then
    echo "$stages_skipped skipped (they need what this build lacks):"
    for line in "${skipped_tests[@]}"; do echo "    $line"; done
  fi
  if ((${#failed_stages[@]} > 0)); then
    echo "Failed stages:"
    for line in "${failed_stages[@]}"; do echo "    $line; log: $(stage_log "$line")"; done
  fi
  echo "All stages took $(format_seconds $((SECONDS - stages_started)))."
  # The counts alone on the last line, where test harnesses look for them.
  echo "$stages_passed passed, $stages_failed failed"
}
