#!/usr/bin/env bash
# A real RTI in place of the stand-in, proved with our own as if it were
# foreign: installs the build's RTI into a prefix, builds the 2010 binding and
# reflectCheck-hla1516e against it through the QV_RTI_HLA1516E_* settings (a
# small build of its own), and runs two of them as a pair through the
# installed hub: each must print the other's object.
# BUILD_DIR: the build whose RTI is installed (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."
work=$PWD/build-foreign
prefix=$work/prefix
rm -rf "$work"
cmake --install "${BUILD_DIR:-build}" --prefix "$prefix" >/dev/null
cmake -S . -B "$work/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g0 -DNDEBUG" \
  -DQV_RTI_HLA1516E_INCLUDE_DIR="$prefix/include/rti1516e" -DQV_RTI_HLA1516E_LIBRARY_DIR="$prefix/lib" >/dev/null
cmake --build "$work/build" -j"$(nproc)" --target reflectCheck-hla1516e
program=$(find "$work/build" -name reflectCheck-hla1516e -type f -perm -u+x -print -quit)
# The program runs on the installed libraries, not the stand-in's in the tree.
# (The list is read whole first: with pipefail, grep -q ending the pipe early
# can fail ldd with SIGPIPE.)
libs=$(ldd "$program")
if ! grep -q "$prefix/lib/librti1516e64" <<<"$libs"; then
  echo "reflectCheck-hla1516e does not use the installed RTI"; echo "$libs"; exit 1
fi
export QV_RTI_EXEC=$prefix/bin/qvRtiExec QV_RTI_DOMAIN=foreign-$$ QV_FOM_PATH=$prefix/share/quorvid/fom
"$program" > "$work/a.out" 2>&1 &
a=$!
sleep 1
"$program" > "$work/b.out" 2>&1 &
b=$!
wait $a $b || { echo "a program failed"; cat "$work/a.out" "$work/b.out"; exit 1; }
for f in a b; do
  if ! grep -q "Vector: *{1.000000, 2.000000, 3.000000}" "$work/$f.out" || ! grep -q "Number: *3$" "$work/$f.out"; then
    echo "program $f did not print the other's object"; cat "$work/$f.out"; exit 1
  fi
done
echo "the binding and reflectCheck-hla1516e ran on the installed RTI"
