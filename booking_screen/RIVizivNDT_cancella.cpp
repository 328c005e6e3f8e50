// "&Cancella": the booking on the screen is cancelled (status "A", its
// occupancy taken out, its allotment rooms given back) or, on request,
// deleted for good from its header, room and side tables. Either way the
// booking history keeps a row "C" with the user's reason, and the screen
// goes on to a new empty booking.
#include <string>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "core/avvio.h"
#include "core/canali.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/registrazione.h"
#include "core/storico.h"
#include "core/testo.h"
#include "occupancy/occupancy.h"
#include "platform/db/db.h"
#include "platform/files/clock.h"
#include "platform/files/lock.h"
#include "platform/text/text.h"

namespace booking_screen {

using core::G;
using text::Trim;

namespace {

constexpr const char* Titolo = "Cancella Prenotazione";
constexpr int Domanda = forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2;

// The side tables a definitive deletion clears, in this order (file names
// after the season prefix; "Cambio_Prenotazione" has one file for every
// season). Market segments, dated notes, charge lines, meal plan and voucher
// are kept.
struct TabellaLaterale {
    const char* tabella;
    bool stagionale;
};
constexpr TabellaLaterale Laterali[] = {
    {"Caparre_Prenotazione", true},      {"Note_Prenotazione", true},
    {"Files_Prenotazione", true},        {"ARGB_Prenotazione", true},
    {"Cambio_Prenotazione", false},      {"ListaClienti_Prenotazione", true},
    {"RifAllot_Prenotazione", true},     {"Sottoconto_Prenotazione", true},
};

struct RigaCamera {
    std::string tipo, camera, arrivo, partenza;
    int16_t hotel = 0;
    long quantita = 0;
};

}  // namespace

std::int16_t RIVizivNDT::ControlloCaparre(std::int32_t Prenotazione) {
    auto& g = G();
    db::Recordset rs = db::OpenDatabase(g.PrefissoStagione + "Caparre_Prenotazione.mdb")
                           .OpenRecordset("SELECT ImportoRicevuto FROM Caparre_Prenotazione WHERE NumeroHotel = ? AND "
                                          "NumeroPrenotazione = ? AND CodiceCliente = 0 AND ImportoRicevuto > 0",
                                          {g.NumeroHotel, Prenotazione});
    return rs.Eof() ? 0 : 1;
}

std::string RIVizivNDT::ControlloAcconti(std::int32_t Prenotazione) {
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
    const std::string oggi = files::TodayYYYYMMDD();

    g.Risposta = forms::MsgBox("Confermi la cancellazione?", Domanda, Titolo);
    if (g.Risposta == forms::vbYes) {
        std::string motivo;
        do {
            motivo = forms::InputBox("Inserire il motivo della cancellazione!", "Prenotazioni", motivo);
        } while (Trim(motivo).empty());
        // The deletion question has nothing to wait for, so it is asked before
        // the lock is taken: no other workstation waits on a question.
        const bool definitiva =
            g.CodiceAssistenza.find("È") == std::string::npos &&
            forms::MsgBox("Cancellazione definitiva?", Domanda, Titolo) == forms::vbYes;

        // One change of a booking at a time across workstations, as the save.
        files::DataFolderLock blocco;
        if (!blocco.TryLock(30000)) {
            forms::MsgBox("Un'altra postazione sta registrando una prenotazione.\r\nRiprovare fra qualche istante.",
                          forms::vbExclamation, Titolo);
            return;
        }
        try {
            // What was posted is decided by the status stored: a status
            // changed on the screen and never saved posted nothing.
            const std::string stato = core::StatoRegistrato(hotel, n);
            if (!stato.empty() && stato != "I" && stato != "A" && stato != "W")
                occupancy::AggiornaDisponibilita("P", n, 0);
            core::RegStoPreno(hotel, n, "C", g.OperatoreCorrente, motivo);

            const std::string prefisso = g.PrefissoStagione;
            db::Database dbCamere = db::OpenDatabase(prefisso + "Camere_Prenotazione.mdb");
            const auto leggiCamere = [&] {
                std::vector<RigaCamera> righe;
                db::Recordset rs = dbCamere.OpenRecordset(
                    "SELECT * FROM Camere_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ?", {hotel, n});
                for (; !rs.Eof(); rs.MoveNext())
                    righe.push_back({rs["TipoCamera"].AsString(), rs["NumeroCamera"].AsString(),
                                     rs["DataArrivo"].AsString(), rs["DataPartenza"].AsString(),
                                     static_cast<int16_t>(rs["NumeroHotel"].AsLong()), static_cast<long>(rs["QuantitàCamere"].AsLong())});
                return righe;
            };
            const std::vector<RigaCamera> camere = leggiCamere();

            // The header: allotment rooms back to their holder, status "A".
            db::Database dbTestata = db::OpenDatabase(prefisso + "Scheda_Prenotazione.mdb");
            db::Recordset testata = dbTestata.OpenRecordset(
                "SELECT * FROM Scheda_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ?", {hotel, n});
            const bool conTestata = !testata.Eof();
            if (conTestata) {
                // With option "*" the posting gave the allotment use back already.
                if (Trim(testata["TipoPrenotazione"].AsString()) == "D" && !core::Opzione('*')) {
                    const std::string titolare = Trim(testata["Operatore"].AsString());
                    const int32_t codice = static_cast<int32_t>(
                        testata[titolare == "A" ? "CodiceAgenzia" : "CodiceDitta"].AsLong());
                    db::Recordset rif = db::OpenDatabase(prefisso + "RifAllot_Prenotazione.mdb")
                                            .OpenRecordset("SELECT * FROM RifAllot_Prenotazione WHERE NumeroHotel = ? "
                                                           "AND NumeroPrenotazione = ?",
                                                           {hotel, n});
                    if (titolare == "A" || titolare == "D")
                        for (const RigaCamera& c : camere) {
                            // Back under the allotment's type the save counted the room in.
                            std::string tipo = Trim(c.tipo);
                            if (rif.FindFirst("NumeroCamera = ?", {c.camera}) &&
                                !Trim(rif["TipoCameraAll"].AsString()).empty())
                                tipo = Trim(rif["TipoCameraAll"].AsString());
                            occupancy::AggiornaUsoAllotment(codice, titolare, c.arrivo, c.partenza, tipo, c.camera,
                                                            -c.quantita);
                        }
                }
                testata.Edit();
                testata["TipoPrenotazione"] = "A";
                testata["DataScadenza"] = oggi;
                testata["DataModifica"] = oggi;
                testata.Update();
            }
            testata.Close();

            if (core::LeggiParametro(core::ParametroDisponibilitaCanale) == "S") core::AggiornaWuBook(n);
            if (core::LeggiParametro(core::ParametroCanaleTebaide) == "S") core::ScriviCamereCanale(n, "P", "Canc");

            const bool esportaWeb = core::LeggiParametro(core::ParametroEsportaWeb) == "S";
            const db::Params chiave{hotel, n};
            // A second copy of the program on this workstation shares the
            // working number: the rows under it are the first copy's.
            if (definitiva && (n > 0 || g.PrimaCopiaPostazione)) {
                if (conTestata)
                    dbTestata.Execute("DELETE FROM Scheda_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ?",
                                      chiave);
                for (const RigaCamera& c : camere)
                    if (esportaWeb) core::ScriviAlteaComm(c.arrivo, c.partenza, c.tipo, static_cast<int16_t>(-c.quantita));
                dbCamere.Execute("DELETE FROM Camere_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ?",
                                 chiave);
                for (const TabellaLaterale& t : Laterali) {
                    std::string sql = std::string("DELETE FROM ") + t.tabella +
                                      " WHERE NumeroHotel = ? AND NumeroPrenotazione = ?";
                    if (std::string_view(t.tabella) == "Caparre_Prenotazione") sql += " AND CodiceCliente = 0";
                    db::OpenDatabase((t.stagionale ? prefisso : std::string()) + t.tabella + ".mdb").Execute(sql, chiave);
                }
                for (const RigaCamera& c : camere)
                    if (esportaWeb) core::ScriviFileWeb(c.tipo, c.hotel, c.arrivo, c.partenza, 3);
            } else if (!definitiva) {
                for (const RigaCamera& c : camere)
                    if (esportaWeb) core::ScriviFileWeb(c.tipo, c.hotel, c.arrivo, c.partenza, 3);
                dbCamere.Execute("UPDATE Camere_Prenotazione SET TipoPrenotazione = 'A' WHERE NumeroHotel = ? AND "
                                 "NumeroPrenotazione = ?",
                                 chiave);
            }
        } catch (const db::Error& e) {
            // The steps are not one transaction: what was done stays done,
            // the booking stays on the screen to be looked at again.
            forms::MsgBox("La cancellazione non è riuscita:\r\nerrore " + std::to_string(e.Number()) + " - " +
                              e.Description(),
                          forms::vbCritical, Titolo);
            AvvisaTerminali();
            return;
        }
        blocco.Unlock();
        AzzeraDopoCancellazione();
    }
    AvvisaTerminali();
    Text1(0).SetFocus();
}

void RIVizivNDT::AzzeraDopoCancellazione() {
    auto& g = G();
    g.NumeroPrenotazione = occupancy::NumeroProvvisorio();
    SSFrame1(0).SetCaption("Scheda Prenotazione (" + std::to_string(g.NumeroPrenotazione) + ")");
    for (int i = 0; i <= 34; ++i)
        if (Text1.Exists(i)) Text1(i).SetText("");
    if (Combo1->ListCount() > 0) Combo1->SetListIndex(0);
    List1(2).Clear();
    Label1(35).SetCaption(" ");
    CodiceClientePreno = 0;
    CodiceAgenziaPreno = 0;
    // The second agency's name was emptied with the fields: its code must
    // not pass to the next booking either.
    CodiceAgenzia2Preno = 0;
    g.CodiceDittaPreno = 0;
    PrenotazioneCaricata = 0;
    g.NomeClienteCaricato.clear();
    // The next booking starts as after a save: standard offers, no urgent
    // notes of the cancelled customer, no picked room line waiting.
    g.OffertaPrenotazione = g.OffertaStandard;
    g.OffertaCamera = g.OffertaStandardCamera;
    g.NoteUrgentiCliente.clear();
    CameraScelta.clear();
    TipoCameraScelta.clear();
    ArrivoCameraScelta.clear();
    PartenzaCameraScelta.clear();
    g.CriteriRicerca = core::Globals::Ricerca{};
    g.CriteriRicerca.CercaTipo = "W";
    CreaListaPrenotazioni();
    ModoListaCodici = 30;

    TipoTitolareAllotment.clear();
    g.CodiceTitolareAllotment = 0;
    g.CodiceAllotment = 0;
    g.NumeroPreventivo = 0;
    g.NomePreventivo.clear();
    g.NumeroPrenotazionePreventivo = 0;
    const int16_t conto = g.ContoExtra;
    g.AltriDatiPreno = {};
    g.ContoExtra = conto;
}

}  // namespace booking_screen
