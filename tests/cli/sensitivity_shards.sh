#!/usr/bin/env bash
# The sensitivity designs are study plans: a combine sobol and a combine morris study run in
# shards and merged, or stopped and resumed, give the bytes of one uninterrupted process, on any
# number of workers, and the analysis of the merged CSV is the analysis of the whole.
#   sensitivity_shards.sh CLI WORK
set -euo pipefail

cli=$(realpath -- "$1")
work=$2
rm -rf -- "$work"
mkdir -p -- "$work"
cd -- "$work"

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

cat >sobol.study <<'STUDY'
vary EdSpeed range 2 5 2
vary EdTcTrnChange range 0,1 0,4 2
combine sobol 8 3
click CbWave
step 200
STUDY
cat >morris.study <<'STUDY'
vary EdSpeed range 2 5 2
vary EdTcVRot log 1 10 2
vary EdHeel range 0 20 2
combine morris 5 2
step 200
STUDY

for name in sobol morris; do
  "$cli" study $name.study -j 3 --quiet -o $name.whole.csv
  for k in 0 1 2; do "$cli" study $name.study --shard $k/3 -j 1 --quiet -o $name.part$k.csv; done
  "$cli" study $name.study --merge $name.part0.csv $name.part1.csv $name.part2.csv -o $name.merged.csv
  cmp -- $name.whole.csv $name.merged.csv || fail "$name: the merged shards differ from one process"
  "$cli" study $name.study -j 1 --quiet -o $name.one.csv
  cmp -- $name.whole.csv $name.one.csv || fail "$name: -j 1 differs from -j 3"
  # A study stopped inside a row: --resume ends with the same bytes.
  head -c 2000 $name.whole.csv >$name.resumed.csv
  cp -- $name.whole.csv.provenance $name.resumed.csv.provenance
  "$cli" study $name.study -j 2 --quiet --resume -o $name.resumed.csv
  cmp -- $name.whole.csv $name.resumed.csv || fail "$name: the resumed study differs from one process"
  "$cli" analyze $name.study $name.whole.csv --bootstrap 100 >$name.whole.txt 2>/dev/null
  "$cli" analyze $name.study $name.merged.csv --bootstrap 100 >$name.merged.txt 2>/dev/null
  cmp -- $name.whole.txt $name.merged.txt || fail "$name: the analysis of the merged CSV differs"
  grep -q "from $([[ $name == sobol ]] && echo 8 || echo 5) " $name.whole.txt || fail "$name: the analysis is not of the whole study"
  echo "$name: shards, merge, -j and --resume give one process's bytes"
done
echo passed
