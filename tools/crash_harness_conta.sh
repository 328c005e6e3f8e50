#!/usr/bin/env bash
# The drill's count of kills, tried on a stand-in for the crash_harness
# program: workstations that stay up until killed are all killed, and the
# run passes; workstations that stop by themselves are never counted as
# killed, and the run says how many were made of those asked and fails.
set -u
HARNESS=$(dirname "$0")/crash_harness.sh
DIR=$(mktemp -d "${TMPDIR:-/tmp}/crash-conta-XXXXXX")
trap 'rm -rf "$DIR"' EXIT

# The stand-in: a workstation writes its start to its journal, then lives
# for $VITA seconds; the check finds nothing.
cat >"$DIR/finto" <<'FINTO'
#!/usr/bin/env bash
case $1 in
    setup|cleanup) mkdir -p "$2" ;;
    work) echo "AVVIO $$" >>"$4"; exec sleep "$VITA" ;;
    check) echo "RIEPILOGO rilievi=0 nuovi=0 perse=0 perse_nuove=0 fatte=0 inattesi=0 anomalie=0 server=0 restate=0 fallite=0" ;;
esac
FINTO
chmod +x "$DIR/finto"

errori=0
# $1 the workstations' life, $2 the exit expected, then the lines expected
# on the standard output.
prova() {
    local vita=$1 atteso=$2 uscita esito riga
    shift 2
    uscita=$(VITA=$vita CRASH_HARNESS="$DIR/finto" CRASH_HARNESS_DIR="$DIR/run" CRASH_HARNESS_SLEEP_MIN_MS=300 \
             CRASH_HARNESS_SLEEP_MAX_MS=300 bash "$HARNESS" 3 1 2>"$DIR/stderr")
    esito=$?
    rm -rf "$DIR/run"
    local manca=""
    for riga in "$@"; do grep -qx -- "$riga" <<<"$uscita" || manca+=" \"$riga\""; done
    if [[ -n $manca || $esito != "$atteso" ]]; then
        echo "vita $vita: attese esito $atteso e le righe$manca; avuto esito $esito:" >&2
        echo "$uscita" >&2
        cat "$DIR/stderr" >&2
        errori=$((errori + 1))
    fi
}
prova 60 0 "kills: 3, inconsistencies: 0, bookings lost: 0"
prova 0 1 "kills: 0, inconsistencies: 0, bookings lost: 0" \
    "kills asked: 3, made: 0: workstations found stopped by themselves instead of killed"
[[ $errori -eq 0 ]] || exit 1
echo "ok"
