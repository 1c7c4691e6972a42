#!/usr/bin/env bash
# `make test-cluster`: starts a single-node Slurm on localhost, runs a study through the job
# scripts in examples/slurm/ (a job array with one shard per task, then a merge job that depends
# on it), and checks that the merged CSV has the bytes of a one-process study.
#
# Runs as root and without systemd: munged, slurmctld and slurmd are started in the background
# with everything they read or write (key, socket, slurm.conf, state, spool, logs) in one
# temporary folder, on free ports, so no system Slurm or MUNGE configuration is read or changed.
# Whatever way the script ends (success, failure, Ctrl+C), it cancels its jobs, stops the daemons
# it started by their process ids and removes the folder.
#
# Environment:
#   VANESIM_CLI      the program the jobs drive (default build/vanesim-cli)
#   VANESIM_STUDY    the study file (default examples/sea_states.study)
#   SHARDS           tasks in the job array (default 4)
#   UP_TIMEOUT       seconds for the cluster to come up (default 120)
#   JOB_TIMEOUT      seconds for the array and the merge to finish (default 1800)
#   KEEP_CLUSTER_DIR 1: keep the temporary folder (logs, slurm.conf, parts) and say where
set -euo pipefail

caller=$PWD
cd "$(dirname "$0")/.."
tmp=  # the cluster's temporary folder, once there is one

say() { printf 'test-cluster: %s\n' "$1"; }
fail() {
  printf 'test-cluster: FAILED: %s\n' "$1" >&2
  if [[ -n ${tmp:-} ]]; then show_logs; fi
  exit 1
}

scripts/deps.sh --cluster
if [[ $(id -u) -ne 0 ]]; then
  echo "test-cluster: starting munged, slurmctld and slurmd needs root; run it as root:" >&2
  echo "  sudo make test-cluster" >&2
  exit 1
fi

# Paths the caller gives are taken from the caller's folder, the defaults from the repository.
cli=${VANESIM_CLI:-build/vanesim-cli}
study=${VANESIM_STUDY:-examples/sea_states.study}
[[ -n ${VANESIM_CLI:-} && $cli == */* && $cli != /* ]] && cli=$caller/$cli
[[ -n ${VANESIM_STUDY:-} && $study != /* ]] && study=$caller/$study
shards=${SHARDS:-4}
up_timeout=${UP_TIMEOUT:-120}
job_timeout=${JOB_TIMEOUT:-1800}
[[ $shards =~ ^[1-9][0-9]*$ ]] || fail "SHARDS is not a positive whole number: '$shards'"
# The jobs run in the temporary folder, so both paths are made absolute.
if [[ $cli == */* ]]; then
  [[ -x $cli && -f $cli ]] || fail "$cli: no such program (build it with 'make build', or set VANESIM_CLI)"
  cli=$(realpath -- "$cli")
else
  cli=$(type -P -- "$cli") || fail "${VANESIM_CLI}: not found on PATH"
fi
[[ -f $study && -r $study ]] || fail "$study: no such study file (set VANESIM_STUDY)"
study=$(realpath -- "$study")

started=$(date +%s.%N)
elapsed() { awk -v a="$1" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }'; }

# slurm.conf has no quoting, so the folder's name is kept to characters it reads as they stand.
tmp=$(mktemp -d "${TMPDIR:-/tmp}/vanesim-cluster.XXXXXX")
if [[ ! $tmp =~ ^[A-Za-z0-9._/-]+$ ]]; then
  rmdir -- "$tmp"
  fail "the temporary folder '$tmp' has characters slurm.conf cannot hold; set TMPDIR to a plain path"
fi
# munged wants every folder above its socket searchable by all.
chmod 711 "$tmp"
mkdir "$tmp"/{munge,state,spool,log,run,jobs}

# Process ids of what this script started, stopped in reverse order; job ids to cancel first.
pids=()
names=()
job_ids=()

# Alive and not yet a zombie waiting to be reaped.
alive() {
  local stat
  stat=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
  [[ $stat != Z* ]]
}

stop_pid() {
  local pid=$1 name=$2 i target=$1
  alive "$pid" || { wait "$pid" 2>/dev/null || true; return 0; }
  # A command started in its own session leads its process group: the signal goes to the group,
  # so its children (a study's workers, say) go with it.
  [[ $(ps -o pgid= -p "$pid" | tr -d ' ') == "$pid" ]] && target=-$pid
  kill -TERM -- "$target" 2>/dev/null || true
  for ((i = 0; i < 100; i++)); do alive "$pid" || break; sleep 0.1; done
  if alive "$pid"; then
    say "$name (pid $pid) ignored SIGTERM; killing it"
    kill -KILL -- "$target" 2>/dev/null || true
  fi
  wait "$pid" 2>/dev/null || true
}

# Processes the daemons left behind (slurmstepd, job scripts) work in the temporary folder or
# hold files in it; that, not their name, is what marks them as this cluster's.
leftovers() {
  local d pid f target
  for d in /proc/[0-9]*; do
    pid=${d#/proc/}
    [[ $pid == "$$" || $pid == "$BASHPID" ]] && continue
    for f in "$d/cwd" "$d"/fd/*; do
      target=$(readlink "$f" 2>/dev/null) || continue
      if [[ $target == "$tmp" || $target == "$tmp"/* ]]; then echo "$pid"; break; fi
    done
  done
}

show_logs() {
  local f
  for f in "$tmp"/log/* "$tmp"/jobs/*.out; do
    [[ -s $f ]] || continue
    # In the foreground a Slurm daemon writes its log to standard error too: that copy matters
    # only when it failed before it had opened the log.
    [[ $f == */slurm*.out && -s ${f%.out}.log ]] && continue
    echo "----- ${f#"$tmp"/} (last lines)" >&2
    tail -n 20 -- "$f" >&2
  done
}

cleanup() {
  local rc=$? i pid found
  trap - EXIT INT TERM
  set +e
  cd / || true  # not inside the folder that is about to go
  if [[ ${#job_ids[@]} -gt 0 ]] && alive "${ctld_pid:-0}"; then
    scancel --quiet "${job_ids[@]}" 2>/dev/null
    for ((i = 0; i < 100; i++)); do
      [[ -z $(squeue -h -j "$(IFS=,; echo "${job_ids[*]}")" -o %i 2>/dev/null) ]] && break
      sleep 0.1
    done
  fi
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    [[ -n ${pids[i]} ]] && stop_pid "${pids[i]}" "${names[i]}"
  done
  # A step that was starting when its slurmd stopped may fork after a first look: look again.
  for ((i = 0; i < 5; i++)); do
    found=$(leftovers)
    [[ -z $found ]] && break
    for pid in $found; do
      say "stopping process $pid left in the cluster's folder"
      kill -KILL "$pid" 2>/dev/null
    done
    sleep 0.2
  done
  if [[ ${KEEP_CLUSTER_DIR:-0} == 1 ]]; then
    say "kept the cluster's folder $tmp"
  else
    rm -rf -- "$tmp"
  fi
  say "whole run took $(elapsed "$started") s"
  exit "$rc"
}
trap cleanup EXIT
trap 'say "interrupted"; exit 130' INT
trap 'say "terminated"; exit 143' TERM

# Starts COMMAND in the background and remembers its pid.  It runs in the temporary folder, so
# whatever it leaves behind is found there, and in a session of its own, so that Ctrl+C reaches
# only this script, which then cancels the jobs before it stops the daemons.  (setsid replaces
# itself with COMMAND: a background subshell of a script leads no process group, so setsid has
# no reason to fork, and the pid stays COMMAND's.)
start() {  # NAME LOG COMMAND...
  local name=$1 log=$2
  shift 2
  (cd "$tmp" && exec setsid "$@") >>"$log" 2>&1 </dev/null &
  pids+=("$!")
  names+=("$name")
}

# Sets port to one nobody has bound and free_port has not given yet, in the range Linux does
# not hand out on its own.
used_ports=" "
free_port() {
  local hex tries
  for ((tries = 0; tries < 100000; ++tries)); do
    port=$((20000 + RANDOM % 12000))
    [[ $used_ports == *" $port "* ]] && continue
    printf -v hex ':%04X' "$port"
    # The second column is the local address and port, in hexadecimal.
    if ! awk -v p="$hex" 'substr($2, length($2) - 4) == p { found = 1 } END { exit !found }' \
         /proc/net/tcp /proc/net/tcp6 2>/dev/null; then
      used_ports+="$port "
      return
    fi
  done
  fail "no free port between 20000 and 31999"
}

# MUNGE: its own key, socket, pid, seed and log.
sock=$tmp/munge/munge.socket
key=$tmp/munge/munge.key
mungekey --create --keyfile="$key" >/dev/null 2>&1 ||
  dd if=/dev/urandom of="$key" bs=1024 count=1 status=none
chmod 600 "$key"
start munged "$tmp/log/munged.out" munged --foreground --socket="$sock" --key-file="$key" \
  --pid-file="$tmp/run/munged.pid" --seed-file="$tmp/munge/munged.seed" \
  --log-file="$tmp/log/munged.log"
for ((i = 0; ; i++)); do
  munge --socket="$sock" --no-input 2>/dev/null | unmunge --socket="$sock" >/dev/null 2>&1 && break
  alive "${pids[0]}" || fail "munged stopped while starting"
  ((i < 100)) || fail "munged did not answer on $sock within 10 s"
  sleep 0.1
done

# slurm.conf: one node with this machine's real CPUs and memory, as slurmd itself detects them.
node=$(hostname -s)
hardware=$(env -u SLURM_CONF slurmd -C | head -n 1)
[[ $hardware == NodeName=* ]] || fail "slurmd -C did not describe this machine: $hardware"
hardware=${hardware#NodeName=* }
conf=$tmp/slurm.conf
free_port
ctld_port=$port
free_port
slurmd_port=$port
: >"$tmp/plugstack.conf"
cat >"$conf" <<EOF
# A single-node cluster on localhost for scripts/test-cluster.sh; it lives and dies with it.
ClusterName=vanesim-test
SlurmctldHost=$node(127.0.0.1)
SlurmctldPort=$ctld_port
SlurmdPort=$slurmd_port
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$sock
StateSaveLocation=$tmp/state
SlurmdSpoolDir=$tmp/spool
SlurmctldPidFile=$tmp/run/slurmctld.pid
SlurmdPidFile=$tmp/run/slurmd.pid
SlurmctldLogFile=$tmp/log/slurmctld.log
SlurmdLogFile=$tmp/log/slurmd.log
PlugStackConfig=$tmp/plugstack.conf
# No cgroups and no systemd: processes are tracked through /proc, tasks are not confined.
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
MpiDefault=none
MailProg=/bin/true
SchedulerType=sched/backfill
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
ReturnToService=2
# Finished jobs stay visible to scontrol, which is how their states are read without accounting.
MinJobAge=3600
KillWait=5
NodeName=$node NodeAddr=127.0.0.1 $hardware State=UNKNOWN
PartitionName=test Nodes=$node Default=YES MaxTime=INFINITE State=UP
EOF
export SLURM_CONF=$conf

start slurmctld "$tmp/log/slurmctld.out" slurmctld -D -f "$conf"
ctld_pid=${pids[-1]}
start slurmd "$tmp/log/slurmd.out" slurmd -D -f "$conf" -N "$node"
for ((i = 0; ; i++)); do
  state=$(sinfo -h -N -n "$node" -o %T 2>/dev/null || true)
  [[ $state == idle ]] && break
  for ((j = 0; j < ${#pids[@]}; j++)); do
    alive "${pids[j]}" || fail "${names[j]} stopped while the cluster was starting"
  done
  ((i < up_timeout * 5)) || fail "the node is '${state:-unknown}', not idle, after $up_timeout s"
  sleep 0.2
done
say "single-node Slurm up in $(elapsed "$started") s (node $node: $hardware)"
say "munged pid ${pids[0]}, slurmctld pid ${pids[1]}, slurmd pid ${pids[2]}"

# The one-process result, computed while the cluster works.
cycle_started=$(date +%s.%N)
start "one-process study" "$tmp/log/single.out" "$cli" study "$study" -o "$tmp/single.csv" --quiet
single=$((${#pids[@]} - 1))

export VANESIM_CLI=$cli
# Submitted as examples/slurm/README.md shows, from the folder the jobs work in, with the
# scripts' own log names and relative paths for the parts and the result.
examples=$PWD/examples/slurm
merged=$tmp/jobs/merged.csv
array_id=$(cd "$tmp/jobs" && sbatch --parsable --array="0-$((shards - 1))" \
  "$examples/study-array.sbatch" "$study" parts "$shards")
array_id=${array_id%%;*}
job_ids+=("$array_id")
merge_id=$(cd "$tmp/jobs" && sbatch --parsable --dependency="afterok:$array_id" \
  --kill-on-invalid-dep=yes "$examples/study-merge.sbatch" "$study" parts "$shards" merged.csv)
merge_id=${merge_id%%;*}
job_ids+=("$merge_id")
say "submitted the array $array_id ($shards tasks) and the merge $merge_id after it"

daemons_alive() {
  local j
  for ((j = 0; j < 3; j++)); do
    alive "${pids[j]}" || fail "${names[j]} stopped while the jobs ran"
  done
}
for ((i = 0; ; i++)); do
  daemons_alive
  queued=$(squeue -h -j "$array_id,$merge_id" -o %i) || fail "squeue could not list the jobs"
  [[ -z $queued ]] && break
  ((i < job_timeout)) || fail "the jobs have not finished after $job_timeout s"
  sleep 1
done

# Each record: JobState, ArrayTaskId (none for the merge), StartTime, EndTime, ExitCode.
field() { sed -n "s/.* $1=\([^ ]*\).*/\1/p" <<<" $2"; }
array_end=
tasks_ok=0
while IFS= read -r rec; do
  [[ -n $rec ]] || continue
  st=$(field JobState "$rec") task=$(field ArrayTaskId "$rec") end=$(field EndTime "$rec")
  say "array task $task: $st, exit $(field ExitCode "$rec"), $(field StartTime "$rec") to $end"
  [[ $st == COMPLETED ]] && tasks_ok=$((tasks_ok + 1))
  [[ $end > $array_end ]] && array_end=$end
done < <(scontrol -o show job "$array_id")
rec=$(scontrol -o show job "$merge_id")
merge_state=$(field JobState "$rec") merge_start=$(field StartTime "$rec")
say "merge: $merge_state, exit $(field ExitCode "$rec"), $merge_start to $(field EndTime "$rec")"
((tasks_ok == shards)) || fail "$tasks_ok of the $shards array tasks completed"
[[ $merge_state == COMPLETED ]] || fail "the merge job is $merge_state"
[[ ! $merge_start < $array_end ]] || fail "the merge started ($merge_start) before the array ended ($array_end)"

single_status=0
wait "${pids[single]}" || single_status=$?
pids[single]=  # reaped: its id may belong to another process from now on
((single_status == 0)) || fail "the one-process study failed (status $single_status)"
[[ -f $merged ]] || fail "the merge job left no $merged"
cmp -- "$tmp/single.csv" "$merged" ||
  fail "the merged CSV differs from the one-process CSV"
say "the merged CSV of $shards shards equals the one-process CSV ($(wc -c <"$merged") bytes)"
say "array and merge took $(elapsed "$cycle_started") s"
say "PASSED"
