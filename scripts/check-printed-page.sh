#!/usr/bin/env bash
# Checks what scripts/private-cups.sh collected from its PDF queue: exactly one job named TITLE,
# exactly one printed PDF of exactly one page, laid out in landscape, and every TEXT in the text
# of the document the queue received.
#
#   scripts/check-printed-page.sh WORKDIR TITLE [TEXT...]
#
# Landscape: cups-pdf may keep the page portrait with the content turned, as paper would be, so
# a page counts as landscape when it is wider than high (rotation 0 or 180), when it is turned by
# its rotation (90 or 270), or when its text runs down the page (its glyphs stand in columns).
# The printed PDF went through PostScript on its way, which loses the mapping of the glyphs back
# to letters; the letters are read from the document as the queue received it, and the printed
# page must hold glyphs of text. A page drawn with translucent colours has no PostScript form: the
# queue prints it as one picture of the whole page, without glyphs. Then the page must be that
# picture, and its direction is read from the document as the queue received it.
set -euo pipefail

if [ "$#" -lt 2 ]; then
  echo "usage: $0 WORKDIR TITLE [TEXT...]" >&2
  exit 2
fi
workdir=$1
title=$2
shift 2
fail() {
  echo "check-printed-page: $*" >&2
  exit 1
}

mapfile -t jobs <"$workdir/jobs.txt"
[ "${#jobs[@]}" -eq 1 ] || fail "expected one finished job, found ${#jobs[@]}: ${jobs[*]:-none}"
[ "${jobs[0]}" = "$title" ] || fail "the job is named '${jobs[0]}', not '$title'"

shopt -s nullglob
pdfs=("$workdir"/pdf/*.pdf)
[ "${#pdfs[@]}" -eq 1 ] || fail "expected one printed PDF, found ${#pdfs[@]}"
pdf=${pdfs[0]}
info=$(pdfinfo "$pdf")
pages=$(sed -n 's/^Pages: *//p' <<<"$info")
[ "$pages" = 1 ] || fail "the printed PDF has $pages pages"
read -r width height < <(sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\).*/\1 \2/p' <<<"$info")
rotation=$(sed -n 's/^Page rot: *//p' <<<"$info")
wide=$(awk -v w="$width" -v h="$height" 'BEGIN { print (w > h) ? 1 : 0 }')

# Glyph boxes of the printed page: "x y" of each.
glyphs=$(pdftotext -bbox "$pdf" - 2>/dev/null | sed -n 's/.*<word xMin="\([0-9.]*\)" yMin="\([0-9.]*\)".*/\1 \2/p')
glyph_count=$(grep -c . <<<"$glyphs" || true)
layout="portrait"
if { [ "$wide" = 1 ] && { [ "$rotation" = 0 ] || [ "$rotation" = 180 ]; }; } ||
   { [ "$wide" = 0 ] && { [ "$rotation" = 90 ] || [ "$rotation" = 270 ]; }; }; then
  layout="landscape page"
elif [ "$glyph_count" -ge 4 ]; then
  # Text that runs down the page: few distinct columns, many distinct rows.
  layout=$(awk '{ cols[int($1 + 0.5)] = 1; rows[int($2 + 0.5)] = 1; n++ }
    END { c = length(cols); r = length(rows);
          print (2 * c <= n && 2 * r > n) ? "portrait page, content turned" : "portrait" }' \
    <<<"$glyphs")
fi
rasterised=0
if [ "$layout" = portrait ] && [ "$glyph_count" -eq 0 ]; then
  # One picture filling the page (within a percent), and a received page wider than high.
  picture=$(pdfimages -list "$pdf" | awk -v w="$width" -v h="$height" 'NR > 2 && $3 == "image" {
    n++; if ($4 * h > 0.99 * $5 * w && $4 * h < 1.01 * $5 * w) fills = 1 }
    END { print (n == 1 && fills) ? 1 : 0 }')
  queued=("$workdir"/queued/*)
  [ "${#queued[@]}" -eq 1 ] || fail "expected one document received by the queue, found ${#queued[@]}"
  received=$(pdfinfo "${queued[0]}")
  read -r qwidth qheight < <(sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\).*/\1 \2/p' <<<"$received")
  qrotation=$(sed -n 's/^Page rot: *//p' <<<"$received")
  if [ "$picture" = 1 ] && [ "$(awk -v w="$qwidth" -v h="$qheight" 'BEGIN { print (w > h) }')" = 1 ] &&
     { [ "$qrotation" = 0 ] || [ "$qrotation" = 180 ]; }; then
    layout="printed as one picture of the page, received as a landscape page ($qwidth x $qheight pt)"
    rasterised=1
  fi
fi
[ "$layout" != portrait ] ||
  fail "the page is not landscape (${width} x ${height} pt, rotation $rotation, text across)"

if [ "$#" -gt 0 ]; then
  queued=("$workdir"/queued/*)
  [ "${#queued[@]}" -eq 1 ] || fail "expected one document received by the queue, found ${#queued[@]}"
  text=$(pdftotext "${queued[0]}" -)
  for expected in "$@"; do
    grep -qF -- "$expected" <<<"$text" || fail "'$expected' is not in the printed text"
  done
  [ "$glyph_count" -gt 0 ] || [ "$rasterised" = 1 ] || fail "the printed page holds no text"
fi
echo "check-printed-page: one page, $layout (${width} x ${height} pt, rotation $rotation)," \
  "job '$title', $glyph_count glyphs"
