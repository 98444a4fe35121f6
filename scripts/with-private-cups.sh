#!/usr/bin/env bash
# Runs a command with a real default printer: a private CUPS server (its own
# folder, its own socket, nothing of the machine's printing touched) whose
# default destination is a PDF queue. The command sees CUPS_SERVER, and
# QUIRE_PRINT_OUT names the folder the queue writes its PDF files into.
#
# A PDF queue needs root (its backend writes as the job's user) and the
# packages cups and cups-pdf (scripts/install-deps.sh): where it cannot run,
# the command runs without it and is told why in QUIRE_NO_CUPS.
#
# Usage: scripts/with-private-cups.sh COMMAND [ARGUMENT]...
set -uo pipefail

unset PRINTER LPDEST
reason=
if [ "$(id -u)" -ne 0 ]; then
  reason="not root"
elif ! command -v cupsd >/dev/null || ! command -v lpadmin >/dev/null; then
  reason="cups is not installed"
elif [ ! -x /usr/lib/cups/backend/cups-pdf ] || [ ! -f /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd ]; then
  reason="cups-pdf is not installed"
fi

root=
cupsd_pid=
stop() {
  [ -n "$cupsd_pid" ] && kill "$cupsd_pid" 2>/dev/null && wait "$cupsd_pid" 2>/dev/null
  [ -n "$root" ] && rm -rf "$root"
}
trap stop EXIT

if [ -z "$reason" ]; then
  root=$(mktemp -d /tmp/quire-cups.XXXXXX)
  mkdir -p "$root"/{etc,spool,cache,state,tmp,log}
  chmod 755 "$root" "$root"/{etc,spool,cache,state,log}
  chmod 1777 "$root/tmp"  # the filters run as the lp user
  cat > "$root/etc/cupsd.conf" <<CONF
Listen $root/cups.sock
LogLevel warn
WebInterface No
Browsing No
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
CONF
  cat > "$root/etc/cups-files.conf" <<CONF
ServerRoot $root/etc
RequestRoot $root/spool
CacheDir $root/cache
StateDir $root/state
TempDir $root/tmp
ErrorLog $root/log/error_log
AccessLog $root/log/access_log
PageLog $root/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
CONF
  cupsd -f -c "$root/etc/cupsd.conf" -s "$root/etc/cups-files.conf" &
  cupsd_pid=$!
  export CUPS_SERVER=$root/cups.sock
  for _ in $(seq 50); do [ -S "$CUPS_SERVER" ] && break; sleep 0.1; done
  if lpadmin -p PDF -v cups-pdf:/ -E -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd 2>/dev/null &&
     lpadmin -d PDF 2>/dev/null; then
    # Where the queue writes: the "Out" line of its settings, for this user.
    out=$(sed -n 's/^Out[[:space:]]\+//p' /etc/cups/cups-pdf.conf 2>/dev/null | tail -n 1)
    out=${out:-\${HOME\}/PDF}
    out=${out//\$\{HOME\}/$HOME}
    out=${out//\$\{USER\}/$(id -un)}
    export QUIRE_PRINT_OUT=$out
  else
    reason="the private CUPS server did not take the PDF queue"
    unset CUPS_SERVER
  fi
fi
[ -n "$reason" ] && export QUIRE_NO_CUPS="$reason"

"$@"
