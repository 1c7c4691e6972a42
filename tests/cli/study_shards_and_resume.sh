#!/usr/bin/env bash
# vanesim-cli study across processes: shards merged equal one process; merges with a missing or
# a foreign part are refused; --resume after a killed study, after a cut line and after SIGINT
# ends with the bytes of an uninterrupted study, and a resumed study's plot with its plot. Rows set
# aside in FILE.kept are resumed, not run again, also when FILE was emptied or removed since.
#   study_shards_and_resume.sh CLI WORK [STEPS]
# STEPS makes each run of the long study last long enough to be stopped in the middle.
set -euo pipefail
# shellcheck source=study_test_lib.sh
source "$(dirname -- "${BASH_SOURCE[0]}")/study_test_lib.sh"

cli=$1
work=$2
steps=${3:-50000}
rm -rf -- "$work"
mkdir -p -- "$work"
cd -- "$work"

# The sidecar of result $1 beside result $2: what a stopped study leaves beside its rows.
provenance_of() { cp -- "$1.provenance" "$2.provenance"; }

cat >grid.study <<'STUDY'
vary EdTcTrnChange 1 1,5 2
vary EdSpeed range 2 4 4
click CbWave
step 150
STUDY

echo "one process, to a file and to standard output"
"$cli" study grid.study -j 2 --quiet -o whole.csv
"$cli" study grid.study -j 3 >stdout.csv
same whole.csv stdout.csv
[[ $(lines whole.csv) == 13 ]] || fail "whole.csv has $(lines whole.csv) lines, not 13"

echo "three shards merged"
for k in 0 1 2; do "$cli" study grid.study --shard "$k/3" -j 2 --quiet -o "part-$k.csv"; done
"$cli" study grid.study --merge part-2.csv part-0.csv part-1.csv -o merged.csv
same whole.csv merged.csv
"$cli" study grid.study --merge part-0.csv part-1.csv part-2.csv >merged-stdout.csv
same whole.csv merged-stdout.csv

echo "merges that are refused"
refused 2 "is in no part" study grid.study --merge part-0.csv part-2.csv -o bad.csv
[[ ! -e bad.csv ]] || fail "a refused merge wrote its output"
refused 2 "part-1.csv" study grid.study --merge part-0.csv part-1.csv part-1.csv part-2.csv
printf 'vary EdSpeed 2 3\nstep\n' >other.study
"$cli" study other.study --quiet -o other.csv
refused 2 "other.csv" study grid.study --merge part-0.csv part-1.csv part-2.csv other.csv
head -c -5 part-1.csv >cut-part.csv
provenance_of part-1.csv cut-part.csv
refused 2 "cut-part.csv" study grid.study --merge part-0.csv cut-part.csv part-2.csv
refused 1 "no-such-part.csv" study grid.study --merge part-0.csv no-such-part.csv
# More parts than the process may open files: refused before anything is written, and an older
# result of that name stays whole (the merge would have cut it to a torn file half-way).
printf 'vary EdSpeed range 2 4 40\nstep\n' >forty.study
"$cli" study forty.study --quiet -o forty.csv
for ((k = 0; k < 40; k++)); do "$cli" study forty.study --shard "$k/40" --quiet -o "forty-$k.csv"; done
cp forty.csv forty-merged.csv
provenance_of forty.csv forty-merged.csv
(
  ulimit -n 40
  refused 1 "a merge of 40 parts holds them open at once, and this process may open only 40 files" \
    study forty.study --merge forty-?.csv forty-??.csv -o forty-merged.csv
)
same forty.csv forty-merged.csv
"$cli" study forty.study --merge forty-?.csv forty-??.csv -o forty-merged.csv
same forty.csv forty-merged.csv

echo "resume: a file of another study is refused, a complete one stays as it is"
cp other.csv foreign.csv
provenance_of other.csv foreign.csv
refused 2 "foreign.csv" study grid.study --resume -o foreign.csv
same other.csv foreign.csv
cp whole.csv complete.csv
provenance_of whole.csv complete.csv
"$cli" study grid.study --resume --quiet -o complete.csv
same whole.csv complete.csv
"$cli" study grid.study --resume --quiet -o fresh.csv  # no file yet: a whole study
same whole.csv fresh.csv

echo "resume: a line cut in the middle, and a shard's part"
head -c 700 whole.csv >cut.csv
provenance_of whole.csv cut.csv
"$cli" study grid.study --resume --quiet -j 2 -o cut.csv
same whole.csv cut.csv
head -n 2 part-1.csv >part-1-cut.csv
provenance_of part-1.csv part-1-cut.csv
"$cli" study grid.study --shard 1/3 --resume --quiet -o part-1-cut.csv
same part-1.csv part-1-cut.csv
refused 2 "shard is 1/3 in the file's provenance, 2/3 here" study grid.study --shard 2/3 --resume -o part-1-cut.csv

echo "resume: rows an earlier resume set aside in FILE.kept, FILE emptied or removed by hand since"
# Run 4's row marked (samples 7), so that a row kept shows from one run again.
sed '6s/,ok,[0-9]*,/,ok,7,/' whole.csv >marked.csv
cmp -s whole.csv marked.csv && fail "run 4's row was not marked"
for how in emptied removed; do
  # What a resume of a file with a gap, killed after it had set the later rows aside, leaves.
  head -n 3 whole.csv >"$how.csv"
  { head -n 1 marked.csv && sed -n '6,$p' marked.csv; } >"$how.csv.kept"
  provenance_of whole.csv "$how.csv"
  if [[ $how == emptied ]]; then : >"$how.csv"; else rm -- "$how.csv"; fi
  "$cli" study grid.study --resume --quiet -j 3 -o "$how.csv"
  same marked.csv "$how.csv"
  [[ ! -e $how.csv.kept ]] || fail "$how.csv.kept stayed behind"
done

cat >long.study <<STUDY
vary Seed range 1 40 40
click CbWave
step $steps
STUDY
"$cli" study long.study -j 2 --quiet -o long-whole.csv --plot long-whole.svg

echo "resume after the process was killed"
"$cli" study long.study -j 2 --quiet -o killed.csv &
pid=$!
wait_for_rows killed.csv 4
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
rows=$(($(lines killed.csv) - 1))
((rows < 40)) || fail "the study finished before it was killed; give it more steps"
echo "  killed after $rows rows"
"$cli" study long.study -j 2 --quiet --resume -o killed.csv
same long-whole.csv killed.csv

echo "SIGINT: the finished runs stay, and their plot, exit status 130, then resume"
"$cli" study long.study -j 2 --quiet -o interrupted.csv --plot interrupted.svg &
pid=$!
wait_for_rows interrupted.csv 4
kill -INT "$pid"
status=0
wait "$pid" || status=$?
[[ $status == 130 ]] || fail "an interrupted study exited with $status, not 130"
rows=$(($(lines interrupted.csv) - 1))
((rows < 40)) || fail "the study finished before it was interrupted; give it more steps"
# A complete CSV: every line ends, and it is the start of the uninterrupted one.
[[ $(tail -c 1 interrupted.csv | od -An -c | tr -d ' ') == '\n' ]] || fail "the last line is cut"
same interrupted.csv <(head -n "$((rows + 1))" long-whole.csv)
[[ $(tail -n 1 interrupted.svg) == "</svg>" ]] || fail "the interrupted study's plot was not written"
echo "  interrupted after $rows rows"
"$cli" study long.study -j 3 --quiet --resume -o interrupted.csv --plot resumed.svg
same long-whole.csv interrupted.csv
same long-whole.svg resumed.svg

echo "done"
