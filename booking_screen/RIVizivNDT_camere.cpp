// Room line entry: the Enter steps of the arrival, departure, quantity, room
// number, room type and persons of the room line being typed.
#include <string>

#include "booking_screen/RIVizivNDT.h"
#include "guests/ARBG.h"
#include "booking_screen/camere_comuni.h"
#include "booking_screen/persone_eta.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/passaggi.h"
#include "core/testo.h"
#include "occupancy/occupancy.h"
#include "platform/db/db.h"
#include "platform/files/files.h"
#include "platform/text/text.h"

namespace booking_screen {

using camere::CrLf;
using core::G;
using text::Trim;

namespace {


bool Vuoto(const std::string& s) { return Trim(s).empty(); }

// The date typed in `campo`, completed and checked; a date that is not valid
// is refused with the screen's message and the field emptied, keeping the focus.
bool DataDelCampo(forms::Control& campo, std::string& data) {
    data = campo.Text();
    core::CompletaData(data);
    campo.SetText(data);
    if (!core::CtrlData(data)) {
        forms::MsgBox("La data deve essere inserita" + CrLf + "nel formato gg/mm/aaaa!", forms::vbExclamation,
                      "Data errata");
        campo.SetText("");
        campo.SetFocus();
        return false;
    }
    campo.SetText(data);
    return true;
}

int DomandaDataErrata(const std::string& testo) {
    return forms::MsgBox(testo + CrLf + "Continuo?", forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2,
                         "Data errata");
}

}  // namespace

void RIVizivNDT::InvioRigaCamera(int Index) {
    core::Globals& g = G();
    forms::Control& campo = Text1(Index);
    switch (Index) {
    case 15: {  // arrival
        std::string data;
        if (!DataDelCampo(campo, data)) return;
        const std::string oggi = camere::Oggi();
        // A date in the past, or in a later year, is only a question: Yes
        // takes it as it is and skips the further checks.
        bool domanda = false;
        std::string testo;
        if (!core::ConfrontaDate(std::string_view(oggi), std::string_view(data))) {
            domanda = true;
            testo = "La data è inferiore ad oggi!";
        } else if (core::LeggiParametro(core::ParametroAnnoInCorso) == "S" &&
                   core::ConfrontaDate(std::string_view("01/01/" + std::to_string(std::stoi(oggi.substr(6, 4)) + 1)),
                                       std::string_view(data))) {
            domanda = true;
            testo = "La data è superiore all'anno in corso!";
        }
        if (domanda) {
            if (DomandaDataErrata(testo) == forms::vbYes) {
                Text1(31).SetFocus();
            } else {
                campo.SetText("");
                campo.SetFocus();
            }
            return;
        }
        // A probable double request: the same customer arriving the same day
        // on another booking that is neither waiting, a block nor cancelled.
        db::Database schede = db::OpenDatabase(g.PrefissoStagione + "Scheda_Prenotazione.mdb");
        db::Recordset rs = schede.OpenRecordset(
            "Select * From Scheda_Prenotazione Where NumeroHotel = ? and (TipoPrenotazione <> 'W' and "
            "TipoPrenotazione <> 'R' and TipoPrenotazione <> 'A') and NomeCliente = ? and NumeroPrenotazione In "
            "(Select NumeroPrenotazione From Camere_Prenotazione In '" +
                g.PrefissoStagione + "Camere_Prenotazione.mdb' Where NumeroHotel = ? and DataArrivo = ?)",
            {g.NumeroHotel, Text1(0).Text(), g.NumeroHotel, occupancy::DataArchivio(data)});
        if (rs.FindFirst("NumeroHotel = ?", {g.NumeroHotel})) {
            const long trovata = static_cast<long>(rs["NumeroPrenotazione"].AsLong());
            if (trovata != g.NumeroPrenotazione &&
                forms::MsgBox("Trovata Prenotazione n. " + std::to_string(trovata) + CrLf + "Continuo?",
                              forms::vbYesNo + forms::vbExclamation + forms::vbDefaultButton2,
                              "Probabile doppia richiesta") != forms::vbYes)
                return;
        }
        Text1(31).SetFocus();
        return;
    }
    case 16: {  // departure
        std::string data;
        if (!DataDelCampo(campo, data)) return;
        if (core::ConfrontaDate(std::string_view(Text1(15).Text()), std::string_view(data))) {
            Text1(17).SetFocus();
        } else {
            forms::MsgBox("Il periodo non è stato inserito correttamente!", forms::vbExclamation, "Date errate");
            Text1(15).SetFocus();
        }
        return;
    }
    case 17:  // quantity: a line of several rooms carries a type and no number
        if (camere::Numero(campo.Text()) < 2) {
            Text1(18).SetFocus();
        } else {
            Text1(18).SetText("");
            Text1(19).SetFocus();
        }
        return;
    case 18: {  // room number
        const std::string camera = Trim(campo.Text());
        if (camera.empty()) {
            campo.SetText(" ");
            Text1(19).SetFocus();
            return;
        }
        db::Database registro = db::OpenDatabase("NumeriCamere.mdb");
        db::Recordset rs = registro.OpenRecordset("NumeriCamere");
        if (!rs.FindFirst("NumeroHotel = ? and NumeroCamera = ?", {g.NumeroHotel, camera})) {
            campo.SetText(" ");
            Text1(19).SetFocus();
            return;
        }
        if (rs["Agibile"].AsString() == "I") {
            forms::MsgBox("La camera non è agibile, controllare!", forms::vbExclamation, "Situazione Camere");
            campo.SetFocus();
            return;
        }
        std::string dal = Text1(15).Text(), al = Text1(16).Text();
        dal = core::FormattaCampo(core::CompletaData(dal), 0);
        al = core::FormattaCampo(core::CompletaData(al), 0);
        Text1(15).SetText(dal);
        Text1(16).SetText(al);
        if (!core::CtrlData(std::string_view(dal)) || !core::CtrlData(std::string_view(al)) ||
            !core::ConfrontaDate(std::string_view(dal), std::string_view(al))) {
            Text1(15).SetFocus();
            return;
        }
        if (!CameraLibera(camera, dal, al)) {
            const std::string testo = "La camera non è disponibile!" + CrLf + g.TestoAppoggio;
            // Rooms held by an allotment block may be drawn from.
            const bool presa =
                g.PrenotazioneTrovata > 0
                    ? forms::MsgBox(testo + CrLf + "Continuo?", forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2,
                                    "Disponibilità") == forms::vbYes
                    : (forms::MsgBox(testo, forms::vbExclamation, "Disponibilità"), false);
            if (!presa) {
                campo.SetText("");
                campo.SetFocus();
                return;
            }
        }
        const std::string tipo = rs["TipoCamera"].AsString();
        Text1(19).SetText(tipo);
        if (Vuoto(Text1(43).Text())) Text1(43).SetText(tipo);
        Text1(17).SetText("1");
        Text1(19).SetFocus();
        return;
    }
    case 19: {  // room type
        std::string tipo = campo.Text();
        bool conosciuto = false;
        if (tipo.empty() || tipo == " ") {
            campo.SetText("");
        } else {
            db::Database registro = db::OpenDatabase("NumeriCamere.mdb");
            db::Recordset rs = registro.OpenRecordset("NumeriCamere");
            conosciuto = rs.FindFirst("NumeroHotel = ? and TipoCamera = ?", {g.NumeroHotel, tipo});
            if (!conosciuto) campo.SetText("");
        }
        if (conosciuto) {
            // The quote the booking comes from gives persons, board and price:
            // its number as typed, never another quote's digits cleaned out of it.
            if (!CasellaNumericaAccettata(29)) return;
            db::Database preventivi = db::OpenDatabase("Preventivi.mdb");
            db::Recordset rs = preventivi.OpenRecordset("Preventivi");
            const long long progressivo = PreventivoDigitato().value_or(0);
            const bool conCamera = Trim(Text1(18).Text()) != "";
            const bool trovato =
                conCamera ? rs.FindFirst("NumeroHotel = ? and Progressivo = ? and NumeroCamera = ? and TipoCamera = ?",
                                         {g.NumeroHotel, progressivo, Text1(18).Text(), tipo})
                          : rs.FindFirst("NumeroHotel = ? and Progressivo = ? and TipoCamera = ?",
                                         {g.NumeroHotel, progressivo, tipo});
            if (trovato) {
                Text1(20).SetText(rs["NumeroPersone"].AsString());
                Text1(21).SetText(rs["Arrangiamento"].AsString());
                Text1(22).SetText(rs["Importo"].AsString());
            }
            if (g.CodiceTitolareAllotment > 0) {
                // The type must be one of the holder's allotment blocks that
                // cover the whole period.
                Combo2->SetEnabled(true);
                const std::string titolare = TipoTitolareAllotment == "D" ? "CodiceDitta" : "CodiceAgenzia";
                db::Database camereDb = db::OpenDatabase(g.PrefissoStagione + "Camere_Prenotazione.mdb");
                db::Recordset tipi = camereDb.OpenRecordset(
                    "Select TipoCamera From Camere_Prenotazione Where DataArrivo <= ? and DataPartenza >= ? and "
                    "NumeroHotel = ? and NumeroPrenotazione In (Select NumeroPrenotazione From Scheda_Prenotazione In '" +
                        g.PrefissoStagione + "Scheda_Prenotazione.mdb' Where NumeroHotel = ? and " + titolare +
                        " = ?) and TipoPrenotazione = 'R'",
                    {occupancy::DataArchivio(Text1(15).Text()), occupancy::DataArchivio(Text1(16).Text()),
                     g.NumeroHotel, g.NumeroHotel, g.CodiceTitolareAllotment});
                bool nelBlocco = false;
                const std::string cercato = Trim(tipo);
                for (bool c = tipi.FindFirst("TipoCamera > ''"); c && !nelBlocco; c = tipi.FindNext("TipoCamera > ''"))
                    nelBlocco = tipi["TipoCamera"].AsString() == cercato;
                if (nelBlocco) {
                    Text1(20).SetFocus();
                } else {
                    forms::MsgBox("Questo tipo di camera NON E' presente nell'Allotment," + CrLf +
                                      "Selezionare un tipo di riferimento!",
                                  forms::vbExclamation, "Prenotazioni");
                    Combo2->SetFocus();
                }
            } else {
                Text1(20).SetFocus();
            }
        }
        if (Vuoto(Text1(43).Text())) Text1(43).SetText(campo.Text());
        return;
    }
    case 20:  // persons
        if (g.CodiceAssistenza.find('>') != std::string::npos) ApriPersonePerEta();
        Text1(21).SetFocus();
        return;
    default:
        return;
    }
}

// The booking whose rows are no conflict for the free-room check: the
// allotment block drawn from while the booking on the screen has the working
// number 0 (workstation 0), else the booking on the screen.
std::int32_t RIVizivNDT::NumeroEsclusione() const {
    const core::Globals& g = G();
    return g.CodiceAllotment > 0 && g.NumeroPrenotazione == 0 ? g.CodiceAllotment : g.NumeroPrenotazione;
}

}  // namespace booking_screen
