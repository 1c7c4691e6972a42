#!/usr/bin/env bash
# Proves scripts/test-cluster.sh itself, driving the stand-in fake-vanesim-cli: a study that
# passes (4 and 7 shards, an awkwardly named study file), a failing shard, a merge whose bytes
# differ, Ctrl+C while the shards run, slurmd killed while they run, and a caller that is not
# root.  Each must end with the status and message it should, and leave no daemon, job process
# or temporary folder behind (checked with pgrep).  Needs root (it starts the real daemons);
# takes about a minute and a half.
#
#   tests/cluster/check-harness.sh
set -uo pipefail

cd "$(dirname "$0")/../.." || exit 1
export VANESIM_CLI=tests/cluster/fake-vanesim-cli
export VANESIM_STUDY=tests/cluster/fake.study
unset FAKE_VANESIM_SLEEP FAKE_VANESIM_FAIL_SHARD FAKE_VANESIM_BAD_MERGE KEEP_CLUSTER_DIR

log=$(mktemp)
trap 'rm -f -- "$log"' EXIT
passed=0 failed=0

# The processes and folders a run may leave behind, to compare before and after it.  A zombie
# is gone: it has ended and waits only for the init process to reap it, which here can take a
# moment.
traces() {
  local name pid
  for pid in $(for name in munged slurmctld slurmd slurmstepd; do pgrep -x "$name"; done
               pgrep -f 'fake-vanesim-cli'); do
    [[ $(ps -o stat= -p "$pid" 2>/dev/null) == [^Z]* ]] && echo "$pid"
  done | sort
  ls -d "${TMPDIR:-/tmp}"/vanesim-cluster.* 2>/dev/null
}

check() {  # NAME EXPECTED_STATUS EXPECTED_TEXT STATUS BEFORE
  local name=$1 want=$2 text=$3 got=$4 before=$5 after left problems=()
  after=$(traces)
  [[ $got == "$want" ]] || problems+=("status $got, expected $want")
  grep -qF -- "$text" "$log" || problems+=("no '$text' in the output")
  left=$(grep -vxF -f <(echo "$before") <<<"$after")
  [[ -z $left ]] || problems+=("left behind: $(tr '\n' ' ' <<<"$left")")
  if [[ -n $left ]]; then ps -o pid,ppid,pgid,stat,etime,args -p "$(grep -E '^[0-9]+$' <<<"$left" | paste -sd,)" | sed 's/^/     | /'; fi
  if [[ ${#problems[@]} -eq 0 ]]; then
    echo "ok   $name"
    passed=$((passed + 1))
  else
    echo "FAIL $name: ${problems[*]}"
    sed 's/^/     | /' "$log"
    failed=$((failed + 1))
  fi
}

run() {  # NAME EXPECTED_STATUS EXPECTED_TEXT [VAR=VALUE ...]
  local name=$1 want=$2 text=$3 before status
  shift 3
  before=$(traces)
  env "$@" scripts/test-cluster.sh >"$log" 2>&1
  status=$?
  check "$name" "$want" "$text" "$status" "$before"
}

run "a study passes" 0 "equals the one-process CSV"
grep -c ': COMPLETED' "$log" | grep -qx 5 || { echo "FAIL     not 4 tasks and a merge completed"; failed=$((failed + 1)); }
run "a failing shard fails the run" 1 "3 of the 4 array tasks completed" FAKE_VANESIM_FAIL_SHARD=2
grep -qF 'merge: CANCELLED' "$log" || { echo "FAIL     the merge was not cancelled"; failed=$((failed + 1)); }
run "a merge that differs fails the run" 1 "differs from the one-process CSV" FAKE_VANESIM_BAD_MERGE=1
run "a larger array" 0 "equals the one-process CSV" SHARDS=7
# Blanks, quotes and a leading dash in the study's name reach every job as one argument.
odd=$(mktemp -d)
cp tests/cluster/fake.study "$odd/-it's a \"study\" \$(x).study"
run "a study file with an awkward name" 0 "equals the one-process CSV" \
  VANESIM_STUDY="$odd/-it's a \"study\" \$(x).study"
rm -rf -- "$odd"

# Ctrl+C reaches the whole foreground process group, so the harness runs in a group of its own
# (job control on) and the group gets SIGINT once the shards are running.
before=$(traces)
set -m
FAKE_VANESIM_SLEEP=60 scripts/test-cluster.sh >"$log" 2>&1 &
harness=$!
set +m
for ((i = 0; i < 600; i++)); do
  [[ $(pgrep -f -c 'fake-vanesim-cli study .* --shard') -ge 4 ]] && break
  sleep 0.1
done
during=$(traces)
kill -INT -- "-$harness"
wait "$harness"
check "Ctrl+C while the shards run" 130 "interrupted" "$?" "$before"
# The probe itself: while the shards ran, it saw the three daemons, the steps and the shards.
seen=$(grep -cvxF -f <(echo "$before") <<<"$during")
if ((seen >= 3 + 4 + 4)); then echo "ok   the probe saw the cluster at work ($seen processes)"; passed=$((passed + 1))
else echo "FAIL the probe saw only $seen new processes while the shards ran"; failed=$((failed + 1)); fi

# slurmd killed outright while the shards run: its steps and jobs live on, and the harness must
# find and end them itself.
before=$(traces)
FAKE_VANESIM_SLEEP=60 scripts/test-cluster.sh >"$log" 2>&1 &
harness=$!
for ((i = 0; i < 600; i++)); do
  [[ $(pgrep -f -c 'fake-vanesim-cli study .* --shard') -ge 4 ]] && break
  sleep 0.1
done
kill -KILL "$(sed -n 's/.*slurmd pid \([0-9]*\).*/\1/p' "$log")"
wait "$harness"
check "slurmd killed while the shards run" 1 "slurmd stopped while the jobs ran" "$?" "$before"
grep -qF "left in the cluster's folder" "$log" ||
  { echo "FAIL     the harness found nothing left behind to stop"; failed=$((failed + 1)); }

if id nobody >/dev/null 2>&1; then
  before=$(traces)
  runuser -u nobody -- env VANESIM_CLI="$VANESIM_CLI" VANESIM_STUDY="$VANESIM_STUDY" \
    scripts/test-cluster.sh >"$log" 2>&1
  check "not root: says so and starts nothing" 1 "needs root" "$?" "$before"
fi

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
