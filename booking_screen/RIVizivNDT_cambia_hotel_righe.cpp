// "C&ambia Htl": the charge lines carried to the target hotel, and the room
// lines' night prices there.
#include <string>
#include <utility>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/cambia_hotel_righe.h"
#include "booking_screen/nel_hotel.h"
#include "booking_screen/riga_camera_preno.h"
#include "charges/arrangiamento.h"
#include "charges/tariffe.h"
#include "core/dates.h"
#include "core/globals.h"
#include "occupancy/pacchetto.h"
#include "platform/db/db.h"
#include "platform/text/text.h"

namespace booking_screen::cambia_hotel {

using core::G;

std::string Campo(const Riga& riga, const char* nome) {
    for (const auto& [n, valore] : riga)
        if (text::EqualsNoCase(n, nome)) return valore.IsNull() ? std::string() : valore.AsString();
    return {};
}

// The charge lines carried to the target hotel, priced as lines built there:
// each keeps its item, quantity and nights under the booking's calendar as
// the target hotel holds it, and shows that hotel's price of its first
// night. A target hotel without that calendar prices none of their nights:
// each line keeps what every night of it cost, as unit prices under no
// calendar, price list or offer of the hotel it left (nights of different
// amounts each run of them a line of its own). The closing save counts the
// amounts again from there.
void PortaRighe(db::Database& d, const Istantanea& foto, int16_t sorgente, int32_t vecchio, int16_t destinazione,
                int32_t nuovo) {
    const std::string calendario = foto.righe[0].empty() ? std::string() : text::Trim(Campo(foto.righe[0][0], "Calendario"));
    db::Database calendari = db::OpenDatabase("Calendari.mdb");
    const bool calendarioNellaDestinazione =
        !calendario.empty() && !calendari
                                    .OpenRecordset("SELECT * FROM Calendari WHERE NumeroHotel = ? AND Sigla = ?",
                                                   {destinazione, calendario})
                                    .Eof();
    db::Database tariffari = db::OpenDatabase("Tariffari.mdb");
    db::Database voci = db::OpenDatabase("VociFattura.mdb");
    // The source hotel's items, calendar and lists price the nights a line had.
    const NelHotel nelSorgente(sorgente);
    std::vector<Riga> altre;  // the runs of nights after a line's first, as lines of their own
    db::Recordset rs =
        d.OpenRecordset("SELECT * FROM Arrangiamento WHERE NumeroHotel = ? AND CodiceCliente = ?", {sorgente, vecchio});
    for (; !rs.Eof(); rs.MoveNext()) {
        const long long voce = rs["VoceAddebito"].AsLong();
        // A guest's account in house is not a booked room's line: it keeps
        // its amount, under no calendar or list of the hotel it leaves.
        if (text::Trim(rs["NumeroCamera"].AsString()).rfind('*', 0) != 0) {
            rs.Edit();
            rs["Calendario"] = " ";
            rs["Tariffario"] = " ";
        } else if (calendarioNellaDestinazione) {
            rs.Edit();
            rs["Calendario"] = charges::CodiceRiga(calendario);
            db::Recordset c = calendari.OpenRecordset(
                "SELECT * FROM Calendari WHERE NumeroHotel = ? AND Sigla = ? AND Data = ?",
                {destinazione, calendario, rs["DataInizio"].AsString()});
            if (!c.Eof() && !c["SiglaTariffario"].IsNull()) {
                db::Recordset p = tariffari.OpenRecordset(
                    "SELECT * FROM Tariffari WHERE NumeroHotel = ? AND Sigla = ? AND CodiceVoce = ?",
                    {destinazione, text::Trim(c["SiglaTariffario"].AsString()), voce});
                if (!p.Eof() && !p["Importo"].IsNull()) {
                    text::Currency prezzo = p["Importo"].AsCurrency();
                    db::Recordset v = voci.OpenRecordset(
                        "SELECT * FROM VociFattura WHERE NumeroHotel = ? AND Codice = ?", {destinazione, voce});
                    if (!v.Eof() && text::Trim(v["TipoVoce"].AsString()) == "D" && prezzo > text::Currency{})
                        prezzo = -prezzo;
                    rs["ImportoUnitario"] = prezzo;
                }
            }
        } else {
            // The line's room line: the one of its key whose stay it lies in.
            const std::string chiave = text::Trim(rs["NumeroCamera"].AsString());
            std::string arrivo, partenza;
            long passo = 1;
            for (const Riga& camera : foto.righe[1]) {
                if (charges::CameraRighe(Campo(camera, "NumeroCamera"), Campo(camera, "TipoCamera"), Campo(camera, "RigheCamera")) !=
                    chiave) continue;
                const std::string a = text::Trim(Campo(camera, "DataArrivo")), p = text::Trim(Campo(camera, "DataPartenza"));
                const bool suo = a < rs["DataFine"].AsString() && rs["DataInizio"].AsString() < p;
                if (!arrivo.empty() && !suo) continue;
                arrivo = a;
                partenza = p;
                passo = charges::PassoSoggiorno(static_cast<long>(text::Val(Campo(camera, "GiorniTariffa"))));
                if (suo) break;
            }
            db::Recordset v =
                voci.OpenRecordset("SELECT * FROM VociFattura WHERE NumeroHotel = ? AND Codice = ?", {sorgente, voce});
            const std::vector<text::Currency> notti = charges::ImportiNotti(charges::RigaArchiviata(
                rs, v.Eof() ? "" : v["TipoVoce"].AsString(), arrivo, partenza, passo));
            const double quantita = rs["Quantità"].AsDouble();
            Riga modello;
            for (const std::string& nome : rs.Fields()) modello.emplace_back(nome, rs[nome].Get());
            const std::string inizio = rs["DataInizio"].AsString();
            const auto giorno = [&](size_t i) { return core::DataArchivio(core::SommaGiorni(core::DataVideo(inizio), static_cast<int>(i))); };
            const auto serie = [&](Riga r, size_t da, size_t a) {
                for (auto& [nome, valore] : r) {
                    if (text::EqualsNoCase(nome, "DataInizio")) valore = giorno(da);
                    if (text::EqualsNoCase(nome, "DataFine")) valore = giorno(a);
                    if (text::EqualsNoCase(nome, "Pacchetto")) valore = int16_t{1};
                    if (text::EqualsNoCase(nome, "ImportoUnitario") && quantita != 0) valore = notti[da] / quantita;
                    if (text::EqualsNoCase(nome, "ImportoTotale")) valore = notti[da] * static_cast<long>(a - da);
                    if (text::EqualsNoCase(nome, "Calendario") || text::EqualsNoCase(nome, "Tariffario") ||
                        text::EqualsNoCase(nome, "OffertaS"))
                        valore = std::string(" ");
                    if (text::EqualsNoCase(nome, "NumeroHotel")) valore = destinazione;
                    if (text::EqualsNoCase(nome, "CodiceCliente")) valore = nuovo;
                }
                return r;
            };
            std::vector<Riga> righe;
            for (size_t da = 0; da < notti.size();) {
                size_t a = da + 1;
                while (a < notti.size() && notti[a] == notti[da]) ++a;
                righe.push_back(serie(modello, da, a));
                da = a;
            }
            rs.Edit();
            rs["Calendario"] = " ";
            rs["Tariffario"] = " ";
            rs["OffertaS"] = " ";
            if (!righe.empty()) {
                for (const auto& [nome, valore] : righe.front()) rs[nome] = valore;
                altre.insert(altre.end(), righe.begin() + 1, righe.end());
            }
        }
        rs["NumeroHotel"] = destinazione;
        rs["CodiceCliente"] = nuovo;
        rs.Update();
    }
    if (altre.empty()) return;
    db::Recordset nuove = d.OpenRecordset("Arrangiamento");
    for (const Riga& r : altre) {
        nuove.AddNew();
        for (const auto& [nome, valore] : r) nuove[nome] = valore;
        nuove.Update();
    }
}

void PrezziNotteNellaDestinazione(RIVizivNDT& s) {
    auto& g = G();
    const std::string offerta = g.OffertaCamera;
    for (int i = 0; i < s.List1(2).ListCount(); ++i) {
        RigaCameraPreno r = RigaCameraPreno::Parse(s.List1(2).List(i));
        occupancy::RigaPacchetto p{s.Text1(27).Text(), s.Text1(6).Text(), r.Arrangiamento, r.Arrivo, r.Partenza,
                                   r.GiorniPacchetto,  r.NumeroCamera,    r.TipoCamera,    r.Prezzo};
        g.OffertaCamera = r.Offerta;
        if (!occupancy::PrezzoPacchetto(p) || p.arrangiamento.empty() || p.prezzo == r.Prezzo) continue;
        r.Prezzo = p.prezzo;
        s.List1(2).SetList(i, r.Build());
    }
    g.OffertaCamera = offerta;
}

}  // namespace booking_screen::cambia_hotel
