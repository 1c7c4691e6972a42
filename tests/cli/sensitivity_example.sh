#!/usr/bin/env bash
# The README's worked sensitivity analysis: examples/what_matters_in_waves.study run with
# --analyze prints the tables the README shows, and the indices say what the example's comment
# and the README say of them.
#   sensitivity_example.sh CLI SOURCE WORK
set -euo pipefail

cli=$(realpath -- "$1")
source=$(realpath -- "$2")
work=$3
rm -rf -- "$work"
mkdir -p -- "$work"
cd -- "$work"

failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

"$cli" study "$source/examples/what_matters_in_waves.study" -o waves.csv -j 4 --quiet \
  --analyze --metric rms_error,rudder_rms -o indices.csv >tables.txt 2>warnings.txt ||
  { echo "FAILED: the example did not run" >&2; exit 1; }

readme=$(cat -- "$source/README.md")
tables=$(cat tables.txt)
[[ $readme == *$'```\n'"$tables"$'\n```'* ]] || fail "the README shows other tables than the program prints"
grep -q 'about 2048 base samples would likely narrow every interval below 0.1' warnings.txt ||
  fail "the warnings do not ask for 2048 base samples"

# index METRIC MEASURE AXIS CONDITION TEXT: the estimate's value meets the awk CONDITION on v.
index() {
  local verdict
  verdict=$(awk -F, -v m="$1" -v e="$2" -v a="$3" '
    $1 == m && $2 == e && $3 == a { found = 1; v = $4 + 0; if (!('"$4"')) print "it is " $4 }
    END { if (!found) print "no such estimate" }' indices.csv)
  if [[ -n $verdict ]]; then fail "$5: $verdict"; else echo "  ok: $5"; fi
}
index rms_error S1 EdSRTrm 'v > 0.3 && v < 0.4' "the ratio explains about 35 % of the course error"
index rms_error S1 EdTcTrnChange 'v > 0.3 && v < 0.4' "the turn-change constant as much"
index rms_error S1 EdSpeed 'v > 0.2 && v < 0.3' "the speed 25 %"
index rms_error ST EdVaneTilt 'v < 0.03' "the vane's tilt hardly any"
index rms_error ST EdTcVRot 'v < 0.03' "its time constant hardly any"
index rudder_rms S1 EdTcTrnChange 'v > 0.55 && v < 0.6' "the turn-change constant explains 57 % of the rudder's work"
index rudder_rms S1 EdSpeed 'v > 0.3 && v < 0.4' "the speed 35 %"
index rudder_rms S1 EdSRTrm 'v > 0.02' "the ratio 3 % alone"
index rudder_rms ST EdSRTrm 'v < 0.06' "and 5 % in all"

((failures == 0)) || exit 1
echo "passed"
