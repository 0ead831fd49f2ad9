#!/usr/bin/env bash
# The converters side by side with the generic tools people use to edit
# binary files as text (xxd, xxd -r, od -t d4) and with the floor (cat of the
# same bytes).
#
#   bench/compare.sh [--rounds N] [--build DIR] [--work DIR] [--keep]
#
# Builds in Release (with the benchmarks), generates the inputs from fixed
# seeds, then runs every program and every peer once per round for N rounds
# (default 7). The runs that a check compares (a program and its peer, the
# same program on half the input) run next to each other, first one way
# round, then the other: a run that writes hundreds of megabytes slows the
# runs just after it, and a ratio of two runs is only fair when both meet
# the machine in the same state. Prints one table: the median whole-process time,
# the peak memory, and each target with its measured ratio. The programs that
# are not built yet, or that cannot read a variant yet, are left out with a
# line saying so. Exit status 0 when every measured target is met, 1 when
# one is missed, 2 on a failure.
set -euo pipefail

src=$(cd "$(dirname "$0")/.." && pwd)
rounds=7
build="$src/build-bench"
work=""
keep=0
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    -h | --help) awk 'NR > 1 && /^#/ {sub(/^# ?/, ""); print; next} NR > 1 {exit}' "$0"; exit 0 ;;
    *) echo "compare.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
for tool in xxd od cat cmake; do
  command -v "$tool" >/dev/null || { echo "compare.sh: $tool is needed" >&2; exit 2; }
done

# -- build ------------------------------------------------------------------
generator=()
if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null; then generator=(-G Ninja); fi
cmake -S "$src" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DSHAPEKIT_BENCH=ON \
  -DSHAPEKIT_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
build=$(cd "$build" && pwd)
bin="$build/bin"
timed="$bin/timed_run"

if [ -z "$work" ]; then work=$(mktemp -d "${TMPDIR:-/tmp}/shapekit-bench.XXXXXX"); fi
mkdir -p "$work"
work=$(cd "$work" && pwd)
if [ "$keep" = 0 ]; then trap 'rm -rf "$work"' EXIT; fi
notes=()

# -- inputs -----------------------------------------------------------------
MB=1000000
in="$work/in"
mkdir -p "$in"
make_input() { # variant bytes name [seed]
  "$bin/make_objects" "$1" "$2" "${4:-1}" "$in/$3" >/dev/null
}
make_input n1 $((3 * MB)) n1_3m.3do
make_input n1 $((3 * MB / 2)) n1_1m5.3do
make_input n2 $((3 * MB)) n2_3m.3do
make_input n2 $((3 * MB / 2)) n2_1m5.3do
make_input n1 $((50 * MB)) n1_50m.3do
make_input n1 $((25 * MB)) n1_25m.3do
make_input gp $((100 * MB)) gp_100m.3do
make_input gp $((50 * MB)) gp_50m.3do
make_input n1 $((3 * MB)) n1_3m_other.3do 2
make_input track $((3 * MB)) trk_3m
make_input track $((3 * MB / 2)) trk_1m5
for f in n1_3m n1_1m5 n2_3m n2_1m5; do xxd "$in/$f.3do" >"$in/$f.hex"; done
# Definition files of vertex lines whose IDs come back: 200,000 F00 lines
# given twice (and half of that), and 8,000,000 V01 lines whose IDs cycle
# over 3,000,000 values (and half), which stop where the records pass the
# ID table's end.
make_ids() { # keyword lines distinct folder
  mkdir -p "$in/$4"
  "$bin/make_objects" ids "$1" "$2" "$3" "$in/$4" >/dev/null
}
make_ids F00 400000 200000 ids_400k
make_ids F00 200000 100000 ids_200k
make_ids V01 8000000 3000000 ids_8m
make_ids V01 4000000 3000000 ids_4m

size_of() { wc -c <"$1" | tr -d ' '; }

# -- cases ------------------------------------------------------------------
# A case: a name, the folder it runs in, a preparation command (run before
# every round, not timed), the file its standard output goes to, and the
# command. The files it reads and writes count for its memory limit.
names=()
declare -A dir prep out cmd io
add_case() { # name dir prep stdout command...
  local name=$1 d=$2 p=$3 o=$4
  shift 4
  names+=("$name")
  dir[$name]=$d
  prep[$name]=$p
  out[$name]=$o
  cmd[$name]=$(printf '%q ' "$@")
  mkdir -p "$d"
}
have() { [ -x "$bin/$1" ]; }

# unshape: one folder per input, so that each run writes its own files.
unshape_case() { # name input
  local d="$work/$1"
  mkdir -p "$d"
  if (cd "$d" && "$bin/unshape" "$in/$2" >"$d/screen.log" 2>&1); then
    add_case "$1" "$d" "" "$d/screen.log" "$bin/unshape" "$in/$2"
    io[$1]=$(($(size_of "$in/$2") + $(size_of "$d/flavor.def") + $(size_of "$d/vertex.def")))
    return 0
  fi
  notes+=("$1: unshape cannot convert $2 yet ($(tail -n 2 "$d/screen.log" | head -n 1 | tr -s ' '))")
  return 1
}
peer_case() { # name stdout-file command...
  local name=$1 o=$2
  shift 2
  add_case "$name" "$work/peers" "" "$o" "$@"
}
# reshape from the definition files that unshape made of the input; the
# rebuilt object must be the input byte for byte.
reshape_case() { # name unshape-case input
  local d="$work/$1" from="$work/$2"
  mkdir -p "$d"
  cp "$from/flavor.def" "$from/vertex.def" "$d/"
  if (cd "$d" && "$bin/reshape" out.3do >"$d/screen.log" 2>&1) && [ -f "$d/out.3do" ]; then
    if ! cmp -s "$d/out.3do" "$in/$3"; then
      echo "compare.sh: reshape of $3 does not give the object back" >&2
      exit 2
    fi
    add_case "$1" "$d" "" "$d/screen.log" "$bin/reshape" out.3do
    io[$1]=$(($(size_of "$d/flavor.def") + $(size_of "$d/vertex.def") + $(size_of "$in/$3")))
    return 0
  fi
  notes+=("$1: reshape failed ($(tail -n 3 "$d/screen.log" | tr -s ' \n' ' '))")
  return 1
}
# reshape --check of definition files with IDs given again: its time must
# grow with the lines alone. The 8M-line files stop (status 1) once the
# records pass the ID table's end, after all their lines have been read.
ids_case() { # name folder expected-status
  local d="$work/$1"
  mkdir -p "$d"
  cp "$in/$2/flavor.def" "$in/$2/vertex.def" "$d/"
  add_case "$1" "$d" "" "$d/screen.log" "$bin/reshape" --check out.3do
  io[$1]=$(($(size_of "$d/flavor.def") + $(size_of "$d/vertex.def")))
  status[$1]=$3
}
declare -A status
# trackfit changes the track in place: every round starts from a fresh copy.
trackfit_case() { # name track
  local d="$work/$1" t=$2
  mkdir -p "$d"
  local restore
  restore=$(printf 'cp %q %q %q %q' "$in/$t.3do" "$in/$t.trk" "$in/$t.txt" "$d/")
  eval "$restore"
  if (cd "$d" && "$bin/trackfit" "$t" 1.5 1.2 >"$d/screen.log" 2>&1); then
    local bytes=0 f
    for f in "$in/$t.3do" "$in/$t.trk" "$in/$t.txt" "$d/$t.3do" "$d/$t.trk" "$d/$t.txt"; do
      bytes=$((bytes + $(size_of "$f")))
    done
    add_case "$1" "$d" "$restore" "$d/screen.log" "$bin/trackfit" "$t" 1.5 1.2
    # The definition files are written and read back on the way.
    io[$1]=$((bytes + 2 * $(size_of "$work/u_$t/flavor.def") + 2 * $(size_of "$work/u_$t/vertex.def")))
    return 0
  fi
  notes+=("$1: trackfit failed ($(tail -n 3 "$d/screen.log" | tr -s ' \n' ' '))")
  return 1
}

# shapeobj --apply of the OBJ that shapeobj wrote of an object, with one
# vertex moved, into the definition files that unshape made of it; every
# round starts from the vertex.def as it was.
apply_case() { # name unshape-case input
  local d="$work/$1" from="$work/$2" obj="$work/$1/${3%.3do}.obj"
  mkdir -p "$d"
  cp "$from/flavor.def" "$from/vertex.def" "$d/"
  cp "$from/vertex.def" "$d/vertex.def.orig"
  if (cd "$d" && "$bin/shapeobj" -o - "$in/$3" 2>"$d/screen.log" |
    awk '!moved && /^v / {print "v 1 2 3"; moved = 1; next} {print}' >"$obj") &&
    (cd "$d" && "$bin/shapeobj" --apply "$obj" >"$d/screen.log" 2>&1); then
    add_case "$1" "$d" "cp vertex.def.orig vertex.def" "$d/screen.log" "$bin/shapeobj" --apply "$obj"
    io[$1]=$(($(size_of "$obj") + $(size_of "$d/flavor.def") + 2 * $(size_of "$d/vertex.def")))
    return 0
  fi
  notes+=("$1: shapeobj --apply failed ($(tail -n 3 "$d/screen.log" | tr -s ' \n' ' '))")
  return 1
}

mkdir -p "$work/peers"
unshape_case u_n1_3m n1_3m.3do || true
unshape_case u_n1_1m5 n1_1m5.3do || true
peer_case xxd_n1_3m "$work/peers/n1_3m.hex" xxd "$in/n1_3m.3do"
peer_case od_n1_3m "$work/peers/n1_3m.od" od -t d4 "$in/n1_3m.3do"
peer_case cat_n1_3m "$work/peers/n1_3m.bin" cat "$in/n1_3m.3do"
unshape_case u_n2_3m n2_3m.3do && unshape_case u_n2_1m5 n2_1m5.3do || true
peer_case xxd_n2_3m "$work/peers/n2_3m.hex" xxd "$in/n2_3m.3do"
unshape_case u_n1_50m n1_50m.3do && unshape_case u_n1_25m n1_25m.3do || true
peer_case xxd_n1_50m "$work/peers/n1_50m.hex" xxd "$in/n1_50m.3do"
peer_case cat_n1_50m "$work/peers/n1_50m.bin" cat "$in/n1_50m.3do"
unshape_case u_gp_100m gp_100m.3do && unshape_case u_gp_50m gp_50m.3do || true
peer_case xxd_gp_100m "$work/peers/gp_100m.hex" xxd "$in/gp_100m.3do"
peer_case cat_gp_100m "$work/peers/gp_100m.bin" cat "$in/gp_100m.3do"

if have shapeobj && [ -n "${dir[u_n1_50m]:-}" ] && [ -n "${dir[u_n1_25m]:-}" ]; then
  apply_case a_n1_50m u_n1_50m n1_50m.3do && apply_case a_n1_25m u_n1_25m n1_25m.3do || true
fi

if have reshape && have slotfill; then
  [ -n "${dir[u_n1_3m]:-}" ] && reshape_case r_n1_3m u_n1_3m n1_3m.3do || true
  [ -n "${dir[u_n1_1m5]:-}" ] && reshape_case r_n1_1m5 u_n1_1m5 n1_1m5.3do || true
  [ -n "${dir[u_n2_3m]:-}" ] && reshape_case r_n2_3m u_n2_3m n2_3m.3do || true
  [ -n "${dir[u_n2_1m5]:-}" ] && reshape_case r_n2_1m5 u_n2_1m5 n2_1m5.3do || true
else
  notes+=("reshape: not built yet, its rows are left out")
fi
if have reshape; then
  ids_case c_ids_400k ids_400k 0
  ids_case c_ids_200k ids_200k 0
  ids_case c_ids_8m ids_8m 1
  ids_case c_ids_4m ids_4m 1
fi
peer_case xxdr_n1_3m "$work/peers/n1_3m.back" xxd -r "$in/n1_3m.hex"
peer_case xxdr_n2_3m "$work/peers/n2_3m.back" xxd -r "$in/n2_3m.hex"

if have trackfit && have reshape && have slotfill && have linescale; then
  # unshape and reshape of the track's object, the yardstick of trackfit.
  if unshape_case u_trk_3m trk_3m.3do && unshape_case u_trk_1m5 trk_1m5.3do; then
    reshape_case r_trk_3m u_trk_3m trk_3m.3do && trackfit_case t_trk_3m trk_3m &&
      trackfit_case t_trk_1m5 trk_1m5 || true
  fi
else
  notes+=("trackfit: not built yet, its rows are left out")
fi

# shapediff: the 3 MB N1 object against a copy that differs in a few
# records (one F03 put in the middle of flavor.def, one V01 coordinate
# changed, rebuilt by reshape, so every ID after the F03 moved), beside cmp
# of the two files and diff of their definition texts; and against a wholly
# different 3 MB object. cmp, diff and shapediff end with 1 for "they
# differ", so each runs under a shell that counts 0 and 1 as success.
differ_ok=(sh -c '"$@"; [ $? -le 1 ]' sh)
if have shapediff && have reshape && have slotfill && [ -n "${dir[u_n1_3m]:-}" ]; then
  e="$work/sd_edit" ta="$work/sd_texts_old" tb="$work/sd_texts_new"
  mkdir -p "$e" "$ta" "$tb"
  cp "$work/u_n1_3m/flavor.def" "$work/u_n1_3m/vertex.def" "$ta/"
  awk 'NR == 30000 { print "F03 3199990           7           8           9\r" } { print }' \
    "$ta/flavor.def" >"$e/flavor.def"
  awk '!done && /^V01/ && NR > 20000 { $3 = $3 + 1; done = 1 } { print }' "$ta/vertex.def" >"$e/vertex.def"
  if (cd "$e" && "$bin/reshape" n1_3m_edit.3do >"$e/screen.log" 2>&1) && [ -f "$e/n1_3m_edit.3do" ]; then
    cp "$e/flavor.def" "$e/vertex.def" "$tb/"
    two=$(($(size_of "$in/n1_3m.3do") + $(size_of "$e/n1_3m_edit.3do")))
    add_case sd_few "$work/peers" "" "$work/peers/sd_few.txt" \
      "${differ_ok[@]}" "$bin/shapediff" "$in/n1_3m.3do" "$e/n1_3m_edit.3do"
    io[sd_few]=$two
    add_case cmp_few "$work/peers" "" "$work/peers/cmp_few.txt" \
      "${differ_ok[@]}" cmp "$in/n1_3m.3do" "$e/n1_3m_edit.3do"
    add_case diff_few "$work/peers" "" "$work/peers/diff_few.txt" "${differ_ok[@]}" diff -r "$ta" "$tb"
    add_case sd_other "$work/peers" "" "$work/peers/sd_other.txt" \
      "${differ_ok[@]}" "$bin/shapediff" "$in/n1_3m.3do" "$in/n1_3m_other.3do"
    io[sd_other]=$(($(size_of "$in/n1_3m.3do") + $(size_of "$in/n1_3m_other.3do")))
  else
    notes+=("shapediff: reshape of the edited object failed ($(tail -n 3 "$e/screen.log" | tr -s ' \n' ' '))")
  fi
else
  notes+=("shapediff: not built yet, its rows are left out")
fi

# -- rounds -----------------------------------------------------------------
results="$work/results"
rm -rf "$results"
mkdir -p "$results"
# The groups of runs that are compared with each other, in the order they
# run in an odd round; an even round runs each group backwards.
groups=(
  "u_n1_3m xxd_n1_3m u_n1_1m5 od_n1_3m cat_n1_3m"
  "u_n2_3m xxd_n2_3m u_n2_1m5"
  "u_n1_50m xxd_n1_50m u_n1_25m cat_n1_50m"
  "u_gp_100m xxd_gp_100m u_gp_50m cat_gp_100m"
  "r_n1_3m xxdr_n1_3m r_n1_1m5"
  "r_n2_3m xxdr_n2_3m r_n2_1m5"
  "c_ids_400k c_ids_200k"
  "c_ids_8m c_ids_4m"
  "u_trk_3m r_trk_3m t_trk_3m t_trk_1m5 u_trk_1m5"
  "a_n1_50m a_n1_25m"
  "sd_few cmp_few diff_few sd_other"
)
declare -A grouped
for group in "${groups[@]}"; do for name in $group; do grouped[$name]=1; done; done
for name in "${names[@]}"; do
  [ -n "${grouped[$name]:-}" ] || { echo "compare.sh: $name is in no group" >&2; exit 2; }
done
round_order() { # round -> the names of the cases, in the order they run
  local group name members
  for group in "${groups[@]}"; do
    members=()
    for name in $group; do
      if [ -n "${dir[$name]:-}" ]; then members+=("$name"); fi
    done
    if (($1 % 2 == 0)); then
      for ((i = ${#members[@]} - 1; i >= 0; i--)); do echo "${members[$i]}"; done
    else
      for name in "${members[@]}"; do echo "$name"; done
    fi
  done
}
for ((round = 1; round <= rounds; round++)); do
  for name in $(round_order "$round"); do
    (
      cd "${dir[$name]}"
      if [ -n "${prep[$name]}" ]; then eval "${prep[$name]}"; fi
      eval "$(printf '%q ' "$timed" -o "${out[$name]}" --) ${cmd[$name]}" >>"$results/$name"
    )
  done
  printf '.' >&2
done
printf '\n' >&2

median() { # name -> median seconds
  awk '{print $1}' "$results/$1" | sort -g | awk '{a[NR]=$1} END {
    if (NR % 2) print a[(NR + 1) / 2]; else print (a[NR / 2] + a[NR / 2 + 1]) / 2 }'
}
peak() { # name -> peak KiB over the rounds
  awk 'BEGIN {m = 0} $2 > m {m = $2} END {print m}' "$results/$1"
}
failed() { awk -v want="${status[$1]:-0}" '$3 != want {bad = 1} END {exit !bad}' "$results/$1"; }

declare -A label
label=(
  [u_n1_3m]="unshape N1 3 MB" [u_n1_1m5]="unshape N1 1.5 MB" [xxd_n1_3m]="xxd N1 3 MB"
  [od_n1_3m]="od -t d4 N1 3 MB" [cat_n1_3m]="cat N1 3 MB"
  [u_n2_3m]="unshape N2 3 MB" [u_n2_1m5]="unshape N2 1.5 MB" [xxd_n2_3m]="xxd N2 3 MB"
  [u_n1_50m]="unshape N1 50 MB" [u_n1_25m]="unshape N1 25 MB" [xxd_n1_50m]="xxd N1 50 MB"
  [cat_n1_50m]="cat N1 50 MB"
  [u_gp_100m]="unshape GP 100 MB" [u_gp_50m]="unshape GP 50 MB" [xxd_gp_100m]="xxd GP 100 MB"
  [cat_gp_100m]="cat GP 100 MB"
  [r_n1_3m]="reshape N1 3 MB" [r_n1_1m5]="reshape N1 1.5 MB" [xxdr_n1_3m]="xxd -r N1 3 MB"
  [r_n2_3m]="reshape N2 3 MB" [r_n2_1m5]="reshape N2 1.5 MB" [xxdr_n2_3m]="xxd -r N2 3 MB"
  [u_trk_3m]="unshape track 3 MB" [u_trk_1m5]="unshape track 1.5 MB"
  [r_trk_3m]="reshape track 3 MB" [t_trk_3m]="trackfit track 3 MB"
  [t_trk_1m5]="trackfit track 1.5 MB"
  [a_n1_50m]="shapeobj --apply 50 MB" [a_n1_25m]="shapeobj --apply 25 MB"
  [c_ids_400k]="check 400k lines, 2x IDs" [c_ids_200k]="check 200k lines, 2x IDs"
  [c_ids_8m]="check 8M lines, stops" [c_ids_4m]="check 4M lines, stops"
  [sd_few]="shapediff N1 3 MB, few" [cmp_few]="cmp N1 3 MB, few"
  [diff_few]="diff of the texts, few" [sd_other]="shapediff N1 3 MB, all"
)

# -- the table --------------------------------------------------------------
cpu=$(awk -F': ' '/model name/ {print $2; exit}' /proc/cpuinfo 2>/dev/null || true)
echo
echo "shapekit vs generic tools: $rounds interleaved rounds, medians of whole-process wall time"
echo "machine: $(nproc 2>/dev/null || echo '?') cores${cpu:+, $cpu}"
echo
printf '%-22s %9s %9s   %-34s %8s %8s  %s\n' "run" "median s" "peak MiB" "check" "measured" "target" "met"
printf '%s\n' "$(printf '%.0s-' {1..102})"
misses=0
checks=0
row() { # name check measured target met
  printf '%-22s %9.4f %9.1f   %-34s %8s %8s  %s\n' "${label[$1]}" "$(median "$1")" \
    "$(awk -v k="$(peak "$1")" 'BEGIN {print k / 1024}')" "$2" "$3" "$4" "$5"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
lines=()
check() { # what measured limit
  local ok=NO
  checks=$((checks + 1))
  if awk -v m="$2" -v l="$3" 'BEGIN {exit !(m <= l)}'; then ok=yes; else misses=$((misses + 1)); fi
  lines+=("$1|$2|<= $3|$ok")
}
# The case twice as large as each linearity case.
declare -A twice=(
  [u_n1_1m5]=u_n1_3m [u_n2_1m5]=u_n2_3m [u_n1_25m]=u_n1_50m [u_gp_50m]=u_gp_100m
  [r_n1_1m5]=r_n1_3m [r_n2_1m5]=r_n2_3m [t_trk_1m5]=t_trk_3m [a_n1_25m]=a_n1_50m
  [c_ids_200k]=c_ids_400k [c_ids_4m]=c_ids_8m
)
declare -A peer=(
  [u_n1_3m]=xxd_n1_3m [u_n2_3m]=xxd_n2_3m [u_n1_50m]=xxd_n1_50m [u_gp_100m]=xxd_gp_100m
  [r_n1_3m]=xxdr_n1_3m [r_n2_3m]=xxdr_n2_3m
)

for name in "${names[@]}"; do
  if failed "$name"; then
    printf '%-22s FAILED in a round (see %s)\n' "${label[$name]}" "${dir[$name]}"
    misses=$((misses + 1))
    continue
  fi
  lines=()
  m=$(median "$name")
  if [ -n "${peer[$name]:-}" ]; then
    # unshape against xxd, reshape against xxd -r.
    limit=0.50
    [ "${name#u_}" != "$name" ] && limit=0.35
    check "x time of ${label[${peer[$name]}]}" "$(ratio "$m" "$(median "${peer[$name]}")")" "$limit"
  fi
  if [ "$name" = sd_few ] && [ -n "${dir[u_n1_3m]:-}" ]; then
    # Both objects read: twice the time unshape takes for one.
    # Each object is read twice: once for its records, once for the lines shown.
    check "x time of unshape of both" "$(ratio "$m" "$(awk -v a="$(median u_n1_3m)" 'BEGIN {print 2 * a}')")" 5.00
  fi
  if [ "$name" = t_trk_3m ]; then
    base=$(awk -v a="$(median u_trk_3m)" -v b="$(median r_trk_3m)" 'BEGIN {print a + b}')
    check "x time of unshape + reshape" "$(ratio "$m" "$base")" 1.00
  fi
  # Linearity: twice the input takes at most twice the time, plus 15 %.
  big=${twice[$name]:-}
  if [ -n "$big" ] && [ -s "$results/$big" ] && ! failed "$big"; then
    check "time for twice the input, x" "$(ratio "$(median "$big")" "$m")" 2.30
  fi
  # Memory: twice the bytes read and written, plus 16 MB.
  if [ -n "${io[$name]:-}" ]; then
    check "peak MiB, limit 2 x (in+out) + 16 MB" \
      "$(awk -v k="$(peak "$name")" 'BEGIN {printf "%.1f", k / 1024}')" \
      "$(awk -v b="${io[$name]}" 'BEGIN {printf "%.1f", (2 * b + 16 * 1048576) / 1048576}')"
  fi
  if [ ${#lines[@]} -eq 0 ]; then
    row "$name" "" "" "" ""
    continue
  fi
  first=1
  for l in "${lines[@]}"; do
    IFS='|' read -r c v t ok <<<"$l"
    if [ $first = 1 ]; then
      row "$name" "$c" "$v" "$t" "$ok"
      first=0
    else
      printf '%-22s %9s %9s   %-34s %8s %8s  %s\n' "" "" "" "$c" "$v" "$t" "$ok"
    fi
  done
done
echo
for n in "${notes[@]}"; do echo "left out: $n"; done
echo "targets met: $((checks - misses)) of $checks"
[ "$keep" = 1 ] && echo "inputs and outputs kept in $work"
[ "$misses" = 0 ]
