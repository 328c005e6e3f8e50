// The commands of the seasonal arrangement sheet: Registra writes the typed
// line once per day of its period, each day priced by that day's price
// list; Cancella deletes the marked lines; Esci; Preventivo.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>

#include "charges/arrangiamento.h"
#include "charges/scheda_arrangiamento.h"
#include "charges/tariffe.h"
#include "core/righe_stagione.h"
#include "core/accesso.h"
#include "core/copia_programma.h"
#include "core/dates.h"
#include "core/esito_scrittura.h"
#include "core/globals.h"
#include "core/storico.h"
#include "core/testo.h"
#include "core/valori_digitati.h"
#include "platform/db/db.h"
#include "platform/text/text.h"
#include "seasonal_pricing/ArranPreno2.h"
#include "seasonal_pricing/ArranPreno2_comune.h"
#include "seasonal_pricing/prezzi_stagionali.h"

namespace seasonal_pricing {

namespace {

std::string Errore(const db::Error& e) {
    return "errore " + std::to_string(e.Number()) + " - " + e.Description();
}

}  // namespace

void ArranPreno2::Preventivo() { charges::scheda::ConsegnaPreventivo(); }

void ArranPreno2::Registra() {
    auto& g = G();
    if (!ValoriAccettati()) return;
    const bool conRighe = CodiceLetto().value_or(0) > 0;
    // A replayed line of another stay of the room is passed over in silence.
    if (conRighe && !PeriodoNelSoggiorno(inRipetizione_)) return;
    g.ContoExtra = Intero16(static_cast<double>(core::InteroLetto(Text1(9)).value_or(0)));
    const std::string offerta = charges::OffertaRiga(Combo1->Text());
    try {
        bool alSuoPosto = false;
        {
            CambioRighe cambio("Arrangiamento", &lettura_);
            // Read before the room's row takes what the sheet registers.
            const std::optional<Currency> restare =
                conRighe && !inRipetizione_ && !CameraConRighe() ? TotaleDaRestare() : std::nullopt;
            const std::optional<RigaRestata> restata = conRighe ? RigaNeiCampiRestata() : std::nullopt;
            db::Recordset rs = db::OpenDatabase(core::FileRighePrenotazione("Camere_Prenotazione")).OpenRecordset("Camere_Prenotazione");
            RegistraCamera(rs, offerta);
            if (conRighe) {
                CostruisciPrimaDellaRiga(restare);
                alSuoPosto = RegistraRighe(restata);
            }
            cambio.Conferma();
        }

        if (conRighe) {
            // A replayed save that only put a night's line back in its own
            // place leaves every line where it stands: the replay fills the
            // list once, at its end.
            if (!alSuoPosto || !inRipetizione_) CaricaRighe();
            else righeDaRicaricare_ = true;
            const int16_t prima = RigaSelezionata;
            const int prossima = prima + 1;
            if (prossima < List1(0).ListCount())
                SelezionaRiga(prossima);
            else
                RigaSelezionata = prima;
        }
    } catch (const core::PostazionePersa&) {
        throw;  // said by the sheet as the save says it
    } catch (const db::Error& e) {
        if (core::NonFallitaLaScrittura(e)) throw;  // stored, or perhaps: said where every window says it
        // The replay passes over a failed line in silence.
        if (inRipetizione_) throw;
        forms::MsgBox("La riga non è stata registrata:\r\n" + Errore(e), forms::vbExclamation, "Arrangiamento");
        return;
    }
    Text1(12).SetFocus();
}

// The line of the fields, once for every day from the from-date up to the
// day before the to-date, replacing the day's line: all the days or none.
// True when it only replaced one line by a line of the same night, item,
// codes and end, that no other line of the room shares night and item with.
bool ArranPreno2::RegistraRighe(const std::optional<RigaRestata>& restata) {
    auto& g = G();
    const auto codice = CodiceLetto();
    if (!codice) throw db::Error(6, "Overflow");
    const long long voce = *codice;
    const long primo = NumeroGiorno(Text1(12).Text()), ultimo = NumeroGiorno(Text1(13).Text());
    const std::string calendario = charges::CodiceRiga(Text1(0).Text()), tariffario = charges::CodiceRiga(Text1(1).Text()),
                      arrangiamento = charges::CodiceRiga(Text1(2).Text());
    const std::string camera = RigheCamera(), offerta = charges::OffertaRiga(Combo1->Text());
    const bool stagionale = Riempito(calendario) || Riempito(tariffario);
    // The quantity as its check read it, as Enter in its field reads it:
    // "2,5" is two and a half, and a 0 it let through charges nothing.
    const double quantita = ImportoLetto(4).ToDouble();
    const long long conto = core::InteroLetto(Text1(7)).value_or(0);

    db::Database arr = db::OpenDatabase(core::FileArrangiamento());
    std::string descrizione;
    bool conDescrizione = false, riduzione = false, percentuale = false;
    {
        db::Recordset v = db::OpenDatabase("VociFattura.mdb").OpenRecordset("VociFattura");
        if (v.FindFirst("NumeroHotel = ? and Codice = ?", {g.NumeroHotel, voce})) {
            conDescrizione = true;
            descrizione = v["Descrizione"].AsString();
            const std::string tipo = Trim(v["TipoVoce"].AsString());
            riduzione = tipo == "D";
            // A percentage of the board is an amount for the whole stay.
            percentuale = tipo == "A" || tipo == "S";
        }
    }
    // A reduction lowers the total however its price reached the field.
    const auto segno = [riduzione](Currency c) { return riduzione && c > Currency{} ? -c : c; };
    db::Transaction t(arr);

    // The nights and the price list each goes under: under a calendar the
    // calendar's list of the night, as the nightly lines of a build.
    std::vector<std::pair<std::string, std::string>> notti;  // night DD/MM/YYYY, its price list
    for (std::string giorno = Text1(12).Text(); static_cast<long>(notti.size()) < ultimo - primo;
         giorno = core::SommaGiorni(giorno, 1))
        notti.emplace_back(giorno, Riempito(calendario)
                                       ? charges::CodiceRiga(SiglaTariff(Trim(calendario), giorno, tariffario))
                                       : tariffario);

    // Out go the line on the screen, under the price list it is stored with,
    // and each night's line under that night's list: one line in, its nights
    // out. A line that stood in for a build's line is a build's line still.
    bool alSuoPosto = notti.size() == 1, costruita = false;
    int tolte = 0;
    for (const auto& [giorno, listino] : notti) {
        const std::string dal = core::DataArchivio(giorno);
        db::Recordset rs = arr.OpenRecordset("Select * From Arrangiamento Order by DataInizio,VoceAddebito;");
        for (const std::string& lista : {tariffario, listino}) {
            if (!rs.FindFirst(std::string(charges::CriterioRigheCamera) +
                                  " and Calendario = ? and Tariffario = ? and Arrangiamento = ? and VoceAddebito = ? "
                                  "and DataInizio = ?",
                              {g.NumeroHotel, g.NumeroPrenotazione, camera, calendario, lista, arrangiamento, voce, dal}))
                continue;
            alSuoPosto = alSuoPosto && rs["DataFine"].AsString() == core::DataArchivio(core::SommaGiorni(giorno, 1)) &&
                         rs["Calendario"].AsString() == calendario && rs["Tariffario"].AsString() == listino &&
                         rs["Arrangiamento"].AsString() == arrangiamento;
            const std::string tipo = rs["TipoArran"].AsString();
            costruita = costruita || rs["TipoArran"].IsNull() || tipo == kRigaDaRicostruire;
            rs.Delete();
            ++tolte;
        }
    }
    alSuoPosto = alSuoPosto && tolte == 1;
    // A percentage of the stay's board is charged once: on the period's first night.
    if (percentuale) notti.resize(std::min<size_t>(notti.size(), 1));

    for (const auto& [giorno, listino] : notti) {
        const std::string dal = core::DataArchivio(giorno);
        db::Recordset rs = arr.OpenRecordset("Arrangiamento");
        rs.AddNew();
        rs["NumeroHotel"] = g.NumeroHotel;
        rs["CodiceCliente"] = g.NumeroPrenotazione;
        rs["NumeroCamera"] = camera;
        rs["Calendario"] = calendario;
        rs["Tariffario"] = listino;
        rs["Arrangiamento"] = arrangiamento;
        rs["VoceAddebito"] = voce;
        if (conDescrizione) rs["Descrizione"] = descrizione;
        rs["Quantità"] = quantita;
        rs["NumeroConto"] = conto > 0 ? conto : 1LL;
        // The field keeps each day's price: a day the price list does not
        // price takes the day before's. The night's list is the calendar's
        // already found above.
        const Currency u =
            stagionale ? segno(CalcolaPrezzoStag(dal, " ", listino, static_cast<int16_t>(voce),
                                                 ImportoLetto(5)))
                       : segno(ImportoLetto(5));
        // Each line is one night: its amount is the night's price times the
        // quantity, whatever the total field held (a line over the whole
        // stay, loaded to be split into its nights, shows the stay's total),
        // and nothing on a night the room's package days leave unpriced.
        ImpostaPrezzo(5, u);
        ImpostaPrezzo(6, u * quantita);
        rs["ImportoUnitario"] = u;
        rs["ImportoTotale"] = u * quantita;  // counted with the room's other lines below
        rs["Pacchetto"] = core::InteroLetto(Text1(8)).value_or(0);
        rs["DataInizio"] = dal;
        rs["DataFine"] = core::DataArchivio(core::SommaGiorni(giorno, 1));
        rs["OffertaS"] = offerta;
        // A percentage line keeps its percentage: the recount below and
        // every later one make it that share of the room's board.
        if (percentuale && percentualeNeiCampi_)
            rs["TipoArran"] = charges::TipoPercentuale(*percentualeNeiCampi_);
        else if (!costruita)
            rs["TipoArran"] = " ";
        rs.Update();
        if (alSuoPosto)
            alSuoPosto = arr.OpenRecordset("Select Count(*) As N From Arrangiamento Where NumeroHotel = ? and "
                                           "CodiceCliente = ? and NumeroCamera = ? and DataInizio = ? and "
                                           "VoceAddebito = ?",
                                           {g.NumeroHotel, g.NumeroPrenotazione, camera, dal, voce})["N"]
                             .AsLong() == 1;
    }
    // The night's amount as the stay total counts it: nothing on a night
    // the room's package days leave unpriced, the line's offer taken off.
    // The room's other lines keep theirs.
    std::set<std::string> scritte;
    for (const auto& notte : notti) scritte.insert(core::DataArchivio(notte.first));
    RicontaRighe([&](db::Recordset& r) {
        return r["VoceAddebito"].AsLong() == voce && r["Calendario"].AsString() == calendario &&
               r["Arrangiamento"].AsString() == arrangiamento && scritte.count(r["DataInizio"].AsString()) > 0;
    }, restata);
    t.Commit();
    return alSuoPosto;
}

void ArranPreno2::Cancella() {
    auto& g = G();
    if (!ConfermaCancella()) return;
    try {
        CambioRighe cambio("Cancella Arrangiamento", &lettura_);
        db::Database arr = db::OpenDatabase(core::FileArrangiamento());
        const int righe = List1(0).ListCount();
        for (int i = 0; i < righe; ++i) {
            if (!List1(0).Selected(i)) continue;
            const std::string riga = List1(0).List(i);
            Text1(12).SetText(DataInizio(riga));
            // The marked line itself: the same item on the same day under
            // another calendar, price list or arrangement is another line.
            db::Recordset rs = arr.OpenRecordset(
                std::string("Select * From Arrangiamento Where ") + charges::CriterioRigheCamera +
                    " and VoceAddebito = ? and DataInizio = ? and Calendario = ? and Tariffario = ? and "
                    "Arrangiamento = ? Order by DataInizio,VoceAddebito",
                {g.NumeroHotel, g.NumeroPrenotazione, RigheCamera(), CodiceVoce(riga),
                 core::DataArchivio(Text1(12).Text()), charges::CodiceRiga(Calendario(riga)),
                 charges::CodiceRiga(Tariffario(riga)), charges::CodiceRiga(Arrangiamento(riga))});
            if (rs.Eof()) continue;
            rs.Delete();
            RegistraCancellazione(g.OperatoreCorrente);
        }
        cambio.Conferma();
    } catch (const core::PostazionePersa&) {
        throw;  // said by the sheet as the save says it
    } catch (const db::Error& e) {
        forms::MsgBox("Le righe non sono state tutte cancellate:\r\n" + Errore(e), forms::vbExclamation,
                      "Arrangiamento");
    }
    CaricaRighe();
}

}  // namespace seasonal_pricing
