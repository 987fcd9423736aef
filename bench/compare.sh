#!/usr/bin/env bash
# Two runs of paiban-cli on the same folder, in alternating pairs, so that the
# noise of a shared machine falls on both alike: the median time of each, the
# median of the per-pair ratios B / A, and whether the two give byte-identical
# results (files, names and summary).
#
#   bench/compare.sh "CLI_A [ARGS...]" "CLI_B [ARGS...]" FOLDER [PAIRS]
#
# Each command is run as `COMMAND run FOLDER` after its own arguments, e.g.
#   bench/compare.sh "old/paiban-cli --config c.ini" "build/src/app/paiban-cli --config c.ini" corpus 7
set -euo pipefail
a=$1 b=$2 folder=$3 pairs=${4:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }

# once LABEL COMMAND: one run; its time goes to $work/LABEL.times, its results
# to $work/LABEL.out, its summary (standard error, progress lines aside) to
# $work/LABEL.summary.
once() {
  local label=$1 cmd=$2 rc=0
  read -r -a words <<<"$cmd"
  rm -rf "$folder/处理结果"
  sync
  local t0=$EPOCHREALTIME
  "${words[0]}" run "${words[@]:1}" "$folder" 2>"$work/$label.err" >/dev/null || rc=$?
  awk -v a="$t0" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.4f\n", b - a }' >>"$work/$label.times"
  echo "$rc" >"$work/$label.status"
  # The summary names the elapsed time, which differs run to run.
  grep -v '^\[' "$work/$label.err" | sed -E 's/耗费 [^，。\r]*//' >"$work/$label.summary" || true
  rm -rf "$work/$label.out"
  [ -d "$folder/处理结果" ] && cp -a "$folder/处理结果" "$work/$label.out"
  return 0
}

for i in $(seq "$pairs"); do
  if [ $((i % 2)) = 1 ]; then once a "$a"; once b "$b"; else once b "$b"; once a "$a"; fi
done
rm -rf "$folder/处理结果"

paste "$work/a.times" "$work/b.times" | awk '{print $2 / $1}' >"$work/ratios"
printf 'A: %s s (median of %s)\nB: %s s\nratio B/A (median of pairs): %s\n' \
  "$(median <"$work/a.times")" "$pairs" "$(median <"$work/b.times")" "$(median <"$work/ratios")"
same=yes
diff -r "$work/a.out" "$work/b.out" >/dev/null 2>&1 || same=no
cmp -s "$work/a.status" "$work/b.status" || same=no
cmp -s "$work/a.summary" "$work/b.summary" || same=no
echo "identical results, names, summary and status: $same"
[ "$same" = yes ]
