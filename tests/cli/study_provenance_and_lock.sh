#!/usr/bin/env bash
# vanesim-cli study's result files: the provenance beside a CSV is what one process writes, is
# checked by --resume and --merge (another script's rows, another shard's, a missing sidecar are
# refused, naming what differs), and a second writer of one output says who holds it and exits 1.
#   study_provenance_and_lock.sh CLI WORK [STEPS]
# STEPS makes each run of the long study last long enough to be caught in the middle.
set -euo pipefail
# shellcheck source=study_test_lib.sh
source "$(dirname -- "${BASH_SOURCE[0]}")/study_test_lib.sh"

cli=$1
work=$2
steps=${3:-50000}
rm -rf -- "$work"
mkdir -p -- "$work"
cd -- "$work"

printf 'vary EdSpeed range 2 4 5\nstep 300\n' >short.study
printf 'vary EdSpeed range 2 4 5\nstep 3000\n' >long.study

echo "the sidecar: what made the file, the same for any -j and for merged shards"
"$cli" study short.study -j 1 --quiet -o one.csv
"$cli" study short.study -j 3 --quiet -o three.csv
same one.csv three.csv
grep -qx "command=study" one.csv.provenance || fail "no command in $(cat one.csv.provenance)"
grep -qx "input_sha256=$(sha256sum short.study | cut -d' ' -f1)" one.csv.provenance ||
  fail "the study's hash is not in $(cat one.csv.provenance)"
grep -qx "shard=0/1" one.csv.provenance || fail "no shard in $(cat one.csv.provenance)"
same one.csv.provenance three.csv.provenance
for k in 0 1; do "$cli" study short.study --shard "$k/2" --quiet -o "part-$k.csv"; done
grep -qx "shard=1/2" part-1.csv.provenance || fail "the part's shard is not in $(cat part-1.csv.provenance)"
"$cli" study short.study --merge part-1.csv part-0.csv -o merged.csv
same one.csv merged.csv
same one.csv.provenance merged.csv.provenance
[[ ! -e one.csv.lock && ! -e merged.csv.lock ]] || fail "a lock file stayed behind"

echo "another script's rows are neither resumed nor merged"
head -n 3 one.csv >cut.csv
cp one.csv.provenance cut.csv.provenance
refused 2 "cut.csv was made by something else: input_sha256 is" study long.study --resume -o cut.csv
same cut.csv <(head -n 3 one.csv)
refused 2 "part-0.csv was made by something else: input_sha256 is" study long.study --merge part-0.csv part-1.csv
cp one.csv bare.csv
refused 2 "bare.csv has no provenance: bare.csv.provenance is missing" study short.study --resume -o bare.csv
refused 2 "bare.csv has no provenance" study short.study --merge bare.csv
cp part-0.csv other-shard.csv
cp part-0.csv.provenance other-shard.csv.provenance
refused 2 "shard is 0/2 in the file's provenance, 1/2 here" study short.study --shard 1/2 --resume -o other-shard.csv
sed 's/^program=.*/program=vanesim 0.0.1/' one.csv.provenance >old.csv.provenance
cp one.csv old.csv
refused 2 "program is vanesim 0.0.1 in the file's provenance" study short.study --resume -o old.csv
"$cli" study short.study --resume --quiet -o cut.csv  # its own study completes it
same one.csv cut.csv

echo "a symbolic link -o is written where it points"
mkdir -p data
head -n 2 one.csv >data/target.csv
cp one.csv.provenance data/target.csv.provenance
ln -s data/target.csv link.csv
"$cli" study short.study --resume --quiet -o link.csv
[[ -L link.csv ]] || fail "the link was replaced"
same one.csv data/target.csv
[[ ! -e link.csv.provenance ]] || fail "the sidecar went beside the link, not its target"

echo "the files beside a result are refused as outputs, before any run"
# A picture over FILE.kept would replace the rows a resume set aside there, one over FILE.lock
# would go with the lock, an output over a part's sidecar would take what tells what made it.
cp one.csv.provenance before.provenance
while IFS='|' read -r text args; do
  read -ra words <<<"$args"
  refused 2 "$text" study short.study "${words[@]}"
done <<'CASES'
--plot out.csv.kept is the same file as the side file out.csv.kept of -o|-o out.csv --plot out.csv.kept
--traces ./out.csv.lock is the same file as the lock file out.csv.lock of -o|-o out.csv --traces ./out.csv.lock
--plot data/target.csv.kept is the same file as the side file|--resume -o link.csv --plot data/target.csv.kept
-o one.csv.provenance is the same file as the provenance one.csv.provenance of a part|--merge one.csv -o one.csv.provenance
--plot one.csv.provenance is the same file as the provenance one.csv.provenance of a part|--merge one.csv -o m.csv --plot one.csv.provenance
CASES
[[ ! -e out.csv && ! -e m.csv ]] || fail "a refused study wrote its output"
same one.csv.provenance before.provenance

echo "one writer at a time"
cat >slow.study <<STUDY
vary Seed range 1 40 40
click CbWave
step $steps
STUDY
"$cli" study slow.study -j 2 --quiet -o slow.csv &
pid=$!
wait_for_rows slow.csv 2
refused 1 "slow.csv is being written by process $pid on " study slow.study -j 2 --quiet --resume -o slow.csv
grep -qF "vanesim-cli study slow.study -j 2 --quiet -o slow.csv" err.txt || fail "the holder's command is not named: $(cat err.txt)"
refused 1 "slow.csv is being written by process $pid" study slow.study --merge slow.csv -o elsewhere.csv
[[ ! -e elsewhere.csv ]] || fail "a merge of a part being written wrote its output"
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
# The kill took the lock with it: the next writer goes on.
"$cli" study slow.study -j 2 --quiet --resume -o slow.csv &
pid=$!
wait_for_rows slow.csv "$(($(lines slow.csv) + 1))"
kill -INT "$pid"
wait "$pid" 2>/dev/null || true

echo "done"
