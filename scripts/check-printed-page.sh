#!/usr/bin/env bash
# Checks what scripts/private-cups.sh collected from its PDF queue: exactly one job named TITLE
# that asked for landscape, exactly one document received by the queue, of one landscape page,
# exactly one printed PDF of one page on the same sheet, and every TEXT in the text of the
# document the queue received.
#
#   scripts/check-printed-page.sh WORKDIR TITLE [TEXT...]
#
# Landscape is read where it is stated, never guessed from the picture: from the document as the
# queue received it (its page wider than high as shown, rotation included) and from the job
# (whether its orientation-requested or landscape attribute, as the scheduler recorded them,
# turns that page). cups-pdf may
# print that page portrait with the content turned, as paper would be, so the printed page only
# has to be the same sheet either way round.
#
# The printed PDF went through PostScript on its way, which loses the mapping of the glyphs back
# to letters; the letters are read from the document as the queue received it, and the printed
# page must hold glyphs of text, or be one picture of the whole page (a page with translucent
# colours has no PostScript form and is printed as a picture).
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
# "width height rotation" of a PDF's first page.
page_of() {
  local info
  info=$(pdfinfo "$1")
  [ "$(sed -n 's/^Pages: *//p' <<<"$info")" = 1 ] || fail "$(basename "$1") has not one page"
  echo "$(sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\).*/\1 \2/p' <<<"$info")" \
    "$(sed -n 's/^Page rot: *//p' <<<"$info")"
}

mapfile -t jobs <"$workdir/jobs.txt"
[ "${#jobs[@]}" -eq 1 ] || fail "expected one finished job, found ${#jobs[@]}: ${jobs[*]:-none}"
[ "${jobs[0]}" = "$title" ] || fail "the job is named '${jobs[0]}', not '$title'"

# The job: whether it asks the queue to turn the document's pages (orientation-requested 4 or 5,
# or the landscape option; Qt hands over pages already landscape and sets that option false).
read -r requested landscape <"$workdir/orientations.txt" || true
turned=0
case "${requested:-}/${landscape:-}" in
  4/* | 5/* | */true | */1) turned=1 ;;
esac

# The document as the queue received it: its page wider than high as shown (rotation included).
# The page comes out landscape when such a page is not turned, or a portrait one is.
shopt -s nullglob
queued=("$workdir"/queued/*)
[ "${#queued[@]}" -eq 1 ] || fail "expected one document received by the queue, found ${#queued[@]}"
read -r qwidth qheight qrotation < <(page_of "${queued[0]}")
awk -v w="$qwidth" -v h="$qheight" -v r="$qrotation" -v t="$turned" \
  'BEGIN { shown = (r == 90 || r == 270); exit !(((w > h) != shown) != t) }' ||
  fail "the page is not landscape (received $qwidth x $qheight pt, rotation $qrotation;" \
    "job: orientation-requested ${requested:-none}, landscape ${landscape:-none})"

# The printed page: the same sheet, either way round.
pdfs=("$workdir"/pdf/*.pdf)
[ "${#pdfs[@]}" -eq 1 ] || fail "expected one printed PDF, found ${#pdfs[@]}"
pdf=${pdfs[0]}
read -r width height rotation < <(page_of "$pdf")
awk -v w="$width" -v h="$height" -v a="$qwidth" -v b="$qheight" 'function near(x, y) {
    return x > 0.99 * y && x < 1.01 * y }
  BEGIN { exit !((near(w, a) && near(h, b)) || (near(w, b) && near(h, a))) }' ||
  fail "the printed page ($width x $height pt) is not the received sheet ($qwidth x $qheight pt)"

glyph_count=$(pdftotext -bbox "$pdf" - 2>/dev/null | grep -c '<word ' || true)
if [ "$#" -gt 0 ]; then
  text=$(pdftotext "${queued[0]}" -)
  for expected in "$@"; do
    grep -qF -- "$expected" <<<"$text" || fail "'$expected' is not in the printed text"
  done
  if [ "$glyph_count" -eq 0 ]; then
    picture=$(pdfimages -list "$pdf" | awk -v w="$width" -v h="$height" 'NR > 2 && $3 == "image" {
      n++; if ($4 * h > 0.99 * $5 * w && $4 * h < 1.01 * $5 * w) fills = 1 }
      END { print (n == 1 && fills) ? 1 : 0 }')
    [ "$picture" = 1 ] || fail "the printed page holds neither text nor one picture of the page"
  fi
fi
echo "check-printed-page: one landscape page (job: orientation-requested $requested, landscape" \
  "$landscape; received" \
  "$qwidth x $qheight pt, rotation $qrotation; printed $width x $height pt, rotation $rotation)," \
  "job '$title', $glyph_count glyphs"
