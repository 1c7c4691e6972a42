#!/usr/bin/env bash
# Merges the parts that study-array.sbatch left into the CSV a single-process study writes.
# Submit it to start once every task of the array has succeeded:
#
#   sbatch --dependency=afterok:ARRAY_JOB_ID --kill-on-invalid-dep=yes \
#          study-merge.sbatch STUDY_FILE PARTS_DIR N OUT.csv
#
# N is the array's number of shards.  The program checks that the parts belong to the study and
# hold every run exactly once.  VANESIM_CLI names the program (default: vanesim-cli on PATH).
#SBATCH --job-name=vanesim-merge
#SBATCH --output=vanesim-merge-%j.out
set -euo pipefail

die() { printf 'study-merge: %s\n' "$1" >&2; exit 2; }

[[ $# -eq 4 ]] || die "usage: sbatch --dependency=afterok:ARRAY_JOB_ID study-merge.sbatch STUDY_FILE PARTS_DIR N OUT.csv"
study=$1
parts=$2
shards=$3
out=$4
cli=${VANESIM_CLI:-vanesim-cli}

[[ $shards =~ ^[1-9][0-9]*$ ]] || die "the number of shards is not a positive whole number: '$shards'"

# Names that begin with '-' must reach the program as files, not options.
case $study in -*) study=./$study ;; esac
case $parts in -*) parts=./$parts ;; esac
case $out in -*) out=./$out ;; esac

files=()
missing=()
for ((k = 0; k < shards; k++)); do
  f=$parts/part-$k-of-$shards.csv
  if [[ -f $f ]]; then files+=("$f"); else missing+=("$k"); fi
done
[[ ${#missing[@]} -eq 0 ]] || die "no part in $parts for the shards ${missing[*]} (of $shards)"

# The result appears under its name only when complete.
partial=$out.partial-${SLURM_JOB_ID:-$$}
trap 'rm -f -- "$partial" "$partial.provenance"' EXIT
"$cli" study "$study" --merge "${files[@]}" -o "$partial"
if [[ -e $partial.provenance ]]; then mv -f -- "$partial.provenance" "$out.provenance"; fi
mv -f -- "$partial" "$out"
