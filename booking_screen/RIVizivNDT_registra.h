// What the steps of the booking save share: the state of one run and the
// small readings of the fields. Private to the save.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/letture_registrazione.h"
#include "booking_screen/riga_camera_preno.h"
#include "core/accesso.h"
#include "core/avvio.h"
#include "core/canali.h"
#include "core/caricamento.h"
#include "core/modifica.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/modalita.h"
#include "core/registrazione.h"
#include "core/storico.h"
#include "core/testo.h"
#include "core/valori_digitati.h"
#include "core/versione.h"
#include "charges/arrangiamento.h"
#include "charges/conto_camera.h"
#include "charges/tariffe.h"
#include "deposits/caparre.h"
#include "guests/ListaClientiPreno.h"
#include "guests/piano_pasti_soggiorno.h"
#include "occupancy/occupancy.h"
#include "occupancy/camere_preno.h"
#include "occupancy/periodo.h"
#include "platform/db/db.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/files/lock.h"
#include "platform/process/process.h"
#include "platform/text/text.h"

namespace booking_screen {

using core::FormattaCampo;
using core::G;
using text::Mid;
using text::Trim;

constexpr const char* Titolo = "Registra Prenotazione";

inline bool Vuoto(const std::string& s) { return s.empty() || s == " "; }  // at or below " "
inline bool VuotoTrim(const std::string& s) { return Trim(s).empty(); }
// What the Italian field gives as an amount ("1.234,50"), 0 when it is none.
inline text::Currency Importo(std::string_view testo) { return text::ParseItalianAmount(testo).value_or(text::Currency(0)); }
inline std::string Numero(long long n) { return std::to_string(n); }
// The box that names the nights of extras typed on part of a stay the save
// took off with the nights the stay no longer has.
std::string AvvisoExtraTolti(const std::vector<charges::NotteTolta>& tolti);

// A line whose room was found taken, stored with the booking's old room.
struct CameraMantenuta {
    std::string richiesta;  // the room column of the line refused
    RigaCameraPreno riga;   // what was stored instead
};

// A stored booking saved to hold rooms of its lines let to another booking
// (rooms it did not hold, or that it holds and cannot keep): the save is
// refused whole and its change undone, so the booking stays as it was stored
// rather than without them.
struct CamereNonDisponibili {
    std::vector<std::string> camere;
};

// A stored booking's header as the save finds it, read once for every step
// that asks what was stored: no other workstation writes it while the save
// holds the booking lock, and the save writes it last. nullopt without one.
struct TestataPrima {
    int32_t codiceAllotment = 0;
    text::Currency prezzo;  // a blank price as 0
    std::string stato;      // trimmed
    db::Value calendario, listino, codScaCap;
};
// With `versione`, the booking's stamp as stored is read with it.
std::optional<TestataPrima> LeggiTestataPrima(int16_t hotel, int32_t n, std::string* versione = nullptr);

// One run of the save: what each step leaves for the next ones and for the
// failure handling.
struct RIVizivNDT::Registrazione {
    int32_t iniziale = 0;       // the number before the save; above 0: a stored booking
    int modificata = 0;         // 1 when a stored booking is changed
    bool senzaPreferenze = false;
    std::unique_ptr<core::ModificaPrenotazione> modifica;  // the change under way
    std::string ripristinoRinviato;  // why the undo failed: the next holder of the lock does it
    std::string statoRegistrato;  // the status the booking was stored with, "" for a new one
    std::optional<TestataPrima> testataPrima;  // a stored booking's header as the save found it
    int32_t cliente = 0;          // the regular customer the header is stored with
    std::vector<std::string> camereRifiutate;
    std::vector<CameraMantenuta> camereMantenute;
    guests::EsitoPiano pianoPasti;  // what the meal plan lost or lacks with the new stay
    std::vector<std::string> personeEtaTolte;  // splits of persons by age that no longer fit their lines
    std::vector<std::string> personeEtaRipartite;  // splits of persons by age shared out between keys
    std::vector<charges::NotteTolta> extraTolti;  // nights of extras typed on part of a stay it no longer has
    std::vector<std::string> cambiTolti;  // room changes the save left moving nobody, dropped
    bool residuoTolto = false;  // the working number's rows went with the change
    // A stored booking saved with nothing changed that prices it: its price,
    // room totals and deposit instalments stay as stored, whatever the price
    // lists say today.
    bool prezziInvariati = false;
    bool caparreInvariate = false;  // and its deposit terms are the stored ones
    // The booking's calendar, price list and typed price are as stored: each
    // room line unchanged in what prices it keeps its stay total and lines.
    bool totaliPerRiga = false;
    std::optional<text::Currency> prezzoRegistrato;  // the stored price, then
    // A stored booking's price before the save, whatever changed: receipts
    // past the price the save stores are said against it.
    std::optional<text::Currency> prezzoPrima;
    std::optional<text::Currency> prezzoDopo;  // and the price the save stored in its place
    bool terminiRegistrati = false;                  // and the deposit terms are the stored ones
    // The booking's lines and changes, read once inside the change for every step.
    std::optional<LettureRegistrazione> letture;
    std::optional<db::Database> dbTestata;
    db::Recordset testata;      // the header row, in editing from step 10 to its storing
    // Files for other programs, written once the change is done.
    std::vector<std::function<void()>> uscite;
};

}  // namespace booking_screen
