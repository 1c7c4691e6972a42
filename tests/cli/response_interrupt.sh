#!/usr/bin/env bash
# A response sweep stopped by SIGINT: status 130, the CSV and the table a complete prefix of an
# uninterrupted sweep's, and the rows written in frequency order whatever the workers. While it
# runs a second writer of its CSV is refused; the CSV has its provenance beside it.
#   response_interrupt.sh VANESIM_CLI WORK_DIR SETTLE_PERIODS
set -euo pipefail

cli=$1 work=$2 settle=$3
rm -rf "$work"
mkdir -p "$work"
cd "$work"

fail() {
  echo "response_interrupt: $1" >&2
  exit 1
}

# Twelve slow frequencies: each run takes long enough that the signal comes in the middle.
cat > slow.response <<END
input EdSetCourse 5
output Course e
frequencies log 0.001 0.002 12
periods 4 $settle
END

"$cli" response slow.response -o full.csv -j 4 --quiet > full.out

"$cli" response slow.response -o part.csv -j 2 --quiet > part.out 2> part.err &
pid=$!
sleep 1
# One writer at a time: the second says who holds the file.
status=0
"$cli" response slow.response -o part.csv --quiet > second.out 2> second.err || status=$?
[[ $status == 1 ]] || fail "a second writer of part.csv got status $status, expected 1"
grep -q "^vanesim-cli: part.csv is being written by process $pid on " second.err || fail "the refusal: $(cat second.err)"
kill -INT "$pid"
status=0
wait "$pid" || status=$?
[[ $status == 130 ]] || fail "exit status $status after SIGINT, expected 130"
grep -q '^vanesim-cli: interrupted: [0-9]* of 12 frequencies written$' part.err || fail "no interruption message: $(cat part.err)"

rows=$(($(wc -l < part.csv) - 1))
(( rows < 36 )) || fail "the sweep finished before the signal"
(( rows % 3 == 0 )) || fail "part.csv holds $rows rows, not whole frequencies"
head -c "$(wc -c < part.csv)" full.csv | cmp -s - part.csv || fail "part.csv is not a prefix of full.csv"
head -c "$(wc -c < part.out)" full.out | cmp -s - part.out || fail "the table is not a prefix of the whole table"
[[ $(wc -l < part.out) == $((rows + 1)) ]] || fail "the table and the CSV hold different frequencies"
# What made the CSV: the response file's bytes, not the workers; no lock stays behind.
[[ -e part.csv.provenance ]] || fail "part.csv has no provenance"
grep -qx "command=response" part.csv.provenance || fail "the provenance does not name the command"
grep -qx "input_sha256=$(sha256sum slow.response | cut -d' ' -f1)" part.csv.provenance || fail "the provenance's hash"
cmp -s <(tail -n +2 part.csv.provenance) <(tail -n +2 full.csv.provenance) || fail "the provenance depends on -j"
[[ ! -e part.csv.lock && ! -e full.csv.lock ]] || fail "a lock file stayed behind"
echo "response_interrupt: $((rows / 3)) of 12 frequencies kept, a prefix of the whole sweep"
