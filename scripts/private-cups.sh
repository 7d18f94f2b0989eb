#!/usr/bin/env bash
# Runs a command against a throwaway CUPS scheduler whose default queue is a PDF printer
# (Debian's printer-driver-cups-pdf), so that printing can be checked on a real print queue
# without touching the machine's own printing.
#
#   scripts/private-cups.sh WORKDIR COMMAND [ARG...]
#
# Everything the scheduler keeps (configuration, spool, state, logs, its socket) lives in a new
# folder under /tmp; COMMAND runs with CUPS_SERVER pointing at that scheduler's socket (and
# OCENIUM_CUPS_QUEUE naming its queue). When
# COMMAND ends, the script waits until the queue has finished every job, copies the printed PDFs
# into WORKDIR/pdf, the documents as the queue received them into WORKDIR/queued and the names of
# the finished jobs into WORKDIR/jobs.txt (one per line) with the orientation each job asked for
# in WORKDIR/orientations.txt (its orientation-requested and landscape attributes, "-" where
# absent), and stops the scheduler by its PID.
# scripts/check-printed-page.sh then checks what arrived. Its exit status is COMMAND's, or 2 when the scheduler or the
# queue could not be set up or a job did not finish in time.
#
# cups-pdf reads its settings only from /etc/cups: one file for this queue alone,
# /etc/cups/cups-pdf-<queue>.conf (named by the queue's device URI, cups-pdf:/<queue>), sends its
# output and its log into the private folder; the queue's name is new on every run and the file
# is removed again on the way out. cups-pdf must run as root (it
# takes on the job owner's identity), so this needs root, as the set-up script does.
set -euo pipefail

if [ "$#" -lt 2 ]; then
  echo "usage: $0 WORKDIR COMMAND [ARG...]" >&2
  exit 2
fi
workdir=$1
shift
if [ "$(id -u)" -ne 0 ]; then
  echo "private-cups: the cups-pdf backend runs only under a scheduler started as root" >&2
  exit 2
fi
for tool in cupsd lpadmin lpstat; do
  command -v "$tool" >/dev/null || { echo "private-cups: $tool is missing (scripts/setup.sh)" >&2; exit 2; }
done
[ -x /usr/lib/cups/backend/cups-pdf ] ||
  { echo "private-cups: printer-driver-cups-pdf is missing (scripts/setup.sh)" >&2; exit 2; }

mkdir -p "$workdir"
workdir=$(cd "$workdir" && pwd)
rm -rf "$workdir/pdf" "$workdir/queued" "$workdir/jobs.txt"
mkdir -p "$workdir/pdf" "$workdir/queued"

# World-readable folder: the filters run as the unprivileged user lp and read the spool.
root=$(mktemp -d /tmp/ocenium-cups.XXXXXX)
chmod 755 "$root"
queue="OceniumPDF_${root##*.}"
pdfconf="/etc/cups/cups-pdf-${queue}.conf"
cupsd_pid=""

cleanup() {
  if [ -n "$cupsd_pid" ]; then
    kill "$cupsd_pid" 2>/dev/null || true
    wait "$cupsd_pid" 2>/dev/null || true
  fi
  rm -f "$pdfconf"
  if [ "${OCENIUM_CUPS_KEEP:-0}" = 1 ]; then
    echo "private-cups: scheduler files kept in $root" >&2
  else
    rm -rf "$root"
  fi
}
trap cleanup EXIT
# Stopped from outside (a test's timeout): still stop the scheduler and remove the queue's file.
trap 'exit 143' TERM INT HUP

mkdir -p "$root/conf/ppd" "$root/spool/tmp" "$root/cache" "$root/state/certs" "$root/log" "$root/out"
chmod 1777 "$root/spool/tmp" "$root/out"
socket="$root/cups.sock"

cat >"$root/conf/cups-files.conf" <<EOF
ServerRoot $root/conf
RequestRoot $root/spool
TempDir $root/spool/tmp
CacheDir $root/cache
StateDir $root/state
AccessLog $root/log/access_log
ErrorLog $root/log/error_log
PageLog $root/log/page_log
Printcap $root/state/printcap
SystemGroup root lpadmin
PeerCred on
EOF
cat >"$root/conf/cupsd.conf" <<EOF
LogLevel info
Listen $socket
Browsing No
WebInterface No
DefaultAuthType Basic
PreserveJobHistory Yes
PreserveJobFiles Yes
PageLogFormat %P %C %{orientation-requested} %{landscape} %{job-name}
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
cat >"$pdfconf" <<EOF
Out $root/out
AnonDirName $root/out
Spool $root/spool/tmp
Log $root/log
Label 0
EOF

# PeerCred came with a Debian 12 security update of CUPS; a scheduler from before it refuses
# the directive, and needs none.
checked=$(cupsd -t -c "$root/conf/cupsd.conf" -s "$root/conf/cups-files.conf" 2>&1 || true)
if grep -q 'Unknown directive PeerCred' <<<"$checked"; then
  sed -i '/^PeerCred /d' "$root/conf/cups-files.conf"
fi
cupsd -f -c "$root/conf/cupsd.conf" -s "$root/conf/cups-files.conf" &
cupsd_pid=$!
export CUPS_SERVER=$socket
ready=0
for _ in $(seq 1 100); do
  if lpstat -r 2>/dev/null | grep -q "is running"; then ready=1; break; fi
  kill -0 "$cupsd_pid" 2>/dev/null || break
  sleep 0.05
done
if [ "$ready" != 1 ]; then
  echo "private-cups: the scheduler did not start; its log:" >&2
  cat "$root/log/error_log" >&2 2>/dev/null || true
  exit 2
fi
if ! lpadmin -p "$queue" -E -v "cups-pdf:/$queue" -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd ||
   ! lpadmin -d "$queue"; then
  echo "private-cups: the PDF queue could not be added" >&2
  exit 2
fi

# COMMAND may change the queue through its name, e.g. make it refuse jobs.
export OCENIUM_CUPS_QUEUE=$queue
set +e
"$@"
status=$?
set -e

# The command has handed its job over; wait until the queue has printed it.
finished=0
for _ in $(seq 1 600); do
  if [ -z "$(lpstat -o "$queue" 2>/dev/null)" ]; then finished=1; break; fi
  sleep 0.05
done
lpstat -W completed -o "$queue" >"$workdir/completed.txt" 2>/dev/null || true
# The names the jobs were submitted under and the orientation each asked for, from the
# scheduler's page log ("total N ORIENTATION-REQUESTED LANDSCAPE NAME" once a job has finished;
# "-" for an attribute the job does not have).
sed -n 's/^total [0-9]* [^ ]* [^ ]* //p' "$root/log/page_log" >"$workdir/jobs.txt" 2>/dev/null || true
sed -n 's/^total [0-9]* \([^ ]*\) \([^ ]*\) .*/\1 \2/p' "$root/log/page_log" \
  >"$workdir/orientations.txt" 2>/dev/null || true
find "$root/out" -type f -name '*.pdf' -exec cp {} "$workdir/pdf/" \;
find "$root/spool" -maxdepth 1 -type f -name 'd*' -exec cp {} "$workdir/queued/" \;
if [ "$finished" != 1 ]; then
  echo "private-cups: a job was still in the queue after 30 s; the scheduler's log:" >&2
  cat "$root/log/error_log" >&2 || true
  exit 2
fi
exit "$status"
