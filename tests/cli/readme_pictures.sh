#!/usr/bin/env bash
# scripts/readme-pictures.sh run on the examples into a folder of this test's own: every picture
# is written, each a whole SVG document of its size titled with its study (or response) and what
# it shows.
#   readme_pictures.sh VANESIM_CLI SOURCE_DIR WORK_DIR
set -euo pipefail

cli=$1 source=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
VANESIM_CLI=$cli VANESIM_PICTURES=$work "$source/scripts/readme-pictures.sh"

fail() {
  echo "readme_pictures: $1" >&2
  exit 1
}
check() {
  local file=$work/$1 title=$2 height=${3:-640}
  [[ -s $file ]] || fail "$1 was not written"
  grep -q "^<svg [^>]*width=\"1000\" height=\"$height\"" "$file" || fail "$1 is not an SVG of 1000 x $height"
  [[ $(tail -n 1 "$file") == "</svg>" ]] || fail "$1 does not end its document"
  grep -qF ">$title<" "$file" || fail "$1 is not titled \"$title\""
}
check heatmap.svg "turn_change_vs_speed.study: rms_error"
check overlay.svg "course_step_vane_tc.study: course error e against time"
check sensitivity.svg "what_matters_in_waves.study: Sobol indices"
check tune_convergence.svg "gear_in_waves.tune: convergence of minimize rms_error + 0.3*rudder_rate_rms"
check tune_front.svg "course_vs_rudder.tune: front of rms_error against rudder_rate_rms (1 far feasible point left out)"
check bode.svg "course_tracking.response: response to EdSetCourse ± 5" 720
echo "readme_pictures: every picture drawn"
