#!/usr/bin/env bash
# Every libFuzzer target build-fuzz/fuzz/fuzz_* from its seed corpus
# fuzz/corpus/<name without fuzz_> (new inputs go to a scratch directory),
# as many at a time as there are processors, FUZZ_SECONDS (10) each.
set -uo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
seconds=${FUZZ_SECONDS:-10}
fuzz_one() {
  local target=$1 name corpus scratch status
  name=$(basename "$target")
  corpus=fuzz/corpus/${name#fuzz_}
  scratch=$(mktemp -d)
  status=0
  "$target" -max_total_time="$seconds" -print_final_stats=1 "$scratch" "$corpus" > "$scratch.log" 2>&1 || status=$?
  echo "== $name (exit $status)"
  tail -n 20 "$scratch.log"
  rm -rf "$scratch" "$scratch.log"
  return $status
}
failed=0
running=()
for target in build-fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  fuzz_one "$target" &
  running+=($!)
  if [ ${#running[@]} -ge "$jobs" ]; then
    wait "${running[0]}" || failed=1
    running=("${running[@]:1}")
  fi
done
for pid in "${running[@]}"; do wait "$pid" || failed=1; done
[ $failed -eq 0 ] || { echo "a fuzz target failed"; exit 1; }
