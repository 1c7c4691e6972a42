#!/usr/bin/env bash
# vanesim-cli study killed by its PID at random moments and resumed, each time with another -j:
# no finished row ever leaves the disk (the file and the rows a resume set aside, FILE.kept,
# hold every row they held before), and the file ends with the bytes of an uninterrupted study.
# The same for a file whose rows were deleted in the middle (the rows after the gap are set
# aside before the file is cut), for two SIGINTs, and for the record files of runs killed under way.
#   study_kills.sh CLI WORK [STEPS [SEED]]
# STEPS makes each run last long enough to be killed in the middle; SEED repeats a trial (the
# seed used is printed).
set -euo pipefail
# shellcheck source=study_test_lib.sh
source "$(dirname -- "${BASH_SOURCE[0]}")/study_test_lib.sh"

cli=$1
work=$2
steps=${3:-50000}
seed=${4:-$(($(date +%s) % 32768))}
RANDOM=$seed
echo "seed $seed"
rm -rf -- "$work"
mkdir -p -- "$work"
cd -- "$work"

FAIL_CONTEXT="seed $seed"
# The complete lines of the files named: a line cut by a kill is no row yet.
complete_lines() {
  local f
  for f in "$@"; do
    [[ -f $f ]] && head -n "$(wc -l <"$f")" -- "$f"
  done
  return 0
}
# Every row of the file $1 is in the file $2 or in $2.kept.
all_kept() {
  local lost
  lost=$(comm -23 <(sort -u "$1") <(complete_lines "$2" "$2.kept" | sort -u))
  [[ -z $lost ]] || fail "rows lost from $2: $lost"
}
# Sleeps a random moment from 20 ms to $window_ms ms, that window widened by a twentieth for
# each of the $1 kills before (default 0): on a loaded machine, where a run takes longer than the
# window, the kills still end, as every resume gets further before its kill.
window_ms=800
random_sleep() {
  local ms=$((window_ms * (20 + ${1:-0}) / 20))
  local pick=$((20 + (RANDOM * 32768 + RANDOM) % (ms - 19)))
  sleep "$((pick / 1000)).$(printf '%03d' $((pick % 1000)))"
}

cat >long.study <<STUDY
vary Seed range 1 24 24
click CbWave
step $steps
STUDY
started=$(date +%s%N)
"$cli" study long.study -j 3 --quiet -o whole.csv
# The window covers about four runs at this machine's present speed (24 runs took the time of
# eight on three workers), and at least 0.8 s.
run_ms=$((($(date +%s%N) - started) / 8000000))
((4 * run_ms > window_ms)) && window_ms=$((4 * run_ms))
echo "kill window 20 to $window_ms ms"

# Kills resumes of $1 at random moments, each with a random -j, until one finishes; after each
# kill checks that no row that was there before is lost.
kill_until_done() {
  local file=$1 pid status attempts=0
  while true; do
    complete_lines "$file" "$file.kept" | sort -u >before.txt
    "$cli" study long.study -j $((RANDOM % 4 + 1)) --quiet --resume -o "$file" 2>resume-err.txt &
    pid=$!
    random_sleep "$attempts"
    kill -KILL "$pid" 2>/dev/null || true
    status=0
    wait "$pid" 2>/dev/null || status=$?
    all_kept before.txt "$file"
    if [[ $status == 0 ]]; then
      echo "  finished after $attempts kills"
      return 0
    fi
    [[ $status == 137 ]] || fail "a resume ended with status $status: $(cat resume-err.txt)"
    ((++attempts < 200)) || fail "no resume finished in 200 attempts"
  done
}

echo "a study killed at random moments, resumed with another -j each time"
"$cli" study long.study -j 2 --quiet -o killed.csv &
pid=$!
random_sleep
kill -KILL "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
kill_until_done killed.csv
same whole.csv killed.csv
[[ ! -e killed.csv.kept && ! -e killed.csv.lock ]] || fail "a side file or a lock stayed behind"

echo "a file with rows deleted in the middle, resumed and killed at random moments"
{
  head -n 4 whole.csv
  sed -n '9,14p;17p;19,$p' whole.csv
} >gaps.csv
cp whole.csv.provenance gaps.csv.provenance
kill_until_done gaps.csv
same whole.csv gaps.csv
[[ ! -e gaps.csv.kept ]] || fail "the side file stayed behind"

echo "two SIGINTs: the file holds complete rows, status 130, and the resume completes it"
{
  head -n 3 whole.csv
  sed -n '12,$p' whole.csv
} >twice.csv
cp whole.csv.provenance twice.csv.provenance
"$cli" study long.study -j 2 --quiet --resume -o twice.csv &
pid=$!
for ((i = 0; i < 600; i++)); do
  [[ -e twice.csv.kept ]] && break
  sleep 0.01
done
sleep 0.05
kill -INT "$pid"
sleep 0.05
kill -INT "$pid" 2>/dev/null || true
status=0
wait "$pid" || status=$?
[[ $status == 130 ]] || fail "two SIGINTs ended with status $status, not 130"
[[ $(tail -c 1 twice.csv | od -An -c | tr -d ' ') == '\n' ]] || fail "the last line is cut"
all_kept <(sed -n '2,3p;12,$p' whole.csv) twice.csv
"$cli" study long.study -j 4 --quiet --resume -o twice.csv
same whole.csv twice.csv

echo "the runs' own record files after a kill and a resume: each as one run writes it"
mkdir -p rec-whole rec-killed
for which in whole killed; do
  cat >"rec-$which.study" <<STUDY
vary Seed range 1 8 8
click CbWave
record rec-$which/r{run}.csv
step $((steps / 2))
STUDY
done
"$cli" study rec-whole.study -j 2 --quiet -o rec-whole.csv
"$cli" study rec-killed.study -j 4 --quiet -o rec-killed.csv &
pid=$!
wait_for_rows rec-killed.csv 2
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
"$cli" study rec-killed.study -j 3 --quiet --resume -o rec-killed.csv
for ((k = 0; k < 8; k++)); do
  # A run under way at the kill starts its file afresh when it runs again: no second copy.
  same "rec-whole/r$k.csv" "rec-killed/r$k.csv"
done

echo "done"
