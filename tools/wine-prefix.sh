# Sourced: makes the Wine prefix WINEPREFIX ready for unattended runs.
# Without a display, the prefix's wine server is also kept up between runs:
# otherwise each wine process that ends leaves the server a few seconds to
# live, and the next one started in that moment can connect to a server
# that is going away ("recvmsg: Connection reset by peer"). That server
# stays five minutes after its last client; `wineserver -k` ends it sooner.
# With a display (KORVANE_WINE_DISPLAY), Wine's processes belong to that
# display's session and end with the server as usual.
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export DISPLAY=${KORVANE_WINE_DISPLAY:-}
mkdir -p "$WINEPREFIX"
# One process makes the prefix and starts its server; the others wait.
# Nothing started here may inherit the lock (it would hold it for its
# lifetime) or the caller's output (a test's runner would wait for it).
exec 9>"$WINEPREFIX.lock"
flock 9
[[ -f $WINEPREFIX/system.reg ]] || wineboot --init </dev/null >/dev/null 2>&1 9>&- || true
# Status 0 only when no server of this prefix ran yet; wineboot then
# starts Wine's services, detached.
if [[ -z $DISPLAY ]] && wineserver -p300 </dev/null >/dev/null 2>&1 9>&-; then
  wineboot </dev/null >/dev/null 2>&1 9>&- || true
fi
exec 9>&-
