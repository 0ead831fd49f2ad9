#!/usr/bin/env bash
# Windows: cross-builds the programs with the mingw-w64 compilers into
# build-windows/bin and runs them under wine:
# - each Windows program beside the Linux build of the same program: a check
#   passes when both end with the expected exit status, print the same text
#   (line ends aside: a Windows log has CR LF) and leave the same files, byte
#   for byte;
# - the end-to-end tests of the test suite (built for Linux) against the
#   Windows programs, the real-terminal screens included when tmux is there.
# Ends with a summary line "windows: N passed, M failed".
#
# Installs the compilers and wine from the distribution's packages when they
# are missing (apt-get; as root or through sudo).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc 2>/dev/null || echo 2)

find_first() {
  local name
  for name in "$@"; do
    if command -v "$name" >/dev/null 2>&1; then
      echo "$name"
      return 0
    fi
  done
  return 1
}

if ! find_first x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-g++ >/dev/null ||
  ! find_first wine wine64 >/dev/null; then
  echo "== installing mingw-w64 and wine"
  sudo=
  if [ "$(id -u)" != 0 ]; then sudo=sudo; fi
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q mingw-w64 wine
fi
wine_program=$(command -v "$(find_first wine wine64)")
wineserver=$(find_first wineserver /usr/lib/wine/wineserver64 /usr/lib/wine/wineserver)

generator=()
if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi

echo "== cross build (build-windows)"
if [ ! -f build-windows/CMakeCache.txt ]; then
  cmake -S . -B build-windows "${generator[@]}" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DSHAPEKIT_TESTS=OFF
fi
cmake --build build-windows -j "$jobs"

echo "== Linux build to compare with (build)"
if [ ! -f build/CMakeCache.txt ]; then cmake -S . -B build "${generator[@]}"; fi
cmake --build build -j "$jobs"

# A wine of its own, quiet, without the .NET and HTML add-ons it would
# otherwise offer to download.
export WINEPREFIX="$root/build-windows/wine" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=;mshtml="
work=$(mktemp -d)
cleanup() {
  "$wineserver" -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# wine's loader is a program at a fixed address; the system starts its C heap
# a random distance above it, and one start in a few thousand that heap
# covers the fixed page that Windows programs read the system's shared data
# from: wine then ends at once with status 1 ("failed to map the shared user
# data"), the program never run. Without that randomness (setarch -R, which
# the programs that wine starts inherit) the layout is the same every time.
wine=$wine_program
# Full paths: a test may run it with another PATH.
setarch=$(command -v setarch || true)
if [ -n "$setarch" ] && "$setarch" "$(uname -m)" -R true 2>/dev/null; then
  wine=$work/wine
  printf '#!/bin/sh\nexec "%s" "%s" -R "%s" "$@"\n' "$setarch" "$(uname -m)" "$wine_program" >"$wine"
  chmod +x "$wine"
else
  setarch=
fi
# Its server and background services are started here, once, detached from
# every output: started by a program under test, they would inherit its
# standard output and keep the pipe of a test open after the program ended.
# The server stays for the whole run (and ends by itself a minute after a
# run that was cut short).
echo "== wine ($wine_program${setarch:+, its addresses not randomized}, prefix build-windows/wine)"
mkdir -p "$WINEPREFIX"
"$wineserver" -p60 </dev/null >/dev/null 2>&1
"$wine" wineboot --init </dev/null >/dev/null 2>&1 || true
# A wine that cannot run its own command prompt cannot run anything: the
# cross build above is then all this machine can check.
probe=0
"$wine" cmd /c "exit 7" </dev/null >"$work/probe.out" 2>&1 || probe=$?
if [ "$probe" != 7 ]; then
  echo "wine cannot run programs here (cmd /c exit 7 ended with $probe):"
  sed 's/^/      /' "$work/probe.out" | head -5 || true
  echo "windows: cross build only, 0 passed, 0 failed"
  exit 0
fi

passed=0
failed=0
pass() {
  passed=$((passed + 1))
  echo "ok    $1"
}
fail() {
  failed=$((failed + 1))
  echo "FAIL  $1: $2"
}

# Runs one build of a program in a folder: run_one linux|windows DIR PROGRAM ARGS...
# Leaves the output (CR removed) in DIR.out and the exit status in DIR.status.
run_one() {
  local build=$1 dir=$2 program=$3
  shift 3
  local status=0
  if [ "$build" = linux ]; then
    (cd "$dir" && "$root/build/bin/$program" "$@") </dev/null >"$dir.raw" 2>&1 || status=$?
  else
    (cd "$dir" && "$wine" "$root/build-windows/bin/$program.exe" "$@") </dev/null >"$dir.raw" 2>&1 ||
      status=$?
  fi
  tr -d '\r' <"$dir.raw" >"$dir.out"
  echo "$status" >"$dir.status"
}

# check STATUS SETUP PROGRAM ARGS...: both builds in fresh folders that the
# function SETUP has filled, then status, output and files compared.
check() {
  local expected=$1 setup=$2 program=$3
  shift 3
  local name="$program ${*:-(no arguments)}"
  [ -x "build-windows/bin/$program.exe" ] || return 0
  local case_dir
  case_dir=$(mktemp -d "$work/case.XXXXXX")
  mkdir "$case_dir/linux" "$case_dir/windows"
  "$setup" "$case_dir/linux"
  "$setup" "$case_dir/windows"
  run_one linux "$case_dir/linux" "$program" "$@"
  run_one windows "$case_dir/windows" "$program" "$@"
  local linux_status windows_status
  linux_status=$(cat "$case_dir/linux.status")
  windows_status=$(cat "$case_dir/windows.status")
  if [ "$windows_status" != "$expected" ]; then
    fail "$name" "exit status $windows_status, expected $expected"
    sed 's/^/      /' "$case_dir/windows.out" | head -20 || true
  elif [ "$linux_status" != "$expected" ]; then
    fail "$name" "the Linux build ended with $linux_status, expected $expected"
  elif ! cmp -s "$case_dir/linux.out" "$case_dir/windows.out"; then
    fail "$name" "the output differs from the Linux build's"
    diff "$case_dir/linux.out" "$case_dir/windows.out" | head -20 | sed 's/^/      /' || true
  elif ! diff -r "$case_dir/linux" "$case_dir/windows" >/dev/null; then
    fail "$name" "the files differ from the Linux build's"
    diff -rq "$case_dir/linux" "$case_dir/windows" | head -10 | sed 's/^/      /' || true
  else
    pass "$name"
  fi
}

nothing() { :; }
car() { cp samples/car.3do "$1/"; }
n2_span() { cp samples/span_n2.3do "$1/"; }
gp_tower() { cp samples/tower_gp.3do "$1/"; }
car_named_help() { cp samples/car.3do "$1/--help"; }
# The definition files of the car, as the Linux unshape writes them.
car_definitions() {
  (cd "$1" && "$root/build/bin/unshape" "$root/samples/car.3do" >/dev/null)
}
some_text() { printf 'x 10 -7 2.50 a1 _3 4.125\r\nlast 1000\r\n' >"$1/in.txt"; }
# The first track among the samples (base name of its .trk file), if any.
track=$(find samples -maxdepth 1 -name '*.trk' -printf '%f\n' 2>/dev/null | sort | head -1)
track=${track%.trk}
track_files() { cp "samples/$track".* "$1/"; }

echo "== Windows programs under $wine_program"
for exe in build-windows/bin/*.exe; do
  program=$(basename "$exe" .exe)
  check 0 nothing "$program" --help
  check 0 nothing "$program" --version
done

check 0 car unshape car.3do
check 0 n2_span unshape span_n2.3do
check 0 gp_tower unshape tower_gp.3do
check 0 car_named_help unshape -- --help
check 2 nothing unshape
check 2 nothing unshape --no-such-option
check 1 nothing unshape missing.3do

check 0 car_definitions reshape car.3do
check 2 nothing reshape
check 1 nothing reshape car.3do

check 0 nothing slotfill

check 0 some_text linescale in.txt out.txt 1.5
check 2 nothing linescale
check 1 nothing linescale missing.txt out.txt 1.5

if [ -n "$track" ]; then check 0 track_files trackfit "$track" 1.5 1.2; fi
check 2 nothing trackfit
check 1 nothing trackfit missing 1.5 1.2

check 0 car shapeview car.3do
check 2 nothing shapeview
check 1 nothing shapeview missing.3do

check 0 car shapeobj car.3do
check 2 nothing shapeobj
check 1 nothing shapeobj missing.3do
check 1 gp_tower shapeobj tower_gp.3do
car_definitions_and_obj() {
  car_definitions "$1"
  (cd "$1" && "$root/build/bin/shapeobj" "$root/samples/car.3do" >/dev/null &&
    sed -i 's/^v -2000 800 900$/v -2500.4 800 900.5/' car.obj)
}
check 0 car_definitions_and_obj shapeobj --apply car.obj

# The end-to-end tests of the suite, run against the Windows programs; the
# tests that run no program repeat their Linux run, which costs little.
echo "== the test suite against build-windows/bin"
if SHAPEKIT_TEST_BIN_DIR="$root/build-windows/bin" SHAPEKIT_TEST_RUNNER="$wine" \
  ctest --test-dir build --output-on-failure -j "$jobs" >"$work/suite.out" 2>&1; then
  pass "test suite: $(grep -o '[0-9]*% tests passed.*' "$work/suite.out")"
else
  fail "test suite" "$(grep -o '[0-9]* tests failed out of [0-9]*' "$work/suite.out")"
  grep -E 'Failure|\*\*\*Failed' -A8 "$work/suite.out" | head -60 | sed 's/^/      /' || true
fi

echo "windows: $passed passed, $failed failed"
[ "$failed" = 0 ]
