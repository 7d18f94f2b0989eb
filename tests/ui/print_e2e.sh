#!/usr/bin/env bash
# End to end: the charts page printed through the real printer (QtChartPrinter) on a throwaway
# CUPS scheduler with a cups-pdf queue as its default, then checked as it arrived.
#
#   print_e2e.sh WORKDIR PROGRAM [ARG...]
#
# PROGRAM is any command that prints the page once on the default printer: the stand-in demo
# here, or the real program driven to press "   Печать" in the charts window (with
# PRINT_E2E_REFUSED=0 when it cannot report a refused job on stderr).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
scripts="$here/../../scripts"
workdir=$1
shift
titles=("По критериям" "Общая оценка")

if [ "$(id -u)" -ne 0 ]; then
  # cups-pdf only runs under a scheduler started as root; without root the page goes to a PDF
  # file through QPrinter instead, which checks our side of the printing but not the queue.
  echo "print_e2e: NOT ROOT: no private scheduler can run cups-pdf here; printing to a PDF" \
    "file through QPrinter instead" >&2
  rm -rf "$workdir" && mkdir -p "$workdir"
  "$@" --pdf "$workdir/page.pdf"
  info=$(pdfinfo "$workdir/page.pdf")
  grep -q '^Pages: *1$' <<<"$info"
  grep -q '^Title: *TeeChart Printing Demo$' <<<"$info"
  grep -q '^Page size: *842 x 595' <<<"$info" || grep -q '^Page size: *792 x 612' <<<"$info"
  for t in "${titles[@]}"; do pdftotext "$workdir/page.pdf" - | grep -qF "$t"; done
  exit 0
fi

"$scripts/private-cups.sh" "$workdir" "$@"
"$scripts/check-printed-page.sh" "$workdir" "TeeChart Printing Demo" "${titles[@]}"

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
