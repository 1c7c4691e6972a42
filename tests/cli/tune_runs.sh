#!/usr/bin/env bash
# vanesim-cli tune across processes: the same bytes at -j 1 and -j 8; the CSV's front column is
# the non-dominated set of its feasible rows, and a front written into a pipe is followed by its
# report; --best followed by the tune file's script is the best point's run; --resume after a
# kill, after a cut line and after SIGINT ends with the bytes of an uninterrupted tune, and a file
# of another tune is refused.
#   tune_runs.sh CLI WORK [STEPS]
# STEPS makes each run of the long tune last long enough to be stopped in the middle.
set -euo pipefail
# shellcheck source=study_test_lib.sh
source "$(dirname -- "${BASH_SOURCE[0]}")/study_test_lib.sh"

cli=$1
work=$2
steps=${3:-20000}
rm -rf -- "$work"
mkdir -p -- "$work"
cd -- "$work"

cat >front.tune <<'TUNE'
tune EdTcVRot log 0.5 20
tune EdVSturnTrm 0.05 3
tune CbWCA 0 1
minimize rms_error
minimize rudder_rate_rms
subject rudder_max <= 8
seeds 1 2
budget 64
click CbWave
step 300
TUNE

echo "the same bytes at 1 and 8 workers"
"$cli" tune front.tune -j 1 --quiet -o one.csv --best one.vsc >one.txt
"$cli" tune front.tune -j 8 --quiet -o eight.csv --best eight.vsc >eight.txt
same one.csv eight.csv
same one.txt eight.txt
same one.vsc eight.vsc
grep -qx 'command=tune' one.csv.provenance || fail "one.csv.provenance does not say that a tune made it"
cmp -s <(grep -v '^#' one.csv.provenance) <(grep -v '^#' eight.csv.provenance) || fail "-j changed the provenance"
[[ $(lines one.csv) == 65 ]] || fail "one.csv has $(lines one.csv) lines, not 65"

echo "the front column: the feasible rows no feasible row dominates"
awk -F, '
  NR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next }
  { n++; a[n] = $(col["objective1"]) + 0; b[n] = $(col["objective2"]) + 0
    ok[n] = $(col["feasible"]); front[n] = $(col["front"]); eval[n] = $1 }
  END {
    for (i = 1; i <= n; i++) {
      on = ok[i] == 1
      for (j = 1; j <= n && on; j++)
        if (ok[j] == 1 && a[j] <= a[i] && b[j] <= b[i] && (a[j] < a[i] || b[j] < b[i])) on = 0
      if (on != front[i]) { print "eval " eval[i] ": front " front[i] ", should be " on; bad = 1 }
      shown += front[i]
    }
    if (!shown) { print "no point on the front"; bad = 1 }
    exit bad
  }' one.csv || fail "the front column is not the non-dominated set"

echo "a front written into a pipe: the rows as they were written, then the report"
"$cli" tune front.tune -j 4 --quiet -o /dev/stdout | cat >piped.txt || fail "a tune into a pipe failed"
same <(head -n 65 piped.txt | cut -d, -f1-27) <(cut -d, -f1-27 one.csv)
same <(tail -n +66 piped.txt) one.txt

echo "--best and the tune file's script give the point's run"
cat >best.tune <<'TUNE'
tune EdTcVRot log 0.5 20
tune EdHeel 5 25
tune Vane USU USD
minimize rms_error
seeds 3 3
budget 16
click CbWave
step 300
TUNE
"$cli" tune best.tune -j 4 --quiet -o best.csv --best best.vsc >best.txt
grep -q '^key EdHeel 13$' best.vsc || fail "best.vsc presses no Enter in EdHeel"
eval=$(sed -n 's/^best: eval \([0-9]*\) .*/\1/p' best.txt)
[[ -n $eval ]] || fail "best.txt names no best point"
{ cat best.vsc; sed -n '/^click CbWave/,$p' best.tune; echo metrics; } >replay.vsc
printed=$("$cli" replay.vsc | sed -n 's/^rms_error=//p')
written=$(awk -F, -v e="$eval" 'NR == 1 { for (i = 1; i <= NF; i++) col[$i] = i } $1 == e { print $(col["rms_error"]) }' best.csv)
[[ -n $printed && $printed == "$written" ]] || fail "the replayed best point has rms_error $printed, the CSV $written"

echo "resume: a file of another tune is refused, a complete one stays as it is, a cut one ends whole"
refused 2 "input_sha256" tune front.tune --resume -o best.csv
cp best.csv no-provenance.csv
refused 2 "no-provenance.csv has no provenance" tune front.tune --resume -o no-provenance.csv
refused 2 "is the same file as the tune file" tune front.tune -o front.tune
cp one.csv complete.csv
cp one.csv.provenance complete.csv.provenance
"$cli" tune front.tune --resume --quiet -o complete.csv >complete.txt
same one.csv complete.csv
same one.txt complete.txt
head -c 3000 one.csv >cut.csv
cp one.csv.provenance cut.csv.provenance
"$cli" tune front.tune --resume --quiet -j 3 -o cut.csv >cut.txt
same one.csv cut.csv
same one.txt cut.txt

cat >long.tune <<TUNE
tune EdTcVRot log 0.5 20
tune EdVSturnTrm 0.05 3
minimize rms_error + 0.3*rudder_rate_rms
budget 40
click CbWave
step $steps
TUNE
"$cli" tune long.tune -j 2 --quiet -o long-whole.csv >long-whole.txt

echo "resume after the process was killed"
"$cli" tune long.tune -j 2 --quiet -o killed.csv >/dev/null &
pid=$!
wait_for_rows killed.csv 4
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
rows=$(($(lines killed.csv) - 1))
((rows < 40)) || fail "the tune finished before it was killed; give it more steps"
echo "  killed after $rows rows"
"$cli" tune long.tune -j 3 --quiet --resume -o killed.csv >killed.txt
same long-whole.csv killed.csv
same long-whole.txt killed.txt

echo "SIGINT: the finished points stay, the best so far is printed, exit status 130"
"$cli" tune long.tune -j 2 --quiet -o interrupted.csv >interrupted.txt 2>interrupted.err &
pid=$!
wait_for_rows interrupted.csv 4
kill -INT "$pid"
status=0
wait "$pid" || status=$?
[[ $status == 130 ]] || fail "an interrupted tune exited with $status, not 130"
rows=$(($(lines interrupted.csv) - 1))
((rows < 40)) || fail "the tune finished before it was interrupted; give it more steps"
[[ $(tail -c 1 interrupted.csv | od -An -c | tr -d ' ') == '\n' ]] || fail "the last line is cut"
same interrupted.csv <(head -n "$((rows + 1))" long-whole.csv)
grep -q '^interrupted: the best so far$' interrupted.txt || fail "no best so far: $(cat interrupted.txt)"
grep -q '^best: eval ' interrupted.txt || fail "no best point: $(cat interrupted.txt)"
grep -q "interrupted: $rows of 40 evaluations done" interrupted.err || fail "stderr: $(cat interrupted.err)"
echo "  interrupted after $rows rows"
"$cli" tune long.tune -j 3 --quiet --resume -o interrupted.csv >resumed.txt
same long-whole.csv interrupted.csv
same long-whole.txt resumed.txt

echo "done"
