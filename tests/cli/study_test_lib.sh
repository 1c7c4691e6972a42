# What the study scripts share (sourced, with $cli naming the program): a failure that stops the
# script, byte comparisons, a refusal with its status and message, and waiting for rows.
# FAIL_CONTEXT, when set, is added to a failure's message (a trial's seed).

fail() {
  echo "FAILED${FAIL_CONTEXT:+ ($FAIL_CONTEXT)}: $*" >&2
  exit 1
}
same() { cmp -- "$1" "$2" || fail "$1 and $2 differ"; }
# Runs the program, expecting exit status $1 and standard error containing $2.
refused() {
  local want=$1 text=$2 status=0
  shift 2
  "$cli" "$@" >out.txt 2>err.txt || status=$?
  [[ $status == "$want" ]] || fail "$* exited with $status, not $want: $(cat err.txt)"
  grep -qF -- "$text" err.txt || fail "$* said '$(cat err.txt)', not '$text'"
}
lines() { wc -l <"$1"; }
# Waits until file $1 has at least $2 lines (a header and complete rows).
wait_for_rows() {
  local i
  for ((i = 0; i < 600; i++)); do
    [[ -f $1 && $(lines "$1") -ge $2 ]] && return 0
    sleep 0.05
  done
  fail "$1 never reached $2 lines"
}
