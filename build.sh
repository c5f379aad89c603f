#!/usr/bin/env bash
# ./build.sh        install what is missing, configure and build everything
# ./build.sh test   the same, then run the whole test suite
# BUILD_DIR and CMAKE_ARGS choose another build tree and extra CMake settings,
# OPT_FLAGS the optimization and debug flags (default -O2 -g1).
set -euo pipefail
cd "$(dirname "$0")"

PKGS=(cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev libtclap-dev libtbb-dev
      libtinyxml2-dev clang libclang-rt-14-dev lld tshark ccache)
missing=()
for p in "${PKGS[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y "${missing[@]}"
fi

BUILD_DIR=${BUILD_DIR:-build}
# shellcheck disable=SC2086
# Line tables (-g1) are enough for the crash reporter's call stacks and
# compile a quarter faster than full debug information.
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="${OPT_FLAGS:--O2 -g1} -DNDEBUG" ${CMAKE_ARGS:-}
cmake --build "$BUILD_DIR" -j"$(nproc)"

if [ "${1:-}" = "test" ]; then
  cd "$BUILD_DIR"
  ctest --output-on-failure -j"$(nproc)" --timeout 600
fi
