#!/usr/bin/env bash
# The example tunes keep working and keep printing what the README shows:
#   tune_examples.sh CLI EXAMPLES CASES WORK
# Every examples/*.tune names its command in its comment header; each runs, and its report is
# CASES/tune_example_NAME.out, which the README quotes (tests/dist/help_table_test.cpp).
set -euo pipefail

cli=$(realpath -- "$1")
examples=$(realpath -- "$2")
cases=$(realpath -- "$3")
work=$4
rm -rf -- "$work"
mkdir -p -- "$work"
cd -- "$work"

failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

shopt -s nullglob
tunes=("$examples"/*.tune)
((${#tunes[@]} > 0)) || { echo "FAILED: no tune in $examples" >&2; exit 1; }
for tune in "${tunes[@]}"; do
  name=$(basename -- "$tune" .tune)
  grep -qE "^#   vanesim-cli tune $name\.tune( |$)" "$tune" || fail "$name.tune names no command to run it"
  if ! "$cli" tune "$tune" -j 4 --quiet -o "$name.csv" --best "$name.vsc" >"$name.out"; then
    fail "$name.tune did not run"
    continue
  fi
  cmp -s "$name.out" "$cases/tune_example_$name.out" ||
    fail "$name.tune printed another report: diff $cases/tune_example_$name.out $work/$name.out"
  [[ -s $name.vsc ]] || fail "$name.tune wrote no best point"
  echo "$name.tune: $(($(wc -l <"$name.csv") - 1)) evaluations"
done
exit $((failures > 0))
