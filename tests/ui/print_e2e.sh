#!/usr/bin/env bash
# End to end: the charts page printed through the real printer (QtChartPrinter) on a throwaway
# CUPS scheduler with a cups-pdf queue as its default, once for each choice of "Печать:", each
# checked as it arrived.
#
#   print_e2e.sh WORKDIR PROGRAM [ARG...]
#
# PROGRAM is any command that prints the page once on the default printer and takes
# `--choice 0|1|2`: the stand-in demo here, or the real program driven to press "   Печать" in
# the charts window (with PRINT_E2E_REFUSED=0 when it cannot report a refused job on stderr).
#
# Exit status 77 (skipped, with the reason on stderr) when the private queue cannot run here.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
scripts="$here/../../scripts"
workdir=$1
shift
skip() {
  echo "print_e2e: SKIPPED: $*" >&2
  exit 77
}
# The charts' titles each choice prints, and those it must not.
printed=("По критериям" "Общая оценка" "По критериям|Общая оценка")
left_out=("Общая оценка" "По критериям" "")

for tool in pdfinfo pdftotext pdfimages; do
  command -v "$tool" >/dev/null || skip "$tool is missing (scripts/setup.sh --test)"
done
rm -rf "$workdir" && mkdir -p "$workdir"

if [ "$(id -u)" -ne 0 ]; then
  # cups-pdf only runs under a scheduler started as root. Our side of printing is still checked
  # through QPrinter into a PDF file, then the run reports itself skipped: the queue was not.
  for choice in 0 1 2; do
    status=0
    "$@" --choice "$choice" --pdf "$workdir/page-$choice.pdf" || status=$?
    [ "$status" = 77 ] && skip "no private print queue without root, and PROGRAM prints to no file"
    [ "$status" = 0 ] || exit "$status"
    info=$(pdfinfo "$workdir/page-$choice.pdf")
    grep -q '^Pages: *1$' <<<"$info"
    grep -q '^Title: *TeeChart Printing Demo$' <<<"$info"
    grep -q '^Page size: *842 x 595' <<<"$info" || grep -q '^Page size: *792 x 612' <<<"$info"
    IFS='|' read -r -a titles <<<"${printed[$choice]}"
    for t in "${titles[@]}"; do pdftotext "$workdir/page-$choice.pdf" - | grep -qF "$t"; done
  done
  skip "no private print queue without root (cups-pdf runs only under a scheduler started as" \
    "root); the three pages were checked as PDF files through QPrinter only"
fi
for tool in cupsd lpadmin lpstat; do
  command -v "$tool" >/dev/null || skip "$tool is missing (scripts/setup.sh --test)"
done
[ -x /usr/lib/cups/backend/cups-pdf ] ||
  skip "printer-driver-cups-pdf is missing (scripts/setup.sh --test)"

for choice in 0 1 2; do
  IFS='|' read -r -a titles <<<"${printed[$choice]}"
  "$scripts/private-cups.sh" "$workdir/choice-$choice" "$@" --choice "$choice"
  "$scripts/check-printed-page.sh" "$workdir/choice-$choice" "TeeChart Printing Demo" "${titles[@]}"
  if [ -n "${left_out[$choice]}" ] &&
     pdftotext "$workdir/choice-$choice"/queued/* - | grep -qF "${left_out[$choice]}"; then
    echo "print_e2e: choice $choice printed '${left_out[$choice]}' too" >&2
    exit 1
  fi
done

# A queue that refuses the job: the command fails with the queue's reason, and nothing arrives.
if [ "${PRINT_E2E_REFUSED:-1}" = 1 ]; then
  refused="$workdir/refused"
  "$scripts/private-cups.sh" "$refused" bash -c \
    'cupsreject -r "closed for the test" "$OCENIUM_CUPS_QUEUE" && ! "$@" 2>"$0"' \
    "$refused/stderr.txt" "$@"
  grep -q "^Cannot print on printer OceniumPDF_.*: .*not accepting jobs" "$refused/stderr.txt" ||
    { echo "print_e2e: unexpected report: $(cat "$refused/stderr.txt")" >&2; exit 1; }
  [ -z "$(ls -A "$refused/pdf")" ] && [ ! -s "$refused/jobs.txt" ] ||
    { echo "print_e2e: a refused job printed something" >&2; exit 1; }
fi
