#!/usr/bin/env bash
# crash_harness.sh KILLS [WORKERS]
#
# Sets up a data folder, starts WORKERS workstations (default 2) saving,
# changing, cancelling and moving bookings, in today's season and in an
# archived one, and KILLS times kills one of them with SIGKILL at a random
# moment, checks the folder, and starts it again; the others keep working
# throughout. Ends with
#   kills: N, inconsistencies: N, bookings lost: N
# (the kills made) and exits 1 when either of the last two is not 0, or when
# fewer kills were made than asked, saying why.
#
# Environment:
#   CRASH_HARNESS          the crash_harness program (default: found on PATH)
#   CRASH_HARNESS_DIR      working folder (default: a new one under TMPDIR); kept
#                          when something was found or CRASH_HARNESS_KEEP=1
#   CRASH_HARNESS_SEED     seed of the run (default: random), printed at the start
#   CRASH_HARNESS_SLEEP_MIN_MS / _MAX_MS   the random wait before a kill (5 / 80)
#   CRASH_HARNESS_COPIE    copies of the program on one workstation (default 1, at
#                          most 3): the workers run as copies 1, 1, 2, 2... with 2
#   RIVIZIV_TEST_BACKEND=server with RIVIZIV_TEST_SERVER (libpq connection string)
#                          the folder's tables on that server, under a schema
#                          prefix of the run's own; the schemas are dropped with
#                          the folder, and kept with it
set -u

uso() { echo "uso: crash_harness.sh KILLS [WORKERS]" >&2; exit 2; }
[[ $# -ge 1 && $1 =~ ^[0-9]+$ ]] || uso
KILLS=$1
WORKERS=${2:-2}
[[ $WORKERS =~ ^[1-9]$ ]] || uso
COPIE=${CRASH_HARNESS_COPIE:-1}
[[ $COPIE =~ ^[1-3]$ ]] || uso
POSTAZIONI=$(( (WORKERS + COPIE - 1) / COPIE ))

BIN=${CRASH_HARNESS:-$(command -v crash_harness || true)}
[[ -n $BIN && -x $BIN ]] || { echo "crash_harness non trovato: impostare CRASH_HARNESS" >&2; exit 2; }
MIN_MS=${CRASH_HARNESS_SLEEP_MIN_MS:-5}
MAX_MS=${CRASH_HARNESS_SLEEP_MAX_MS:-80}
SEED=${CRASH_HARNESS_SEED:-$(( (RANDOM << 15) | RANDOM ))}
RANDOM=$SEED

if [[ -n ${CRASH_HARNESS_DIR:-} ]]; then
    DIR=$CRASH_HARNESS_DIR
    mkdir -p "$DIR"
else
    DIR=$(mktemp -d "${TMPDIR:-/tmp}/crash-harness-XXXXXX")
fi
DATI=$DIR/dati
echo "crash harness: $KILLS kills, $WORKERS workers on $POSTAZIONI workstations, seed $SEED, folder $DIR"
"$BIN" setup "$DATI" || exit 2

declare -a PID
diario() { echo "$DIR/diario$1.txt"; }
avvii() { grep -c '^AVVIO ' "$(diario "$1")" 2>/dev/null || true; }

# Starts worker $1 and waits until its screen is up: a copy of the program
# on its workstation, beside the other copies there.
avvia() {
    local pc=$1 prima
    prima=$(avvii "$pc")
    PCLocal=$(( (pc - 1) / COPIE + 1 )) NTerm=$POSTAZIONI "$BIN" work "$DATI" $(( (RANDOM << 15) | RANDOM )) \
        "$(diario "$pc")" "$pc" >>"$DIR/postazione$pc.log" 2>&1 &
    PID[pc]=$!
    # A start refused while the data server restarts is tried again by the
    # workstation itself: up to a minute.
    for _ in $(seq 1 6000); do
        [[ $(avvii "$pc") -gt $prima ]] && return 0
        kill -0 "${PID[$pc]}" 2>/dev/null || break
        sleep 0.01
    done
    echo "la postazione $pc non parte (vedi $DIR/postazione$pc.log)" >&2
    return 1
}

ferma_tutte() {
    for pc in $(seq 1 "$WORKERS"); do
        [[ -n ${PID[$pc]:-} ]] || continue
        kill -9 "${PID[$pc]}" 2>/dev/null
        wait "${PID[$pc]}" 2>/dev/null
    done
}
trap 'ferma_tutte; exit 2' INT TERM

INCOERENZE=0
PERSE=0
ERRORI=0
UCCISE=0
PERCHE=""  # why the run stopped before the kills asked
# Runs the check: $1 the journals of stopped workstations, $2 of running ones.
controlla() {
    local fermi=$1 attivi=$2 n=$3 rapporto esito
    rapporto=$DIR/controllo$n.txt
    # shellcheck disable=SC2086
    "$BIN" check "$DATI" $fermi -- $attivi >"$rapporto" 2>&1
    esito=$?
    local riga
    riga=$(grep '^RIEPILOGO ' "$rapporto" | tail -1)
    if [[ $esito -ge 2 || -z $riga ]]; then
        echo "controllo $n non riuscito (esito $esito):" >&2
        cat "$rapporto" >&2
        ERRORI=$((ERRORI + 1))
        return
    fi
    local nuovi perse_nuove
    nuovi=$(sed -n 's/.* nuovi=\([0-9]*\).*/\1/p' <<<"$riga")
    perse_nuove=$(sed -n 's/.* perse_nuove=\([0-9]*\).*/\1/p' <<<"$riga")
    INCOERENZE=$((INCOERENZE + nuovi - perse_nuove))
    PERSE=$((PERSE + perse_nuove))
    if [[ $nuovi -gt 0 ]]; then
        echo "--- controllo $n:"
        grep -E '^(INCOERENZA|PERSA):' "$rapporto"
    fi
}

for pc in $(seq 1 "$WORKERS"); do
    avvia "$pc" || { ferma_tutte; echo "kills: 0 of $KILLS asked: workstation $pc did not start"; exit 2; }
done

for k in $(seq 1 "$KILLS"); do
    vittima=$(( RANDOM % WORKERS + 1 ))
    attesa=$(( MIN_MS + RANDOM % (MAX_MS - MIN_MS + 1) ))
    sleep "$(printf '%d.%03d' $((attesa / 1000)) $((attesa % 1000)))"
    if ! kill -0 "${PID[$vittima]}" 2>/dev/null; then
        echo "la postazione $vittima si è fermata da sola (vedi $DIR/postazione$vittima.log)" >&2
        ERRORI=$((ERRORI + 1))
    fi
    # A workstation that had stopped by itself was not killed.
    kill -9 "${PID[$vittima]}" 2>/dev/null && UCCISE=$((UCCISE + 1))
    wait "${PID[$vittima]}" 2>/dev/null
    attivi=""
    for pc in $(seq 1 "$WORKERS"); do [[ $pc != "$vittima" ]] && attivi+=" $(diario "$pc")"; done
    controlla "$(diario "$vittima")" "$attivi" "$k"
    if ! avvia "$vittima"; then
        ERRORI=$((ERRORI + 1))
        PERCHE="workstation $vittima did not start again after kill $k"
        break
    fi
done

# The end: every workstation stopped, one last check on them all.
ferma_tutte
tutti=""
for pc in $(seq 1 "$WORKERS"); do tutti+=" $(diario "$pc")"; done
controlla "$tutti" "" finale

riepilogo=$(grep '^RIEPILOGO ' "$DIR/controllofinale.txt" 2>/dev/null | tail -1)
echo "operations reported done: $(sed -n 's/.* fatte=\([0-9]*\).*/\1/p' <<<"$riepilogo")," \
     "unexpected boxes: $(sed -n 's/.* inattesi=\([0-9]*\).*/\1/p' <<<"$riepilogo")," \
     "screen anomalies: $(sed -n 's/.* anomalie=\([0-9]*\).*/\1/p' <<<"$riepilogo")," \
     "server restart boxes: $(sed -n 's/.* server=\([0-9]*\).*/\1/p' <<<"$riepilogo")"
echo "operations refused (nothing changed): $(sed -n 's/.* restate=\([0-9]*\).*/\1/p' <<<"$riepilogo")," \
     "failed (old or new): $(sed -n 's/.* fallite=\([0-9]*\).*/\1/p' <<<"$riepilogo")"
echo "kills: $UCCISE, inconsistencies: $INCOERENZE, bookings lost: $PERSE"
if [[ $UCCISE -lt $KILLS ]]; then
    [[ -n $PERCHE ]] || PERCHE="workstations found stopped by themselves instead of killed"
    echo "kills asked: $KILLS, made: $UCCISE: $PERCHE"
    ERRORI=$((ERRORI + 1))
fi

if [[ $INCOERENZE -gt 0 || $PERSE -gt 0 || $ERRORI -gt 0 ]]; then
    [[ $ERRORI -gt 0 ]] && echo "harness errors: $ERRORI" >&2
    echo "folder kept: $DIR"
    exit 1
fi
if [[ ${CRASH_HARNESS_KEEP:-0} != 1 && -z ${CRASH_HARNESS_DIR:-} ]]; then
    # The folder goes only once its tables on the server are gone: its
    # setting is what names them.
    "$BIN" cleanup "$DATI" || { echo "folder kept: $DIR (schemas not dropped)"; exit 1; }
    rm -rf "$DIR"
else
    echo "folder kept: $DIR"
fi
exit 0
