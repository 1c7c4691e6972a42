#!/usr/bin/env bash
# One shard of a vanesim study per task of a Slurm job array: task K of N runs the study's runs
# whose index is K modulo N and leaves PARTS_DIR/part-K-of-N.csv for study-merge.sbatch.
#
#   sbatch --array=0-7 study-array.sbatch STUDY_FILE PARTS_DIR [N]
#
# N is the array's size (SLURM_ARRAY_TASK_COUNT) unless given, which is needed to rerun a few
# tasks of a larger array: `sbatch --array=3,5 study-array.sbatch STUDY_FILE PARTS_DIR 8`.
# The array's task ids must be 0 to N-1.  VANESIM_CLI names the program (default: vanesim-cli
# on PATH); a shard runs with as many workers as the task has CPUs (--cpus-per-task).
#SBATCH --job-name=vanesim-shard
#SBATCH --output=vanesim-shard-%A_%a.out
set -euo pipefail

die() { printf 'study-array: %s\n' "$1" >&2; exit 2; }

[[ $# -ge 2 && $# -le 3 ]] || die "usage: sbatch --array=0-<N-1> study-array.sbatch STUDY_FILE PARTS_DIR [N]"
study=$1
parts=$2
shards=${3:-${SLURM_ARRAY_TASK_COUNT:-}}
task=${SLURM_ARRAY_TASK_ID:-}
cli=${VANESIM_CLI:-vanesim-cli}
workers=${SLURM_CPUS_PER_TASK:-1}

[[ $task =~ ^[0-9]+$ ]] || die "not an array task (no SLURM_ARRAY_TASK_ID): submit with sbatch --array=0-<N-1>"
[[ $shards =~ ^[1-9][0-9]*$ ]] || die "the number of shards is not a positive whole number: '$shards'"
((task < shards)) || die "array task $task is not below the number of shards $shards: use --array=0-$((shards - 1))"

# Names that begin with '-' must reach the program as files, not options.
case $study in -*) study=./$study ;; esac
case $parts in -*) parts=./$parts ;; esac

mkdir -p -- "$parts"
part=$parts/part-$task-of-$shards.csv
# The part appears under its name only when complete, so the merge never reads half a shard.
partial=$part.partial-${SLURM_JOB_ID:-$$}
trap 'rm -f -- "$partial" "$partial.provenance"' EXIT
"$cli" study "$study" --shard "$task/$shards" -j "$workers" --quiet -o "$partial"
# Its provenance (what made it, which the merge checks) goes first, so that a part never lies
# there without it.
if [[ -e $partial.provenance ]]; then mv -f -- "$partial.provenance" "$part.provenance"; fi
mv -f -- "$partial" "$part"
