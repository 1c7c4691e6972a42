#!/usr/bin/python3
"""The bar `vanesim-cli tune` has to beat: CMA-ES (Debian's python3-cmaes) driving vanesim-cli
from outside, 8 points a generation as one `combine zip` study, on rms_error + 0.3 *
rudder_rate_rms in waves over EdTcVRot (log 0.1..30) and EdVSturnTrm (0.05..3).

    cmaes_bar.py CLI TARGET [SEEDS] [MAX_EVALS]

For each CMA-ES seed 0..SEEDS-1 (default 5) it searches until a point's objective is at most
TARGET (the best point of a grid, which bench_tune computes) or MAX_EVALS (default 400) points
were evaluated, and prints one line per seed, `seed S evaluations N seconds T`, N being the
evaluations it took (or `none` when it never got there) and T its wall time, one process per
generation included. The values are typed at the fields' precision, as the program types them.
"""

import csv
import math
import os
import subprocess
import sys
import tempfile
import time

import numpy as np
from cmaes import CMA

SCRIPT = "click CbWave\nstep 600\nmeasure from 10\nstep 1200\n"
PENALTY = 1e3  # a run that faults or diverges


def texts(x):
    tc = 0.1 * 300.0 ** float(np.clip(x[0], 0, 1))
    trim = 0.05 + 2.95 * float(np.clip(x[1], 0, 1))
    # EdTcVRot shows four decimals, EdVSturnTrm three.
    return f"{tc:.4f}".rstrip("0").rstrip("."), f"{trim:.3f}".rstrip("0").rstrip(".")


def evaluate(cli, folder, points):
    study = os.path.join(folder, "generation.study")
    out = os.path.join(folder, "generation.csv")
    with open(study, "w") as f:
        f.write("vary EdTcVRot " + " ".join(t for t, _ in points) + "\n")
        f.write("vary EdVSturnTrm " + " ".join(t for _, t in points) + "\n")
        f.write("combine zip\n" + SCRIPT)
    subprocess.run([cli, "study", study, "-o", out, "-j", "8", "--quiet"], check=True)
    values = []
    with open(out) as f:
        for row in csv.DictReader(f):
            if row["status"] != "ok":
                values.append(PENALTY)
            else:
                values.append(float(row["rms_error"]) + 0.3 * float(row["rudder_rate_rms"]))
    return values


def search(cli, target, seed, max_evals):
    optimizer = CMA(mean=np.array([0.5, 0.5]), sigma=0.3, bounds=np.array([[0.0, 1.0], [0.0, 1.0]]),
                    seed=seed, population_size=8)
    evaluations = 0
    with tempfile.TemporaryDirectory() as folder:
        while evaluations < max_evals:
            xs = [optimizer.ask() for _ in range(optimizer.population_size)]
            values = evaluate(cli, folder, [texts(x) for x in xs])
            for k, value in enumerate(values):
                if value <= target:
                    return evaluations + k + 1
            evaluations += len(xs)
            optimizer.tell(list(zip(xs, values)))
    return None


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    cli, target = sys.argv[1], float(sys.argv[2])
    seeds = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    max_evals = int(sys.argv[4]) if len(sys.argv) > 4 else 400
    for seed in range(seeds):
        start = time.monotonic()
        found = search(cli, target, seed, max_evals)
        seconds = time.monotonic() - start
        print(f"seed {seed} evaluations {found if found is not None else 'none'} seconds {seconds:.3f}", flush=True)


if __name__ == "__main__":
    main()
