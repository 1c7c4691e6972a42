#!/usr/bin/env bash
# Draws the README's pictures of parameter studies with vanesim-cli, from the example studies:
#   docs/heatmap.svg   rms_error over the turn-change constant and the ship speed, waves on
#                      (examples/turn_change_vs_speed.study, --plot)
#   docs/overlay.svg   the course error around the set-course step at 60 s for four of the vane's
#                      time constants (examples/course_step_vane_tc.study, --traces): 0.5, 1,
#                      the start's 3 and 10 (runs 0, 1, 3 and 7), from 58 to 100 s, where the
#                      step's overshoot and settling are. The other runs lie on those, but for
#                      16's slow swing, which would squeeze the others into a few pixels.
#   docs/sensitivity.svg  the Sobol indices of rms_error and rudder_rms over five settings in
#                      waves (examples/what_matters_in_waves.study, --analyze --plot)
#   docs/bode.svg      the Bode plot of the course and the course error against a set course
#                      swung 5 degrees, 0.005 to 1 Hz (examples/course_tracking.response, --plot)
#   docs/tune_convergence.svg  the tune of three settings of the gear in waves converging
#                      (examples/gear_in_waves.tune, --plot)
#   docs/tune_front.svg  the front of the course error against the rudder's rate over 8 sea
#                      states, the knee labelled (examples/course_vs_rudder.tune, --plot)
# The study and tune CSVs and the response's table are not kept. Builds build/vanesim-cli first
# (make build) when it is missing.
#
# Environment:
#   VANESIM_CLI       the program (default build/vanesim-cli)
#   VANESIM_EXAMPLES  the folder of the study, response and tune files (default examples/)
#   VANESIM_PICTURES  the folder the pictures go to (default docs/)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cli=${VANESIM_CLI:-$root/build/vanesim-cli}
examples=${VANESIM_EXAMPLES:-$root/examples}
pictures=${VANESIM_PICTURES:-$root/docs}

if [[ -z ${VANESIM_CLI:-} && ! -x $cli ]]; then
  make -C "$root" build
fi
for study in turn_change_vs_speed.study course_step_vane_tc.study what_matters_in_waves.study \
    course_tracking.response gear_in_waves.tune course_vs_rudder.tune; do
  if [[ ! -f $examples/$study ]]; then
    printf 'readme-pictures: %s is missing\n' "$examples/$study" >&2
    exit 1
  fi
done
mkdir -p "$pictures"

"$cli" study "$examples/turn_change_vs_speed.study" --quiet -o /dev/null --plot "$pictures/heatmap.svg"
"$cli" study "$examples/course_step_vane_tc.study" --quiet -o /dev/null --traces "$pictures/overlay.svg" \
  --runs 0,1,3,7 --from 58 --to 100
csv=$(mktemp)
trap 'rm -f "$csv"' EXIT
"$cli" study "$examples/what_matters_in_waves.study" --quiet -o "$csv" \
  --analyze --metric rms_error,rudder_rms --plot "$pictures/sensitivity.svg" >/dev/null
"$cli" response "$examples/course_tracking.response" --quiet --plot "$pictures/bode.svg" >/dev/null
"$cli" tune "$examples/gear_in_waves.tune" --quiet --plot "$pictures/tune_convergence.svg" >/dev/null
"$cli" tune "$examples/course_vs_rudder.tune" --quiet --plot "$pictures/tune_front.svg" >/dev/null
printf 'readme-pictures: wrote %s, %s, %s, %s, %s and %s\n' "$pictures/heatmap.svg" "$pictures/overlay.svg" \
  "$pictures/sensitivity.svg" "$pictures/bode.svg" "$pictures/tune_convergence.svg" "$pictures/tune_front.svg"
