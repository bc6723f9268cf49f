# Sourced by scripts that run korvane in a session of their own: a scratch
# folder $work, removed at exit with every process listed in $pids, and the
# runtime, state and registry folders inside it, so that nothing of the
# user's is touched and an instance the user runs is not in the way.
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$work/runtime XDG_STATE_HOME=$work/state KORVANE_REGISTRY=$work/registry
mkdir -m 700 "$XDG_RUNTIME_DIR"
