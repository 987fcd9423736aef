#!/usr/bin/env bash
# Simplified ↔ traditional conversion on real Chinese text: the one-time cost
# of making the table, s2t and t2s beside the `opencc` command, 1 MB against
# 64 MB, and (CHECK=1) the table against OpenCC on the whole end-to-end corpus
# and on bad input (64 MB without a line end, NULs, cut characters, text of
# four-byte codes only). Everything generated lands in bench/out/.
#
#   bench/chinese_script.sh                 # measure
#   CHECK=1 bench/chinese_script.sh         # measure, then check (a few minutes)
#   PAIRS=9 bench/chinese_script.sh         # more alternating pairs
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/bench/out
scale=1
pairs=${PAIRS:-5}
bench=$root/build/bench/chinese_script_bench

scripts/install-deps
[ -d build ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target chinese_script_bench >/dev/null
mkdir -p "$out/script"
. bench/corpus.sh

# The sources as they come, mostly web pages and manuals with Chinese prose
# among English words and markup; and the lines of them that are mostly
# Chinese, the hardest case for the table.
real=$out/script/real-16mb.txt
dense=$out/script/chinese-lines-16mb.txt
[ -f "$real" ] || big_file "$real" $((16 * mb))
if [ ! -f "$dense" ]; then
  perl -CSD -ne 'my $han = () = /\p{Han}/g; print if $han * 3 > length' "$src"/* > "$out/script/chinese-lines.txt"
  perl -e 'my ($from, $to, $size) = @ARGV; local $/; open my $f, "<:raw", $from; my $all = <$f>;
           open my $o, ">:raw", $to; my $n = 0; while ($n < $size) { my $p = substr($all, 0, $size - $n); print $o $p; $n += length $p } close $o' \
    "$out/script/chinese-lines.txt" "$dense" $((16 * mb))
fi

echo "simplified <-> traditional ($(nproc) cores, one used)"
"$bench" build 7
"$bench" speed "$real" "$pairs"
"$bench" speed "$dense" "$pairs"
"$bench" linear "$real" "$pairs"
"$bench" linear "$dense" "$pairs"
if [ "${CHECK:-0}" = 1 ]; then
  benchmark_corpus
  "$bench" check "$out"/corpus/*
fi
