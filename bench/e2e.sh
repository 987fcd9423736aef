#!/usr/bin/env bash
# End-to-end throughput of `paiban-cli run` beside the perl peer
# (../shared/bench/peer-pipeline.pl, or $PEER) on the same files.
#
# The corpus is real Chinese text and HTML taken at bench time from Debian's
# documentation packages (never committed), cut into files and replicated to
# size, half in UTF-8 and half in GBK. Everything lands in bench/out/.
#
#   bench/e2e.sh            # full run: ~5,000 files / ~100 MB, 3 repetitions
#   SMALL=1 bench/e2e.sh    # a quick run on a tenth of the corpus
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/bench/out
cli=$root/build/src/app/paiban-cli
peer=${PEER:-$root/../shared/bench/peer-pipeline.pl}
reps=${REPS:-3}
scale=1
[ "${SMALL:-0}" = 1 ] && scale=10

scripts/install-deps
[ -x "$cli" ] || { cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null && cmake --build build; }
[ -f "$peer" ] || { echo "e2e: the perl peer is missing: $peer (set PEER=...)" >&2; exit 2; }
mkdir -p "$out"

# --- corpora ----------------------------------------------------------------
. bench/corpus.sh
benchmark_corpus
[ -d "$out/small" ] || cut_corpus "$src" "$out/small" $((20 * mb / scale)) 3072 5120
mkdir -p "$out/one1" "$out/one64"
[ -f "$out/one1/a.htm" ] || big_file "$out/one1/a.htm" $mb
[ -f "$out/one64/a.htm" ] || big_file "$out/one64/a.htm" $((64 * mb / scale))

# --- configurations ---------------------------------------------------------
# The typical pipeline, the same work as the peer; and one with every item off.
ini() {  # UTF-8 lines on stdin -> GBK with CR LF in $1
  sed 's/$/\r/' | iconv -f UTF-8 -t GBK > "$1"
}
pipeline() {  # ENABLED(真/假)
  cat <<INI
[功能组]
功能数=4
列表框现行项=0
选择夹现行项=0
启用=真
1_启用=$1
1_功能名称=网页处理
1_删除指定标签=假
1_指定的标签=br|p
1_删除标签区间=真
1_要删除区间的标签=head|style|script
1_删除所有标签=真
1_保留标签=假
1_保留的标签=p|br
1_转换网页转义符=真
2_启用=$1
2_功能名称=文本替换
2_欲替换=Debian|软件包|http://
2_替换为=德比安|套件|https://
2_使用正则替换=假
2_忽略字母大小写=假
2_替换次数=-1
2_分隔符号=|
2_全局匹配=真
3_启用=$1
3_功能名称=空行空格缩进
3_空行处理=真
3_空行处理类型=0
3_空格处理=假
3_空格处理类型=0
3_缩进处理=假
3_缩进处理类型=0
3_空格数=0
3_全角空格=假
3_删除非段落换行=假
4_启用=$1
4_功能名称=标点转换
4_转换类型=0
4_更多标点=
[主界面]
输出编码=0
文件过滤=*.*
选择框随机一句改名=假
INI
}
pipeline 真 | ini "$out/pipeline.ini"
pipeline 假 | ini "$out/disabled.ini"

# --- measuring --------------------------------------------------------------
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
bytes_of() { find "$1" -maxdepth 1 -type f -printf '%s\n' | awk '{s+=$1} END {print s}'; }
files_of() { find "$1" -maxdepth 1 -type f | wc -l; }

# measure DIR COMMAND...: sets $seconds (median over $reps runs) and $peak_kb.
measure() {
  local dir=$1 times=() t m
  shift
  peak_kb=0
  for _ in $(seq "$reps"); do
    rm -rf "$dir/处理结果" "$out/peer"
    mkdir -p "$out/peer"
    # The results of the run before are still being written back to the
    # disk; left alone, that work would fall into this run's time.
    sync
    # Wall time from the shell's own clock (microseconds); /usr/bin/time
    # resolves only 10 ms, so it gives just the peak memory.
    local t0=$EPOCHREALTIME
    if ! /usr/bin/time -f '%M' -o "$out/time.txt" "$@" >/dev/null 2>"$out/stderr.txt"; then
      echo "e2e: failed: $1 (see $out/stderr.txt)" >&2
    fi
    t=$(awk -v a="$t0" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.4f", b - a }')
    m=$(tail -n 1 "$out/time.txt")
    times+=("$t")
    [ "$m" -gt "$peak_kb" ] && peak_kb=$m
  done
  seconds=$(printf '%s\n' "${times[@]}" | median)
}
rate() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", (b > 0 ? a / b : 0) }'; }

report() {  # LABEL DIR SECONDS
  local bytes files
  bytes=$(bytes_of "$2")
  files=$(files_of "$2")
  printf '%-34s %6s files %8.1f MB  %8.4f s  %8s MB/s  %8s files/s  peak %6.0f MB\n' \
    "$1" "$files" "$(rate "$bytes" $mb)" "$3" "$(rate "$(rate "$bytes" $mb)" "$3")" "$(rate "$files" "$3")" \
    "$(rate "$peak_kb" 1024)"
}

echo "paiban end-to-end ($(nproc) cores; medians of $reps runs)"
mapfile -t corpus_files < <(find "$out/corpus" -maxdepth 1 -type f | sort)
measure "$out/corpus" "$cli" run --config "$out/pipeline.ini" "$out/corpus"
report "paiban, typical pipeline" "$out/corpus" "$seconds"
paiban_t=$seconds
measure "$out/corpus" perl "$peer" "$out/peer" "${corpus_files[@]}"
report "perl peer, same work" "$out/corpus" "$seconds"
peer_t=$seconds
echo "ratio paiban / perl MB/s: $(rate "$peer_t" "$paiban_t")"
measure "$out/corpus" "$cli" run --config "$out/disabled.ini" "$out/corpus"
report "paiban, all items off" "$out/corpus" "$seconds"
measure "$out/small" "$cli" run --config "$out/pipeline.ini" "$out/small"
report "paiban, files of 3-5 KB" "$out/small" "$seconds"
measure "$out/one1" "$cli" run --config "$out/pipeline.ini" "$out/one1"
report "paiban, one 1 MB file" "$out/one1" "$seconds"
measure "$out/one64" "$cli" run --config "$out/pipeline.ini" "$out/one64"
report "paiban, one 64 MB file" "$out/one64" "$seconds"
