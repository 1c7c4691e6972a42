#!/usr/bin/env bash
# The example studies keep working and keep showing what their comments say:
#   study_examples.sh CLI EXAMPLES CASES WORK [full|quick]
# Every examples/*.study names its command in its comment header and lists its runs with
# --dry-run. `full` (the default) then runs every example and checks the figures its comment
# quotes against its CSV; `quick` runs only the smallest one, for builds that run slowly. The
# first lines of that one's CSV are the README's worked study (CASES/readme_study_example.csv).
set -euo pipefail

cli=$(realpath -- "$1")
examples=$(realpath -- "$2")
cases=$(realpath -- "$3")
work=$4
mode=${5:-full}
rm -rf -- "$work"
mkdir -p -- "$work"
cd -- "$work"

failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

shopt -s nullglob
studies=("$examples"/*.study)
((${#studies[@]} > 0)) || { echo "FAILED: no study in $examples" >&2; exit 1; }
# The runs a dry run announces, with one line for each of them.
for study in "${studies[@]}"; do
  name=$(basename -- "$study" .study)
  grep -qE "^#   vanesim-cli study $name\.study( |$)" "$study" || fail "$name.study names no command to run it"
  "$cli" study "$study" --dry-run >"$name.runs" || { fail "$name.study: --dry-run failed"; continue; }
  runs=$(sed -n '1s/^\([0-9][0-9]*\) runs: .*/\1/p' "$name.runs")
  [[ -n $runs ]] || { fail "$name.study: the listing does not start with its number of runs"; continue; }
  [[ $(wc -l <"$name.runs") == $((runs + 1)) ]] || fail "$name.study: $runs runs announced, $(($(wc -l <"$name.runs") - 1)) listed"
  echo "$name.study: $runs runs"
done

# Runs an example into NAME.csv: its header and one row per listed run, none of them a fault.
run() {
  local name=$1 runs
  "$cli" study "$examples/$name.study" -j 2 --quiet -o "$name.csv" || { fail "$name.study did not run"; return 1; }
  runs=$(($(wc -l <"$name.runs") - 1))
  [[ $(wc -l <"$name.csv") == $((runs + 1)) ]] || fail "$name.csv: not a header and $runs rows"
  ! grep -q ',fault: ' "$name.csv" || fail "$name.csv: a run faulted"
  # The checks below split on commas: the examples type no value that needs quoting.
  ! grep -q '"' "$name.csv" || fail "$name.csv: a quoted field"
}

# expect FILE WHERE CLAIM TEXT: every row of FILE that WHERE selects (at least one) meets CLAIM.
# Both are awk conditions over the row, with n("column") its number and s("column") its text.
expect() {
  local file=$1 where=$2 claim=$3 text=$4 verdict
  verdict=$(awk -F, '
    function n(name) { return $(col[name]) + 0 }
    function s(name) { return $(col[name]) }
    NR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next }
    ('"$where"') { matched++; if (!('"$claim"')) { bad++; if (!first) first = "run " $1 } }
    END { if (!matched) print "no row selected"; else if (bad) print bad " of " matched " rows do not, the first " first }
  ' "$file")
  if [[ -n $verdict ]]; then fail "$file: $text: $verdict"; else echo "  ok: $text"; fi
}

run course_step_vane_tc && {
  csv=course_step_vane_tc.csv
  cmp -- "$cases/readme_study_example.csv" <(head -n 4 $csv) || fail "the README's worked study shows other lines"
  expect $csv 'n("EdTcVRot") == 0.5' 'n("overshoot_pct") > 43 && n("overshoot_pct") < 43.5 && n("settling_time") < 5' \
    "a slow vane overshoots by 43 % and settles in 4.9 s"
  expect $csv 'n("EdTcVRot") == 3' 'n("overshoot_pct") > 9.5 && n("overshoot_pct") < 9.7' "9.6 % at the start's 3"
  expect $csv 'n("EdTcVRot") >= 2 && n("EdTcVRot") <= 12' 's("settling_time") != "" && n("settling_time") < 1.41' \
    "settles within 1.4 s from 2 on"
  expect $csv 'n("EdTcVRot") == 10' 'n("overshoot_pct") < 3.2' "3.2 % at 10"
  expect $csv 'n("EdTcVRot") >= 12' 'n("reversals_per_min") > 120' "the rudder chatters from 12 on"
  expect $csv 'n("EdTcVRot") == 16' 's("settling_time") == ""' "no settling at 16"
}

[[ $mode == quick ]] && { ((failures == 0)) && echo "passed"; exit $((failures > 0)); }

run turn_change_vs_speed && {
  csv=turn_change_vs_speed.csv
  expect $csv 'n("EdTcTrnChange") == 2 && n("EdSpeed") >= 2 && n("EdSpeed") <= 4' \
    's("status") == "ok" && n("rms_error") > 43.9 && n("rms_error") < 52 && n("in_band") < 0.02 && n("rudder_max") == 45' \
    "at 2 and 2 to 4 m/s the course swings without reaching the bound"
  expect $csv 'n("EdTcTrnChange") == 2 && n("EdSpeed") >= 2 && n("EdSpeed") <= 4' \
    'n("max_error") > 67 && n("max_error") < 81.5 && n("mean_error") < 0.2 && n("mean_error") > -0.2' \
    "up to 67 to 81 degrees either side"
  expect $csv 'n("EdTcTrnChange") == 2 && (n("EdSpeed") == 1 || n("EdSpeed") >= 5)' 'n("rms_error") < 1.25' \
    "1 m/s and 5 to 6 m/s beside them steer"
  expect $csv 'n("EdTcTrnChange") >= 2.5 && n("EdSpeed") >= 2 && n("EdSpeed") <= 5' 's("status") == "diverged"' \
    "from 2.5 on the course reaches the bound at 2 to 5 m/s"
  expect $csv 'n("EdTcTrnChange") >= 3.5 && n("EdSpeed") == 1' 's("status") == "diverged"' "and from 3.5 on at 1 m/s"
  expect $csv 'n("EdSpeed") == 6' 's("status") == "ok" && n("rms_error") < 0.5' "6 m/s stays steady"
  expect $csv 'n("EdTcTrnChange") < 2' 's("status") == "ok" && n("in_band") > 0.25' "below 2 every speed steers"
}

run vane_types_wind && {
  csv=vane_types_wind.csv
  expect $csv 's("Vane") == "USU" && n("EdWindSpeed") >= 3' 'n("rms_error") < 1.55 && n("in_band") >= 0.79' \
    "USU from 3 m/s"
  expect $csv 's("Vane") == "USD" && n("EdWindSpeed") <= 3' 'n("rms_error") > 16.9 && n("rms_error") < 19.5' \
    "USD at 1 to 3 m/s"
  expect $csv 's("Vane") == "USD" && n("EdWindSpeed") >= 4 && n("EdWindSpeed") <= 7' 'n("rudder_max") == 45' \
    "USD's rudder at its stop from 4 to 7 m/s"
  expect $csv 's("Vane") == "USD" && n("EdWindSpeed") == 10' 'n("rms_error") > 1.25 && n("rms_error") < 1.35' \
    "USD at 10 m/s"
}

run sea_states && {
  csv=sea_states.csv
  expect $csv 'NR > 1' 's("status") == "ok" && n("rms_error") > 0.97 && n("rms_error") < 1.035' "rms_error over the seeds"
  expect $csv 'NR > 1' 'n("max_error") > 2.3 && n("max_error") < 3.05 && n("in_band") > 0.955 && n("in_band") < 0.98' \
    "max_error and in_band over the seeds"
  expect $csv 'NR > 1' 's("heel_max") == heel || (NR == 2 && (heel = s("heel_max")) != "")' "the same heel_max in every run"
}

((failures == 0)) || exit 1
echo "passed"
