#!/usr/bin/env bash
# scripts/readme-pictures.sh run on the examples into a folder of this test's own: every picture
# are written, each a whole SVG document of the pictures' size titled with its study and what it
# shows.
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
  local file=$work/$1 title=$2
  [[ -s $file ]] || fail "$1 was not written"
  grep -q '^<svg [^>]*width="1000" height="640"' "$file" || fail "$1 is not an SVG of 1000 x 640"
  [[ $(tail -n 1 "$file") == "</svg>" ]] || fail "$1 does not end its document"
  grep -qF ">$title<" "$file" || fail "$1 is not titled \"$title\""
}
check heatmap.svg "turn_change_vs_speed.study: rms_error"
check overlay.svg "course_step_vane_tc.study: course error e against time"
check sensitivity.svg "what_matters_in_waves.study: Sobol indices"
echo "readme_pictures: every picture drawn"
