# Real Chinese text for the benchmarks, shared by e2e.sh and chinese_script.sh
# (sourced; they set $out and $scale). The source texts are taken at bench
# time from Debian's documentation packages and never committed.

# --- the source texts -------------------------------------------------------
src=$out/source
if [ ! -d "$src" ]; then
  mkdir -p "$out/debs" "$src"
  (cd "$out/debs" && apt-get download debian-reference-zh-cn maint-guide-zh-cn debian-faq-zh-cn >/dev/null 2>&1)
  for deb in "$out"/debs/*.deb; do dpkg-deb -x "$deb" "$out/debs/x"; done
  find "$out/debs/x" -name '*.html' -size +8k -exec cp {} "$src/" \;
  find "$out/debs/x" -name '*.txt.gz' -exec sh -c 'gunzip -c "$1" > "$2/$(basename "$1" .gz)"' _ {} "$src" \;
fi

# --- corpora ----------------------------------------------------------------
# cut SOURCE_DIR OUT_DIR TOTAL_BYTES MIN MAX: files of MIN..MAX bytes cut at line
# ends, cycling over the sources until TOTAL_BYTES; odd files become GBK.
cut_corpus() {
  local from=$1 to=$2
  rm -rf "$to" && mkdir -p "$to"
  perl -e '
    use strict; use warnings;
    my ($from, $to, $total, $min, $max) = @ARGV;
    my @texts = map { local $/; open my $f, "<:raw", $_ or die; scalar <$f> } sort glob("$from/*");
    srand(42);
    my ($n, $done, $k) = (0, 0, 0);
    my $pos = 0;
    while ($done < $total) {
      my $t = $texts[$k % @texts];
      my $want = $min + int(rand($max - $min + 1));
      my $piece = substr($t, $pos, $want);
      my $nl = rindex($piece, "\n");
      $piece = substr($piece, 0, $nl + 1) if $nl > 0 && length($piece) == $want;
      $pos += length($piece);
      if ($pos >= length($t)) { $pos = 0; $k++; }
      next unless length $piece;
      my $ext = $piece =~ /<html|<p\b|<div/i ? "htm" : "txt";
      my $name = sprintf("%s/%05d.%s", $to, $n, $ext);
      open my $o, ">:raw", $name or die; print $o $piece; close $o;
      if ($n % 2) { system("iconv -f UTF-8 -t GB18030 \"$name\" > \"$name.gbk\" && mv \"$name.gbk\" \"$name\"") == 0 or die; }
      $done += length $piece; $n++;
    }' "$from" "$to" "$3" "$4" "$5"
}
big_file() {  # OUT_FILE BYTES: the sources concatenated to size, UTF-8
  perl -e 'my ($to, $size) = @ARGV; my $all = ""; for (sort glob("'"$src"'/*")) { local $/; open my $f, "<:raw", $_; $all .= <$f>; }
           open my $o, ">:raw", $to; my $n = 0; while ($n < $size) { my $p = substr($all, 0, $size - $n); print $o $p; $n += length $p } close $o' "$1" "$2"
}
mb=$((1024 * 1024))
# The end-to-end corpus: about 5,000 files and 100 MB (a tenth with SMALL=1).
benchmark_corpus() {
  [ -d "$out/corpus" ] || cut_corpus "$src" "$out/corpus" $((100 * mb / scale)) 2048 38912
}
