"""Benchmarks of the Python module vanesim. Plain Python timing (time.perf_counter, interleaved
repetitions, the fastest of each): what is measured is the cost of Python calls and of threads
against processes, which Google Benchmark cannot time from inside the interpreter.

rollout, threads against processes: 64 runs of 600 steps in waves, a seed each, as
vanesim.rollout(workers=1), as vanesim.rollout(workers=W) and as W separate Python processes
started together, each running one W-th of the runs with one worker (W = 8, or one per core on a
smaller machine). Each process imports the module and sets up its panel before it is timed, and
waits for the word to start, so that the interpreter's start is not counted. Processes share
nothing but the hardware, so their speedup is what W workers can get from this machine; the
ratio of the two speedups (target >= 0.85) says that the GIL and what the threads share cost at
most 15 %.

Panel.step: the Python overhead of stepping one step per call, Panel.step(1) called 10^5 times,
against Panel.step(100000) in one call (printed, no target).

Ctrl-C: how long a long call takes to raise KeyboardInterrupt after SIGINT (printed; the
promise is within a tenth of a second).

    build/bench/bench_python [--repetitions N]
"""

import argparse
import os
import signal
import statistics
import subprocess
import sys
import textwrap
import time

import vanesim

RUNS, STEPS = 64, 600
WORKERS = min(8, os.cpu_count() or 1)


def waves_panel():
    panel = vanesim.Panel()
    panel.click("CbWave")
    return panel


def rollout(workers, seeds):
    return vanesim.rollout(waves_panel(), None, STEPS, seeds=seeds, workers=workers)


# One of the W processes: set up, then one share of the runs each time it is told "go".
PROCESS = textwrap.dedent("""
    import sys, vanesim
    share = [int(s) for s in sys.argv[1].split(",")]
    panel = vanesim.Panel()
    panel.click("CbWave")
    print("ready", flush=True)
    for word in sys.stdin:
        if word.strip() != "go":
            break
        vanesim.rollout(panel, None, %d, seeds=share, workers=1)
        print("done", flush=True)
""" % STEPS)


class Processes:
    def __init__(self, count):
        seeds = list(range(RUNS))
        shares = [seeds[k::count] for k in range(count)]
        self.children = [subprocess.Popen([sys.executable, "-c", PROCESS, ",".join(map(str, share))],
                                          stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
                         for share in shares]
        for child in self.children:
            if child.stdout.readline() != "ready\n":
                raise SystemExit("a benchmark process did not start")

    def run(self):
        start = time.perf_counter()
        for child in self.children:
            child.stdin.write("go\n")
            child.stdin.flush()
        for child in self.children:
            if child.stdout.readline() != "done\n":
                raise SystemExit("a benchmark process failed")
        return time.perf_counter() - start

    def close(self):
        for child in self.children:
            child.stdin.close()
            child.wait()


def timed(call):
    start = time.perf_counter()
    call()
    return time.perf_counter() - start


def steps_one_by_one(panel, count):
    for _ in range(count):
        panel.step(1)


INTERRUPTED = textwrap.dedent("""
    import sys, vanesim
    panel = vanesim.Panel(chart=None)
    panel.click("CbWave")
    print("ready", flush=True)
    try:
        if sys.argv[1] == "rollout":
            vanesim.rollout(panel, None, 10**8, seeds=list(range(8)), workers=4, samples=False)
        elif sys.argv[1] == "study":
            vanesim.study("vary Seed range 1 64 64\\nclick CbWave\\nstep 10000000\\n", workers=4)
        elif sys.argv[1] == "tune":
            vanesim.tune("tune EdTcVRot log 0.5 20\\nminimize rms_error\\nbudget 100000\\nstep 3000\\n", workers=4)
        else:
            panel.step(10**9)
    except KeyboardInterrupt:
        print("interrupted", flush=True)
""")


def interrupt_latency(call):
    child = subprocess.Popen([sys.executable, "-c", INTERRUPTED, call], stdout=subprocess.PIPE, text=True)
    child.stdout.readline()
    time.sleep(0.5)
    start = time.perf_counter()
    child.send_signal(signal.SIGINT)
    line = child.stdout.readline()
    latency = time.perf_counter() - start
    child.kill()
    child.wait()
    return latency if line == "interrupted\n" else float("nan")


def report(name, seconds):
    print(f"{name:<44} min {min(seconds) * 1e3:9.2f} ms   median {statistics.median(seconds) * 1e3:9.2f} ms")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--repetitions", type=int, default=9)
    repetitions = parser.parse_args().repetitions

    seeds = list(range(RUNS))
    one, many, apart = [], [], []
    processes = Processes(WORKERS)
    try:
        rollout(WORKERS, seeds)  # the first call pays for the imports
        for _ in range(repetitions):
            one.append(timed(lambda: rollout(1, seeds)))
            many.append(timed(lambda: rollout(WORKERS, seeds)))
            apart.append(processes.run())
    finally:
        processes.close()
    report(f"rollout {RUNS}x{STEPS}, 1 worker", one)
    report(f"rollout {RUNS}x{STEPS}, {WORKERS} workers", many)
    report(f"rollout {RUNS}x{STEPS}, {WORKERS} processes of 1 worker", apart)

    single, whole = [], []
    for _ in range(max(3, repetitions // 3)):
        panel = waves_panel()
        single.append(timed(lambda: steps_one_by_one(panel, 100000)))
        panel = waves_panel()
        whole.append(timed(lambda: panel.step(100000)))
    report("Panel.step(1) x 100000", single)
    report("Panel.step(100000)", whole)

    for call in ("step", "rollout", "study", "tune"):
        print(f"Ctrl-C latency of a long {call:<25} {interrupt_latency(call) * 1e3:9.2f} ms")

    threads = min(one) / min(many)
    separate = min(one) / min(apart)
    print(f"speedup of {WORKERS} workers against one = {threads:.3f}")
    print(f"speedup of {WORKERS} processes against one = {separate:.3f}")
    print(f"Python overhead per Panel.step(1) = {(min(single) - min(whole)) / 100000 * 1e6:.3f} us")
    print(f"ratio Panel.step(1)x100000/step(100000) = {min(single) / min(whole):.3f}")
    print(f"ratio rollout({WORKERS} workers)/rollout(1) against {WORKERS} processes = {threads / separate:.3f}")


if __name__ == "__main__":
    main()
