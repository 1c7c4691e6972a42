"""The vane's time constant and a set-course step, with the vanesim Python module and matplotlib.

Runs the study course_step_vane_tc.study (beside this folder) for the overshoot and the settling
time of a 10 degree set-course step across the vane's time constant EdTcVRot, then runs four of
those constants again side by side with vanesim.rollout to draw the course after the step, and
saves both as one picture:

    python3 vane_time_constant.py [OUT.png]

(with the module installed, or PYTHONPATH pointing at it). The picture goes to
vane_time_constant.png unless OUT.png is given; matplotlib's Agg backend draws it without a
display (MPLBACKEND=Agg).
"""

import pathlib
import sys

import matplotlib.pyplot as plt
import vanesim

here = pathlib.Path(__file__).resolve().parent
out = sys.argv[1] if len(sys.argv) > 1 else "vane_time_constant.png"

# The study: one run per time constant, its metrics as a table.
runs = vanesim.study(here.parent / "course_step_vane_tc.study")
print(runs[["EdTcVRot", "overshoot_pct", "settling_time", "reversals_per_min"]].to_string(index=False))

# The step again for four constants: 60 s to steer in, then the set course from 90 to 100.
panel = vanesim.Panel()
panel.step(600)
panel["EdSetCourse"] = "100"
stepped_at = panel.value("EdTime")  # 60 s: the rollout's time goes on from the panel's
constants = [0.5, 1, 3, 16]
steps = vanesim.rollout(panel, {"EdTcVRot": constants}, 300)

figure, (left, right) = plt.subplots(1, 2, figsize=(11, 4.2), layout="constrained")
left.plot(runs["EdTcVRot"], runs["overshoot_pct"], "o-", label="overshoot %")
left.plot(runs["EdTcVRot"], runs["settling_time"] * 10, "s--", label="settling time × 10 s")
left.set_xlabel("vane time constant EdTcVRot")
left.set_title("course_step_vane_tc.study")
left.legend()
columns = vanesim.COLUMNS
for run, constant in enumerate(constants):
    count = steps.counts[run]
    time = steps.samples[run, :count, columns.index("Time")].astype(float) - stepped_at
    course = steps.samples[run, :count, columns.index("Course")].astype(float)
    right.plot(time, course, label=f"EdTcVRot {constant:g}")
right.axhline(100, color="grey", linewidth=0.8)
right.set_xlabel("time after the step [s]")
right.set_ylabel("course [°]")
right.set_title("vanesim.rollout: the course after a step of 10°")
right.legend()
figure.savefig(out, dpi=100)
print(f"wrote {out}")
