// "&Cancella": the booking on the screen is cancelled (status "A", its
// occupancy taken out, its allotment rooms given back) or, on request,
// deleted for good from its header, room and side tables. Either way the
// booking history keeps a row "C" with the user's reason and the operator
// identified for it, the operations log a row under the same name, and the
// screen goes on to a new empty booking.
//
// The table work is one change that is all or nothing (core/modifica.h),
// under the data folder's booking lock: a cancellation that fails leaves
// the booking as it was, board and counters included. The questions come
// before the lock is taken; the outcome, and the files other programs read,
// come once the change is done and the lock is free again.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/canali_camere.h"
#include "core/accesso.h"
#include "core/avvio.h"
#include "core/canali.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/modifica.h"
#include "core/registrazione.h"
#include "core/righe_prenotazione.h"
#include "core/righe_stagione.h"
#include "core/storico.h"
#include "core/testo.h"
#include "core/versione.h"
#include "guests/persone_eta_righe.h"
#include "guests/piano_pasti_soggiorno.h"
#include "occupancy/occupancy.h"
#include "platform/db/collegamento.h"
#include "platform/db/db.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/text/text.h"

namespace booking_screen {

using core::G;
using text::Trim;

namespace {

constexpr const char* Titolo = "Cancella Prenotazione";
constexpr int Domanda = forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2;

// The side tables a definitive deletion clears: every table of the booking's
// rows (core/righe_prenotazione.h) but the header and the rooms, which go by
// their own steps. A deposit of another payer under the booking's number
// (`CodiceCliente` not 0) is that payer's, and stays.
bool Laterale(const core::TabellaRighePrenotazione& t) {
    const std::string_view nome = t.tabella;
    return nome != "Scheda_Prenotazione" && nome != "Camere_Prenotazione";
}
std::string FileLaterale(const core::TabellaRighePrenotazione& t) {
    return (t.stagione ? G().PrefissoStagione : std::string()) + t.file;
}
// A side file never written holds no row: it is not made to be read.
bool Presente(const core::TabellaRighePrenotazione& t) {
    return Laterale(t) && (!t.laterale || db::FileExists(FileLaterale(t)));
}
// The booking's rows of the table: in a file every season shares, those
// its mark picks (core/righe_stagione.h). `valori` gets the values.
std::string CriterioTabella(const core::TabellaRighePrenotazione& t, const core::MarcaPrenotazione& marca,
                            db::Params& valori) {
    return marca.Criterio(t.tabella, t.campoNumero, valori);
}
std::string CriterioLaterale(const core::TabellaRighePrenotazione& t, const core::MarcaPrenotazione& marca,
                             db::Params& valori) {
    std::string c = CriterioTabella(t, marca, valori);
    if (std::string_view(t.tabella) == "Caparre_Prenotazione") c += " AND CodiceCliente = 0";
    return c;
}

constexpr const char* Chiave = "NumeroHotel = ? AND NumeroPrenotazione = ?";

using RigaCamera = CameraCanale;

// The stored header, as far as the cancellation needs it.
struct Testata {
    bool trovata = false;
    std::string stato, titolare;
    int32_t codiceTitolare = 0;
};

Testata LeggiTestata(db::Database& d, int16_t hotel, int32_t n) {
    Testata t;
    db::Recordset rs = d.OpenRecordset(std::string("SELECT * FROM Scheda_Prenotazione WHERE ") + Chiave, {hotel, n});
    if (rs.Eof()) return t;
    t.trovata = true;
    t.stato = Trim(rs["TipoPrenotazione"].AsString());
    t.titolare = Trim(rs["Operatore"].AsString());
    if (t.titolare == "A" || t.titolare == "D")
        t.codiceTitolare = static_cast<int32_t>(rs[t.titolare == "A" ? "CodiceAgenzia" : "CodiceDitta"].AsLong());
    return t;
}

// Whether the booking has anything stored that the cancellation would
// change: its header, its rooms, or (deleted for good) a side row.
bool QualcosaDaCancellare(const core::MarcaPrenotazione& marca, bool elimina, const Testata& testata,
                          const std::vector<RigaCamera>& camere) {
    if (testata.trovata || !camere.empty()) return true;
    if (!elimina) return false;
    for (const core::TabellaRighePrenotazione& t : core::TabelleRighePrenotazione) {
        if (!Presente(t)) continue;
        db::Params p;
        const std::string criterio = CriterioLaterale(t, marca, p);
        if (!db::OpenDatabase(FileLaterale(t))
                 .OpenRecordset(std::string("SELECT NumeroHotel FROM ") + t.tabella + " WHERE " + criterio, p)
                 .Eof())
            return true;
    }
    return false;
}

// The table work, under the booking lock, as one change. Returns what is
// left for once the lock is free; nullopt when nothing was stored to cancel,
// and nothing was written.
// `personeEta`: the split the booking held before the card changed it,
// which the cancelled booking keeps in place of the one typed on the card.
std::optional<Uscite> EseguiCancellazione(int16_t hotel, int32_t n, const std::string& motivo, bool definitiva,
                                          const std::string& operatore, const guests::RighePersoneEta* personeEta,
                                          const std::vector<guests::GiornoPiano>* pianoPasti,
                                          const RIVizivNDT::FogliScritti* fogli) {
    auto& g = G();
    const std::string prefisso = g.PrefissoStagione;
    const std::string oggi = files::TodayYYYYMMDD();
    const db::Params chiave{hotel, n};
    Uscite uscite;

    db::Database dbCamere = db::OpenDatabase(prefisso + "Camere_Prenotazione.mdb");
    db::Database dbTestata = db::OpenDatabase(prefisso + "Scheda_Prenotazione.mdb");
    const std::vector<RigaCamera> camere = CamereCanale(dbCamere, hotel, n);
    const Testata testata = LeggiTestata(dbTestata, hotel, n);
    const bool elimina = definitiva;
    // The booking's rows in the files every season shares, and none of
    // another season's booking of the number.
    const core::MarcaPrenotazione marca = core::MarcaDi(hotel, n);
    // A cancellation that cancels nothing writes nothing: no history row,
    // no new stamp.
    if (!QualcosaDaCancellare(marca, elimina, testata, camere)) return std::nullopt;

    // What the change may touch, copied before anything is written: the
    // booking's own rows in the files of the season open now, the usage of
    // the allotment it sold from, and the days of its stay.
    core::ModificaPrenotazione modifica(definitiva ? "Elimina" : "Cancella");
    modifica.Prenotazione(hotel, n);
    modifica.Ambito(prefisso + "Scheda_Prenotazione.mdb", "Scheda_Prenotazione", Chiave, chiave);
    modifica.Ambito(prefisso + "Camere_Prenotazione.mdb", "Camere_Prenotazione", Chiave, chiave);
    for (const core::TabellaRighePrenotazione& t : core::TabelleRighePrenotazione)
        // Every row under the number: the copy put back on a failure holds
        // another season's rows as they are.
        if (Presente(t))
            modifica.Ambito(FileLaterale(t), t.tabella, std::string("NumeroHotel = ? AND ") + t.campoNumero + " = ?", chiave);
    if (testata.titolare == "A" || testata.titolare == "D")
        modifica.Ambito("Allotments.mdb", "Riserva", "NumeroHotel = ? and TipoDitta = ? and CodiceDitta = ?",
                        {hotel, testata.titolare, testata.codiceTitolare});
    for (const RigaCamera& c : camere) modifica.Periodo(hotel, Trim(c.arrivo), Trim(c.partenza));
    modifica.Inizia();
    // The card is left unsaved: what its sheets wrote goes back first,
    // checked against the rows as they left them.
    if (fogli && !elimina)
        if (EsitoRimessa esito = RimettiContoFogli(hotel, n, fogli->prima, fogli->scritto);
            !esito.restano.empty() || esito.prezzoRimesso)
            uscite.push_back([hotel, n, esito] { DiciRimessa(hotel, n, esito); });

    // What was posted is decided by the status stored: a status changed on
    // the screen and never saved posted nothing.
    const std::string stato = core::StatoRegistrato(hotel, n);
    if (occupancy::TieneCamere(stato)) occupancy::AggiornaDisponibilita("P", n, 0);
    core::FallisciSe("cancella-tolta");
    core::RegStoPreno(hotel, n, "C", operatore, motivo);
    core::FallisciSe("cancella-storia");
    // The operations log is no part of the change: written once it is done,
    // first of what is left, as the save writes its own.
    uscite.push_back([operatore, n] {
        core::ScriviStorico("PR", operatore, "Cancellata prenotazione n. " + std::to_string(n));
    });

    // The header: allotment rooms back to their holder, status "A".
    if (testata.trovata) {
        // With option "*" the posting gave the allotment use back already.
        if (testata.stato == "D" && !core::Opzione('*') && (testata.titolare == "A" || testata.titolare == "D")) {
            db::Recordset rif = db::OpenDatabase(prefisso + "RifAllot_Prenotazione.mdb")
                                    .OpenRecordset(std::string("SELECT * FROM RifAllot_Prenotazione WHERE ") + Chiave,
                                                   chiave);
            for (const RigaCamera& c : camere) {
                // Back under the allotment's type the save counted the room in.
                std::string tipo = Trim(c.tipo);
                if (rif.FindFirst("NumeroCamera = ? and TipoCameraPre = ?", {c.camera, c.tipo}) &&
                    !Trim(rif["TipoCameraAll"].AsString()).empty())
                    tipo = Trim(rif["TipoCameraAll"].AsString());
                occupancy::AggiornaUsoAllotment(testata.codiceTitolare, testata.titolare, c.arrivo, c.partenza, tipo,
                                                c.camera, -c.quantita);
            }
        }
        dbTestata.Execute(
            std::string("UPDATE Scheda_Prenotazione SET TipoPrenotazione = 'A', DataScadenza = ?, DataModifica = ? WHERE ") +
                Chiave,
            {oggi, oggi, hotel, n});
    }
    core::FallisciSe("cancella-testata");

    // The channels hear of the rooms given back: the availability is read
    // now, with the booking out of the counters; the room-change file reads
    // the rooms when it is written.
    const bool esportaWeb = elimina || !definitiva;
    CanaliCamereUscite(uscite, hotel, n, camere, elimina, esportaWeb);
    if (elimina) {
        if (testata.trovata) dbTestata.Execute(std::string("DELETE FROM Scheda_Prenotazione WHERE ") + Chiave, chiave);
        dbCamere.Execute(std::string("DELETE FROM Camere_Prenotazione WHERE ") + Chiave, chiave);
        core::FallisciSe("cancella-camere");
        for (const core::TabellaRighePrenotazione& t : core::TabelleRighePrenotazione)
            // A season archived as a copy of today's files holds this same
            // booking: its rows in the files every season shares stay the
            // copy's.
            if (Presente(t) && (t.stagione || marca.gemella.empty())) {
                db::Params p;
                const std::string criterio = CriterioLaterale(t, marca, p);
                db::OpenDatabase(FileLaterale(t)).Execute(std::string("DELETE FROM ") + t.tabella + " WHERE " + criterio, p);
            }
        core::FallisciSe("cancella-laterali");
    } else if (!definitiva) {
        dbCamere.Execute(std::string("UPDATE Camere_Prenotazione SET TipoPrenotazione = 'A' WHERE ") + Chiave, chiave);
        core::FallisciSe("cancella-camere");
    }
    // The card is left unsaved: what it typed goes, within the same change.
    if (personeEta && !elimina) guests::RimettiPersoneEta(hotel, n, *personeEta);
    if (pianoPasti && !elimina) guests::RimettiPianoPasti(hotel, n, *pianoPasti);
    modifica.Conferma();
    return uscite;
}

}  // namespace

// Read where the deposit windows write, by the number alone: a deposit taken
// under the same number in another hotel is money the user must hear about
// before deleting.
std::int16_t RIVizivNDT::ControlloCaparre(std::int32_t Prenotazione) {
    db::Recordset rs = db::OpenDatabase(G().PrefissoStagione + "Caparre_Prenotazione.mdb")
                           .OpenRecordset("SELECT ImportoRicevuto FROM Caparre_Prenotazione WHERE NumeroPrenotazione = ? "
                                          "AND CodiceCliente = 0 AND ImportoRicevuto > 0",
                                          {Prenotazione});
    return rs.Eof() ? 0 : 1;
}

std::string RIVizivNDT::ControlloAcconti(std::int32_t Prenotazione) {
    // The accounting program's file: a missing one holds no document, and
    // stays missing.
    if (!db::FileExists("Registro_Acconti.mdb")) return "";
    db::Recordset rs = db::OpenDatabase("Registro_Acconti.mdb")
                           .OpenRecordset("SELECT * FROM Registro_Acconti WHERE Codice = ?",
                                          {"1" + text::ZeroFill(Prenotazione, 5)});
    if (rs.Eof()) return "";
    const std::string data = rs["DataEmissione"].AsString();
    return rs["TipoDocumento"].AsString() + " " + rs["NDocumento"].AsString() + " del " + text::Mid(data, 7, 2) +
           "/" + text::Mid(data, 5, 2) + "/" + text::Left(data, 4) + " per € " + rs["Totale"].AsString();
}

void RIVizivNDT::CancellaPrenotazione() {
    auto& g = G();
    const int16_t hotel = g.NumeroHotel;
    const int32_t n = g.NumeroPrenotazione;

    if (ControlloCaparre(n) == 1 &&
        forms::MsgBox("Esiste almeno una caparra inserita, continuo?", Domanda, "Controllo Caparre") == forms::vbNo)
        return;
    const std::string acconto = ControlloAcconti(n);
    if (!Trim(acconto).empty() &&
        forms::MsgBox("Esiste almeno un acconto (" + acconto + ") collegato, continuo?", Domanda,
                      "Controllo Acconti") == forms::vbNo)
        return;
    g.OperatoreCorrente.clear();

    g.Risposta = forms::MsgBox("Confermi la cancellazione?", Domanda, Titolo);
    if (g.Risposta == forms::vbYes) {
        // A blank reason is asked again; "Annulla" gives the cancellation up.
        std::string motivo;
        do {
            const std::optional<std::string> risposta =
                forms::InputBoxOrCancel("Inserire il motivo della cancellazione!", "Prenotazioni", motivo);
            if (!risposta) {
                Text1(0).SetFocus();
                return;
            }
            motivo = *risposta;
        } while (Trim(motivo).empty());
        // The deletion question has nothing to wait for, so it is asked before
        // the lock is taken: no other workstation waits on a question.
        const bool definitiva =
            g.CodiceAssistenza.find("È") == std::string::npos &&
            forms::MsgBox("Cancellazione definitiva?", Domanda, Titolo) == forms::vbYes;
        // Who cancels or deletes is asked as the save asks who saves: the
        // history and the operations log name them. No one identified, nothing
        // is cancelled.
        if (!core::IdentificaOperatore()) {
            Text1(0).SetFocus();
            return;
        }
        const std::string operatore = g.OperatoreCorrente;

        bool occupato = false, superata = false;
        std::optional<db::Error> errore;
        std::optional<Uscite> uscite;
        {
            // One change of a booking at a time across workstations, as the save.
            core::BloccoPrenotazioni blocco;
            try {
                if (!blocco.Prendi(30000))
                    occupato = true;
                // Moved, deleted or changed by another workstation since the
                // screen loaded it: what the user confirmed is not what is stored.
                else if (n > 0 && (core::CaricataAltra(hotel, n) || !core::CaricamentoAttuale(hotel, n)))
                    superata = true;
                else
                    uscite = EseguiCancellazione(hotel, n, motivo, definitiva, operatore,
                                                 PersoneEtaDaRimettere(hotel, n), PianoPastiDaRimettere(hotel, n),
                                                 FogliDaRimettere(hotel, n));
            } catch (const db::Error& e) {
                errore = e;
            }
        }
        if (occupato) {
            forms::MsgBox("Un'altra postazione sta registrando una prenotazione.\r\nRiprovare fra qualche istante.",
                          forms::vbExclamation, Titolo);
            return;
        }
        if (superata) {
            // The card stays as loaded, for the user to load the booking again.
            forms::MsgBox(core::MessaggioCaricamentoSuperato(n), forms::vbExclamation, Titolo);
            return;
        }
        if (errore && errore->Number() == db::kEsitoIgnoto) {
            // Perhaps done: the card stays as loaded, and loaded again it
            // shows what is stored (the same cancellation made from it is
            // refused if it was done).
            forms::MsgBox("L'errore (" + std::to_string(errore->Number()) + " - " + errore->Description() +
                              ")\r\nha interrotto la cancellazione: cercare la prenotazione prima di cancellarla di "
                              "nuovo.",
                          forms::vbExclamation, Titolo);
            AvvisaTerminali();
            return;
        }
        if (errore) {
            // Undone: the booking stays on the screen as it is stored.
            forms::MsgBox("La cancellazione non è riuscita:\r\nerrore " + std::to_string(errore->Number()) + " - " +
                              errore->Description() + "\r\nLa prenotazione è rimasta come era prima.",
                          forms::vbCritical, Titolo);
            AvvisaTerminali();
            return;
        }
        // The booking is cancelled whole: a file that cannot be written now
        // is only told.
        if (uscite)
            ScriviUscite(*uscite, [](const db::Error& e) {
                // The cancellation is stored: a lost connection's words do
                // not invite to make it again.
                const std::string descrizione =
                    db::CollegamentoPerso(e) ? db::pg::PersoSenzaRipetere(e.Description()) : e.Description();
                forms::MsgBox("L'errore (" + std::to_string(e.Number()) + " - " + descrizione +
                                  ")\r\nsi è verificato dopo la cancellazione della prenotazione.",
                              forms::vbExclamation, Titolo);
            });
        AzzeraDopoCancellazione();
    }
    AvvisaTerminali();
    Text1(0).SetFocus();
}

void RIVizivNDT::AzzeraDopoCancellazione() {
    NuovaScheda();
    LasciaSchedaNonRegistrata(Titolo);
    // The list shows what is waiting ("W") in place of the cancelled booking.
    auto& g = G();
    g.CriteriRicerca = core::Globals::Ricerca{};
    g.CriteriRicerca.CercaTipo = "W";
    CreaListaPrenotazioni();
    ModoListaCodici = 30;
}

}  // namespace booking_screen
