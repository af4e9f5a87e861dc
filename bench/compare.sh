#!/usr/bin/env bash
# Vaultmere beside the tools users know, in one run on one machine: every corpus is encoded
# and decoded by vaultmere-cli at several levels and by the peer tools, and the table gives
# MB/s (MB = 10^6 bytes of plain data per second of wall time, the median of the rounds), the
# output size, the peak resident memory and, for each level, the ratio of its speed to that of
# each peer it is measured against. PPM levels 3 and 4 are measured once more on one thread
# (vm1t-N), beside the one-thread PPMd of 7zz. Container format 2 (vm2-N) is measured at levels
# 0 and 1 beside format 1 (vm-N) on the corpus repeated K times (corpus name xK), so that its
# one-time key derivation (the same command on an empty file, timed right before and after each
# run, and taken out of its times) is small beside the data. A folder of small files (100 to
# 4,096 bytes each) is encrypted and decrypted as copies (vm-copies, no compression) beside tar
# piped through openssl.
#
# usage: bench/compare.sh [BUILD_DIR] [options]
#   --mib N          size of each corpus in MiB (default 100)
#   --runs N         rounds; every command runs once a round, the median is taken (default 3)
#   --threads N      threads for Vaultmere and the parallel peers (default: the processors)
#   --corpus LIST    comma-separated corpora: text, binary, random, headers (default all four)
#   --baseline CLI   another vaultmere-cli (an older build) measured with the same commands
#   --work DIR       folder for the corpus and the outputs (default a temporary one)
#   --f2-scale K     repeats of a corpus for the format 2 rows (default 10; 0: no such rows)
#   --files N        small files in the folder (default 2000; 0: no folder)
#
# The corpora text, binary and random are written by write_corpus and are the same bytes on
# every machine; headers is a tar of /usr/include cut to the size, as found on this machine.
# The peers come from scripts/install-bench-deps.sh.
set -euo pipefail
export LC_ALL=C

build=build
mib=100
runs=3
threads=$(nproc)
corpora=text,binary,random,headers
baseline=
work=
f2_scale=10
files=2000
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then
  build=$1
  shift
fi
while [ $# -gt 0 ]; do
  case $1 in
    --mib) mib=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --threads) threads=$2; shift 2 ;;
    --corpus) corpora=$2; shift 2 ;;
    --baseline) baseline=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    --f2-scale) f2_scale=$2; shift 2 ;;
    --files) files=$2; shift 2 ;;
    *) echo "compare.sh: unknown option $1" >&2; exit 2 ;;
  esac
done

cli=$build/bin/vaultmere-cli
writer=$build/bin/write_corpus
for program in "$cli" "$writer"; do
  [ -x "$program" ] || { echo "compare.sh: missing $program (build it first)" >&2; exit 2; }
done
for tool in gzip pigz bzip2 lbzip2 7zz gpg openssl /usr/bin/time; do
  command -v "$tool" >/dev/null || {
    echo "compare.sh: $tool is missing; run scripts/install-bench-deps.sh as root" >&2
    exit 2
  }
done

# The machine's load when the run starts; the table gives it beside the load at the end.
load_at_start=$(cut -d' ' -f1-3 /proc/loadavg)

if [ -z "$work" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work/gnupg"
chmod 700 "$work/gnupg"
export GNUPGHOME=$work/gnupg
# Vaultmere reads no settings of the user here.
export XDG_CONFIG_HOME=$work/config
pw=$work/password
printf 'compare-bench-password\n' >"$pw"
raw=$work/raw.tsv
overheads=$work/overheads.tsv
results=$work/results.tsv
: >"$raw"
: >"$overheads"

# measure NAME CORPUS OP INPUT OUTPUT COMMAND...: one timed run of the command (after a run that
# warms the cache, in the first round) and a line "name corpus op plain-bytes seconds
# output-bytes peak-KiB" in the raw results. Every round runs every command once, so the runs
# of two tools lie close together in time and a drift of the machine's speed touches both
# alike; the table takes the median over the rounds. When overhead_cmd is set (a one-time cost
# of the command, measured alike), it is timed right before and right after the run, and the
# median of those times is taken out of the median run; they collect in overhead_times too.
overhead_cmd=()
overhead_times=()
round=1
# size_of PATH: the bytes of a file, or of every file in a folder
size_of() {
  if [ -d "$1" ]; then
    find "$1" -type f -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }'
  else
    stat -c %s "$1"
  fi
}
seconds_between() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f", (b - a) / 1e9 }'; }
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
time_overhead() {
  local start taken
  start=$(date +%s%N)
  "${overhead_cmd[@]}" >/dev/null 2>&1
  taken=$(seconds_between "$start" "$(date +%s%N)")
  overhead_times+=("$taken")
  printf '%s\t%s\t%s\t%s\n' "$1" "$2" "$3" "$taken" >>"$overheads"
}
measure() {
  local name=$1 corpus=$2 op=$3 input=$4 output=$5
  shift 5
  local bytes
  bytes=$(size_of "$input")
  if [ "$round" -eq 1 ]; then
    rm -rf "$output"
    "$@" >/dev/null 2>&1 || { echo "compare.sh: failed: $*" >&2; return 1; }
  fi
  rm -rf "$output"
  [ ${#overhead_cmd[@]} -gt 0 ] && time_overhead "$name" "$corpus" "$op"
  local start end
  start=$(date +%s%N)
  /usr/bin/time -f '%M' -o "$work/time" "$@" >/dev/null 2>&1 ||
    { echo "compare.sh: failed in round $round: $*" >&2; return 1; }
  end=$(date +%s%N)
  [ ${#overhead_cmd[@]} -gt 0 ] && time_overhead "$name" "$corpus" "$op"
  local size
  size=$(size_of "$output")
  # plain bytes per second: the input when encoding, the output when decoding
  [ "$op" = dec ] && bytes=$size
  printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$name" "$corpus" "$op" "$bytes" \
    "$(seconds_between "$start" "$end")" "$size" "$(cat "$work/time")" >>"$raw"
}

# Vaultmere at one level: encode to a container, decode it again. Further arguments go to
# encode; with them (--format 2) the same commands on an empty file are the one-time cost taken
# out of each run (the key derivation of the run). vm_threads, when set, replaces --threads.
vaultmere() {
  local name=$1 program=$2 level=$3 corpus=$4 input=$5 extra=()
  shift 5
  [ "$program" = "$cli" ] && extra=(--threads "${vm_threads:-$threads}")
  local out=$work/$corpus.$name.vma empty=$work/empty
  local encode=("$program" "${extra[@]}" encode --level "$level" "$@" --password-file "$pw")
  local decode=("$program" "${extra[@]}" decode --password-file "$pw")
  if [ $# -gt 0 ]; then
    : >"$empty"
    rm -f "$empty.vma"
    "${encode[@]}" "$empty" "$empty.vma" >/dev/null 2>&1
    overhead_cmd=(sh -c 'out=$1; shift; rm -f "$out"; exec "$@" "$out"' sh "$empty.again.vma" \
      "${encode[@]}" "$empty")
  fi
  measure "$name" "$corpus" enc "$input" "$out" "${encode[@]}" "$input" "$out"
  [ $# -gt 0 ] && overhead_cmd=(sh -c 'out=$1; shift; rm -f "$out"; exec "$@" "$out"' sh \
    "$empty.out" "${decode[@]}" "$empty.vma")
  measure "$name" "$corpus" dec "$out" "$work/$corpus.back" "${decode[@]}" "$out" "$work/$corpus.back"
  overhead_cmd=()
  cmp -s "$input" "$work/$corpus.back" || { echo "compare.sh: $name changed $corpus" >&2; exit 1; }
}

# A peer that writes to standard output: peer NAME CORPUS INPUT "ENCODE" "DECODE" (shell words;
# the encoder reads $in, the decoder $out).
stream_peer() {
  local name=$1 corpus=$2 in=$3 encode=$4 decode=$5 out=$work/$2.${1// /_}.out back=$work/$2.back
  measure "$name" "$corpus" enc "$in" "$out" sh -c "$encode <\"\$1\" >\"\$2\"" sh "$in" "$out"
  measure "$name" "$corpus" dec "$out" "$back" sh -c "$decode <\"\$1\" >\"\$2\"" sh "$out" "$back"
  cmp -s "$in" "$back" || { echo "compare.sh: $name changed $corpus" >&2; exit 1; }
}

# sevenzip NAME CORPUS INPUT METHOD [PASSWORD-SWITCH]: one file in a .7z archive, one thread.
sevenzip() {
  local name=$1 corpus=$2 in=$3 method=$4 secret=${5:-} out=$work/$2.${1// /_}.7z back=$work/$2.back
  local encode='in=$1 out=$2; shift 2; exec 7zz a -bd -bso0 -mmt=1 "$@" -- "$out" "$in"'
  local decode='in=$1 out=$2; shift 2; exec 7zz e -bd -so "$@" -- "$in" >"$out"'
  measure "$name" "$corpus" enc "$in" "$out" sh -c "$encode" sh "$in" "$out" "$method" $secret
  measure "$name" "$corpus" dec "$out" "$back" sh -c "$decode" sh "$out" "$back" $secret
  cmp -s "$in" "$back" || { echo "compare.sh: $name changed $corpus" >&2; exit 1; }
}

gpg_peer() {
  local corpus=$1 in=$2 out=$work/$1.gpg back=$work/$1.back
  local common=(--batch --yes --quiet --pinentry-mode loopback --passphrase-file "$pw")
  measure "gpg -c" "$corpus" enc "$in" "$out" gpg "${common[@]}" -c -o "$out" "$in"
  measure "gpg -c" "$corpus" dec "$out" "$back" gpg "${common[@]}" -d -o "$back" "$out"
  cmp -s "$in" "$back" || { echo "compare.sh: gpg changed $corpus" >&2; exit 1; }
}

openssl_peer() {
  local corpus=$1 in=$2 out=$work/$1.aes back=$work/$1.back
  local common=(enc -aes-128-cbc -pbkdf2 -pass "file:$pw")
  measure "openssl aes-128-cbc" "$corpus" enc "$in" "$out" openssl "${common[@]}" -in "$in" -out "$out"
  measure "openssl aes-128-cbc" "$corpus" dec "$out" "$back" openssl "${common[@]}" -d -in "$out" -out "$back"
  cmp -s "$in" "$back" || { echo "compare.sh: openssl changed $corpus" >&2; exit 1; }
}

make_corpus() {
  local corpus=$1 file=$work/$1.bin
  if [ "$corpus" = headers ]; then
    [ -d /usr/include ] || return 1
    tar -cf - -C /usr include 2>/dev/null | head -c $((mib << 20)) >"$file" || true
  else
    "$writer" "$corpus" "$mib" "$file"
  fi
  echo "$file"
}

# Vaultmere's levels and the peers each is measured against (same corpus, same direction).
pairs="vm-0:cp vm-0:openssl_aes-128-cbc vm-0:7zz_aes
vm2-0:vm-0 vm2-0:openssl_aes-128-cbc vm2-1:vm-1
vm-1:gzip_-1 vm-1:pigz_-1 vm-2:gzip_-6
vm-3:7zz_ppmd_o5 vm-4:7zz_ppmd_o13 vm1t-3:7zz_ppmd_o5 vm1t-4:7zz_ppmd_o13
vm-7:lbzip2_-9 vm-9:bzip2_-9 vm-9:lbzip2_-9 vm-copies:tar+openssl"

IFS=, read -r -a corpus_list <<<"$corpora"
for corpus in "${corpus_list[@]}"; do
  in=$(make_corpus "$corpus") || { echo "compare.sh: no corpus $corpus here" >&2; continue; }
  echo "measuring $corpus ($(stat -c %s "$in") bytes)..." >&2
  big_corpus=${corpus}x$f2_scale big=$work/$big_corpus.bin
  if [ "$f2_scale" -gt 0 ]; then
    : >"$big"
    for ((i = 0; i < f2_scale; i++)); do cat "$in" >>"$big"; done
  fi
  for ((round = 1; round <= runs; round++)); do
    measure cp "$corpus" enc "$in" "$work/$corpus.copy" cp "$in" "$work/$corpus.copy"
    for level in 0 1 2 3 4 7 9; do
      vaultmere "vm-$level" "$cli" "$level" "$corpus" "$in"
      [ -n "$baseline" ] && vaultmere "old-$level" "$baseline" "$level" "$corpus" "$in"
    done
    for level in 3 4; do vm_threads=1 vaultmere "vm1t-$level" "$cli" "$level" "$corpus" "$in"; done
    if [ "$f2_scale" -gt 0 ]; then
      for level in 0 1; do
        vaultmere "vm-$level" "$cli" "$level" "$big_corpus" "$big"
        vaultmere "vm2-$level" "$cli" "$level" "$big_corpus" "$big" --format 2
      done
      openssl_peer "$big_corpus" "$big"
    fi
    stream_peer "gzip -1" "$corpus" "$in" "gzip -1" "gzip -d"
    stream_peer "gzip -6" "$corpus" "$in" "gzip -6" "gzip -d"
    stream_peer "pigz -1" "$corpus" "$in" "pigz -1 -p $threads" "pigz -d -p $threads"
    stream_peer "bzip2 -9" "$corpus" "$in" "bzip2 -9" "bzip2 -d"
    stream_peer "lbzip2 -9" "$corpus" "$in" "lbzip2 -9 -n $threads" "lbzip2 -d -n $threads"
    sevenzip "7zz ppmd o5" "$corpus" "$in" -m0=PPMd:o=5:mem=25m
    sevenzip "7zz ppmd o13" "$corpus" "$in" -m0=PPMd:o=13:mem=100m
    sevenzip "7zz aes" "$corpus" "$in" -m0=Copy "-p$(head -n 1 "$pw")"
    gpg_peer "$corpus" "$in"
    openssl_peer "$corpus" "$in"
  done
  rm -f "$work/$corpus".* "$work/$big_corpus".*
done

# The folder of small files: encrypted as copies into a folder and decrypted into another, beside
# a tar of the folder piped through openssl and back.
if [ "$files" -gt 0 ]; then
  folder=$work/files
  rm -rf "$folder"
  mkdir -p "$folder"
  "$writer" files "$files" "$folder"
  echo "measuring a folder of $files files ($(size_of "$folder") bytes)..." >&2
  into='out=$1 src=$2; shift 2; mkdir -p "$out"; exec "$@" --output-dir "$out" "$src"'
  batch=("$cli" --threads "$threads")
  tar_enc='tar -cf - -C "$1" . | openssl enc -aes-128-cbc -pbkdf2 -pass "file:$3" -out "$2"'
  tar_dec='mkdir -p "$2" && openssl enc -d -aes-128-cbc -pbkdf2 -pass "file:$3" -in "$1" | tar -xf - -C "$2"'
  for ((round = 1; round <= runs; round++)); do
    measure vm-copies files enc "$folder" "$work/files.vm" sh -c "$into" sh "$work/files.vm" \
      "$folder" "${batch[@]}" encrypt --mode copies --method none --yes --quiet --password-file "$pw"
    measure vm-copies files dec "$work/files.vm" "$work/files.back" sh -c "$into" sh \
      "$work/files.back" "$work/files.vm" "${batch[@]}" decrypt --mode copies --yes --quiet \
      --password-file "$pw"
    diff -r "$folder" "$work/files.back" >/dev/null || { echo "compare.sh: vm-copies changed the folder" >&2; exit 1; }
    measure tar+openssl files enc "$folder" "$work/files.tar.aes" sh -c "$tar_enc" sh "$folder" \
      "$work/files.tar.aes" "$pw"
    measure tar+openssl files dec "$work/files.tar.aes" "$work/files.back" sh -c "$tar_dec" sh \
      "$work/files.tar.aes" "$work/files.back" "$pw"
    diff -r "$folder" "$work/files.back" >/dev/null || { echo "compare.sh: tar+openssl changed the folder" >&2; exit 1; }
  done
  rm -rf "$folder" "$work"/files.*
fi

# Each tool's median over the rounds, less the median of its one-time cost where it has one:
# "name corpus op MB/s output-bytes peak-MiB", in the order first measured.
awk -F'\t' '
  function middle(list, m,    v, i, j, t) {
    split(list, v, " ")
    for (i = 2; i <= m; i++) for (j = i; j > 1 && v[j - 1] + 0 > v[j] + 0; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    return v[int((m + 1) / 2)]
  }
  FILENAME == ARGV[1] { key = $1 FS $2 FS $3; cost[key] = cost[key] " " $4; costs[key]++; next }
  { key = $1 FS $2 FS $3; if (!(key in n)) order[++keys] = key
    n[key]++; walls[key] = walls[key] " " $5; bytes[key] = $4; size[key] = $6
    if ($7 > peak[key]) peak[key] = $7 }
  END {
    for (k = 1; k <= keys; k++) {
      key = order[k]
      w = middle(walls[key], n[key])
      if (key in costs) w -= middle(cost[key], costs[key])
      if (w < 0.005) w = 0.005
      printf "%s\t%.1f\t%d\t%.1f\n", key, bytes[key] / w / 1e6, size[key], peak[key] / 1024
    }
  }' "$overheads" "$raw" >"$results"

# The table: one line per tool, corpus and direction, then the ratios of the pairs.
cores=$(nproc)
model=$(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo 2>/dev/null || true)
memory=$(awk '/MemTotal/ { printf "%.0f GiB", $2 / 1048576 }' /proc/meminfo)
printf '%s, %s cores (%s processors for this run), %s, load %s at the start and %s at the end;\n' \
  "${model:-unknown processor}" "$cores" "$threads" "$memory" "$load_at_start" "$(cut -d' ' -f1-3 /proc/loadavg)"
printf '%s MiB a corpus, median of %s rounds,\n' "$mib" "$runs"
printf 'Vaultmere and parallel peers on %s threads\n' "$threads"
kdf=-
[ ${#overhead_times[@]} -gt 0 ] && kdf=$(printf '%s\n' "${overhead_times[@]}" | median)
printf 'format 2 (vm2-N, on each corpus repeated %s times): the one-time cost of a run (its key\n' "$f2_scale"
printf 'derivation, median %s s), measured on an empty file right before and after each run, is\n' "$kdf"
printf 'taken out of its times; vm1t-N: one thread\n\n'

awk -F'\t' -v pairs="$pairs" '
  { key = $1 SUBSEP $2 SUBSEP $3; speed[key] = $4; size[key] = $5; peak[key] = $6
    if (!(($2) in seenCorpus)) { seenCorpus[$2] = 1; corpora[++nc] = $2 }
    if (!(($1) in seenTool)) { seenTool[$1] = 1; tools[++nt] = $1 } }
  END {
    printf "| %-20s | %-10s | %10s | %10s | %12s | %8s |\n", "tool", "corpus", "enc MB/s", "dec MB/s", "output bytes", "peak MiB"
    printf "|%s|%s|%s|%s|%s|%s|\n", "----------------------", "------------", "-----------:", "-----------:", "-------------:", "---------:"
    for (c = 1; c <= nc; c++) for (t = 1; t <= nt; t++) {
      e = tools[t] SUBSEP corpora[c] SUBSEP "enc"; d = tools[t] SUBSEP corpora[c] SUBSEP "dec"
      if (!(e in speed)) continue
      p = peak[e]; if ((d in peak) && peak[d] > p) p = peak[d]
      printf "| %-20s | %-10s | %10.1f | %10s | %12d | %8.1f |\n", tools[t], corpora[c], speed[e], \
        (d in speed) ? sprintf("%.1f", speed[d]) : "-", size[e], p
    }
    printf "\nspeed of Vaultmere / speed of the peer (above 1: Vaultmere is faster)\n\n"
    printf "| %-10s | %-20s | %-10s | %8s | %8s | %12s |\n", "level", "peer", "corpus", "enc", "dec", "size / peer"
    printf "|%s|%s|%s|%s|%s|%s|\n", "------------", "----------------------", "------------", "---------:", "---------:", "-------------:"
    n = split(pairs, list, /[ \n]+/)
    for (c = 1; c <= nc; c++) for (i = 1; i <= n; i++) {
      split(list[i], pair, ":"); ours = pair[1]; peer = pair[2]; gsub(/_/, " ", peer)
      e = ours SUBSEP corpora[c] SUBSEP "enc"; pe = peer SUBSEP corpora[c] SUBSEP "enc"
      d = ours SUBSEP corpora[c] SUBSEP "dec"; pd = peer SUBSEP corpora[c] SUBSEP "dec"
      if (!(e in speed) || !(pe in speed)) continue
      printf "| %-10s | %-20s | %-10s | %8.2f | %8s | %12.3f |\n", ours, peer, corpora[c], speed[e] / speed[pe], \
        (d in speed && pd in speed) ? sprintf("%.2f", speed[d] / speed[pd]) : "-", size[e] / size[pe]
    }
  }' "$results"
