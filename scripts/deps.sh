#!/usr/bin/env bash
# The one list of Debian packages the project needs, and the step that installs what is missing.
# Used by `make run`, `make test` and CI.  As root it installs with apt-get; otherwise it prints
# the exact command and fails, so nothing is installed behind the user's back.
#
#   scripts/deps.sh [--cluster] [--list]
#     --cluster  also the single-node Slurm that `make test-cluster` starts
#     --list     print the missing packages instead of installing them
set -euo pipefail

PACKAGES=(
  cmake make g++ pkg-config          # build
  clang libclang-rt-dev              # the sanitizer build and the fuzz targets
  googletest libgtest-dev libgmock-dev
  libbenchmark-dev
  libexpat1-dev                      # reads back the chart's SVG in its tests
  nettle-dev                         # SHA-256 of a study file, for its results' provenance
  libboost-dev                       # Boost.Random's Sobol sequence for the sensitivity designs
  locales                            # a decimal-comma locale for the CSV's locale test
  qt6-base-dev qt6-base-dev-tools libgl-dev   # the desktop program
  qt6-svg-dev                        # renders the program's SVG icon for its windows
  fonts-wine                         # a Tahoma-compatible face for the window font
  desktop-file-utils                 # checks the installed desktop entry
  parallel                           # runs a study's shards side by side (GNU parallel)
  dpkg-dev file binutils             # the Debian package: its dependencies (dpkg-shlibdeps), stripping
  lintian                            # checks the Debian package
  appstream                          # checks the AppStream metadata (appstreamcli)
  groff-base                         # checks that the manual pages render
  libpagmo-dev                       # the optimisers of `vanesim-cli tune` (pagmo2: CMA-ES, NSGA-II)
  python3 python3-dev pybind11-dev   # the Python module, for the Debian interpreter
  python3-numpy python3-pandas       # its arrays, and its tables as DataFrames
  python3-pytest python3-matplotlib  # its tests, and its example's plot
)

# Only `make test-cluster` needs these: a controller, a compute daemon, the client commands and
# the authentication daemon they share.
CLUSTER_PACKAGES=(slurmctld slurmd slurm-client munge)

list_only=0
for arg in "$@"; do
  case "$arg" in
    --cluster) PACKAGES+=("${CLUSTER_PACKAGES[@]}") ;;
    --list)    list_only=1 ;;
    *) echo "deps.sh: unknown option: $arg (use --cluster, --list)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

if [[ $list_only -eq 1 ]]; then
  printf '%s\n' "${missing[@]}"
  exit 0
fi

cmd="apt-get update && apt-get install -y ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  echo "Installing: ${missing[*]}"
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
else
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Install them with:" >&2
  echo "  sudo sh -c '$cmd'" >&2
  exit 1
fi
