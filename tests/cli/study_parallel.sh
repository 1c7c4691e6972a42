#!/usr/bin/env bash
# The GNU parallel recipe of examples/parallel.md, as it stands there: four shards of
# examples/sea_states.study run side by side by `parallel`, merged, give the bytes of the
# one-process study; a shard that fails makes the recipe fail without leaving a merged CSV.
#   study_parallel.sh CLI EXAMPLES WORK
set -euo pipefail

cli=$(realpath -- "$1")
examples=$(realpath -- "$2")
work=$3
rm -rf -- "$work"
mkdir -p -- "$work/bin" "$work/home"
work=$(realpath -- "$work")

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# The recipe's shell block, run by bash with the program under test first on PATH, and a home
# of its own for parallel's settings.
recipe=$(sed -n '/^```sh$/,/^```$/{/^```/d;p}' "$examples/parallel.md")
[[ $recipe == *"parallel "*"--shard {}/4"* && $recipe == *"--merge"* ]] ||
  fail "examples/parallel.md holds no parallel recipe of four shards and a merge"
ln -s -- "$cli" "$work/bin/vanesim-cli"
run_recipe() {  # FOLDER: runs the recipe there on a fresh copy of the study; its status
  mkdir -p -- "$1"
  cp -- "$examples/sea_states.study" "$1/"
  (cd -- "$1" && HOME=$work/home PATH=$work/bin:$PATH bash -c "$recipe" </dev/null)
}

echo "the recipe: four shards side by side, merged"
run_recipe "$work/ok" || fail "the recipe failed"
cd -- "$work/ok"
for k in 0 1 2 3; do [[ -s sea_states.part-$k-of-4.csv ]] || fail "no part $k of 4"; done
"$cli" study sea_states.study --quiet -o single.csv
cmp -- single.csv sea_states.csv || fail "the merged CSV differs from the one-process CSV"
echo "  the merge of 4 parts equals the one-process CSV ($(wc -l <sea_states.csv) lines)"

echo "a shard that cannot write its part"
mkdir -p -- "$work/broken/sea_states.part-2-of-4.csv"
status=0
run_recipe "$work/broken" 2>"$work/broken.err" || status=$?
((status != 0)) || fail "the recipe succeeded although shard 2 could not write its part"
[[ ! -e $work/broken/sea_states.csv ]] || fail "the recipe left a merged CSV although a shard failed"
grep -qF "sea_states.part-2-of-4.csv" "$work/broken.err" || fail "nothing said which part failed: $(cat "$work/broken.err")"
echo "  failed with status $status, no merged CSV"
echo "passed"
