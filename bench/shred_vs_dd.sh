#!/usr/bin/env bash
# Prints the throughput of one overwriting pass beside that of dd writing the same amount
# with oflag=direct,dsync bs=4M into the same folder.
# usage: bench/shred_vs_dd.sh BUILD_DIR [FOLDER] [MIB]   (defaults: the current folder, 64)
set -eu
build=${1:?usage: $0 BUILD_DIR [FOLDER] [MIB]}
folder=${2:-.}
mib=${3:-64}
bench=$build/bin/shred_bench
[ -x "$bench" ] || { echo "missing $bench (build the shred_bench target)" >&2; exit 2; }
mib=$(( (mib + 3) / 4 * 4 ))  # whole 4-MiB blocks for dd
export LC_ALL=C

json=$(VM_BENCH_DIR=$folder VM_BENCH_MIB=$mib "$bench" --benchmark_format=json 2>/dev/null)
figure() {  # figure NAME-PART: MiB/s of the benchmark whose name contains it
  printf '%s\n' "$json" | awk -v want="$1" '
    /"name":/ { name = $0 }
    /"bytes_per_second":/ && index(name, want) {
      gsub(/[^0-9.e+-]/, "", $2); printf "%.1f", $2 / 1048576; exit }'
}

target="$folder/vm-dd-bench-$$.tmp"
trap 'rm -f "$target"' EXIT
dd_line=$(dd if=/dev/zero of="$target" bs=4M count=$((mib / 4)) oflag=direct,dsync 2>&1 | tail -1)
# "N bytes (...) copied, S s, R MB/s"
dd_rate=$(printf '%s\n' "$dd_line" | awk '{
  match($0, /copied, [0-9.e+-]+ s/); split(substr($0, RSTART, RLENGTH), t, " ")
  printf "%.1f", $1 / t[2] / 1048576 }')

printf 'writing %d MiB in %s\n' "$mib" "$folder"
printf '  %-46s %10s MiB/s\n' "one overwriting pass, random words" "$(figure random)"
printf '  %-46s %10s MiB/s\n' "one overwriting pass, fixed byte (of seven)" "$(figure fixed_byte)"
printf '  %-46s %10s MiB/s\n' "dd oflag=direct,dsync bs=4M" "$dd_rate"
