#!/usr/bin/env bash
# The two sanitizer builds one after the other, each leaving <name>.status
# (its exit status) and <name>.log in the folder given: "asan" (clang -O0,
# AddressSanitizer and UndefinedBehaviorSanitizer, with the libFuzzer
# targets) and "tsan" (ThreadSanitizer, -O1, the threaded test programs only).
set -uo pipefail
cd "$(dirname "$0")/.."
out=$1
jobs=$(nproc)

CC=clang CXX=clang++ BUILD_DIR=build-fuzz OPT_FLAGS="-O0 -g1" CMAKE_ARGS="-DVISTREL_FUZZ=ON" ./build.sh \
  > "$out/asan.log" 2>&1
echo $? > "$out/asan.status.tmp" && mv "$out/asan.status.tmp" "$out/asan.status"

{
  cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
    -DVISTREL_TSAN=ON >/dev/null &&
  cmake --build build-tsan -j"$jobs" --target threaded_tests
} > "$out/tsan.log" 2>&1
echo $? > "$out/tsan.status.tmp" && mv "$out/tsan.status.tmp" "$out/tsan.status"
