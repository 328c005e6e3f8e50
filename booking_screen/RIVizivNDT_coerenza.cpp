// A service function hidden on "C&ambia Htl": pointing at the button and
// typing "0" lists the booking headers without rooms and the room rows
// without a header; typing "A" lists the bookings drawn from an allotment
// whose rooms carry no allotment code. Headers and rooms are matched by
// booking number alone, over every hotel of the season. Nothing is changed.
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "booking_screen/RIVizivNDT.h"
#include "core/caricamento.h"
#include "occupancy/occupancy.h"
#include "platform/db/db.h"

namespace booking_screen {

namespace {

constexpr int kTastoCambiaHotel = 12;

// The busy pointer while the tables are read, the normal one after.
class Clessidra {
public:
    explicit Clessidra(forms::Form& f) : f_(f) { f_.SetMousePointer(forms::vbHourglass); }
    ~Clessidra() { f_.SetMousePointer(forms::vbDefault); }

private:
    forms::Form& f_;
};

std::string RigaTestata(db::Recordset& rs) {
    return "Hotel: " + rs["NumeroHotel"].AsString() + "   N.Pren: " + rs["NumeroPrenotazione"].AsString() +
           "   Cliente: " + rs["NomeCliente"].AsString() + "   Ditta: " + rs["Ditta"].AsString() + "\r\n";
}

std::string RigaCamera(db::Recordset& rs) {
    return "Hotel: " + rs["NumeroHotel"].AsString() + "   N.Pren: " + rs["NumeroPrenotazione"].AsString() +
           "   Dal: " + core::DataDaArchivio(rs["DataArrivo"].AsString()) +
           "   Al: " + core::DataDaArchivio(rs["DataPartenza"].AsString()) + "\r\n";
}

}  // namespace

void RIVizivNDT::FuocoCambiaHotel(int Index) {
    if (Index == kTastoCambiaHotel) Tasto(kTastoCambiaHotel).SetFocus();
}

void RIVizivNDT::ListeCoerenza(int KeyAscii) {
    if (KeyAscii == '0') {
        std::string senzaCamere, senzaScheda;
        {
            Clessidra attesa(*this);
            // The bookings that should have rooms are those whose status holds
            // its rooms, as the free-room check and the board count them.
            db::Recordset teste = db::OpenDatabase("Scheda_Prenotazione.mdb").OpenRecordset("Scheda_Prenotazione");
            db::Recordset camere = db::OpenDatabase("Camere_Prenotazione.mdb").OpenRecordset("Camere_Prenotazione");
            std::set<long long> conCamere, conScheda;
            std::vector<std::pair<long long, std::string>> righeCamere;  // table order
            for (; !camere.Eof(); camere.MoveNext()) {
                const long long n = camere["NumeroPrenotazione"].AsLong();
                conCamere.insert(n);
                if (n > 0) righeCamere.emplace_back(n, RigaCamera(camere));
            }
            for (; !teste.Eof(); teste.MoveNext()) {
                if (!occupancy::TieneCamere(teste["TipoPrenotazione"].AsString())) continue;
                const long long n = teste["NumeroPrenotazione"].AsLong();
                conScheda.insert(n);
                if (n > 0 && !conCamere.count(n)) senzaCamere += RigaTestata(teste);
            }
            for (const auto& [n, riga] : righeCamere)
                if (!conScheda.count(n)) senzaScheda += riga;
        }
        forms::MsgBox(senzaCamere, forms::vbOKOnly, "Elenco Prenotazioni senza Camere");
        forms::MsgBox(senzaScheda, forms::vbOKOnly, "Elenco Prenotazioni senza Scheda");
    } else if (KeyAscii == 'A') {
        std::string senzaCodice;
        {
            Clessidra attesa(*this);
            db::Recordset teste = db::OpenDatabase("Scheda_Prenotazione.mdb")
                                      .OpenRecordset("Select * From Scheda_Prenotazione Where TipoPrenotazione = 'D'");
            // The allotment code of each booking's first room row (null kept apart).
            std::map<long long, db::Value> codice;
            db::Recordset camere = db::OpenDatabase("Camere_Prenotazione.mdb").OpenRecordset("Camere_Prenotazione");
            for (; !camere.Eof(); camere.MoveNext())
                codice.emplace(camere["NumeroPrenotazione"].AsLong(), camere["CodiceAllotment"].Get());
            for (; !teste.Eof(); teste.MoveNext()) {
                const long long n = teste["NumeroPrenotazione"].AsLong();
                // A booking without rooms is already in the list of "0".
                auto c = codice.find(n);
                if (n > 0 && c != codice.end() && !c->second.IsNull() && c->second.AsLong() == 0)
                    senzaCodice += RigaTestata(teste);
            }
        }
        forms::MsgBox(senzaCodice, forms::vbOKOnly, "Elenco Prenotazioni Da Allotments senza Codice Allotments");
    }
}

}  // namespace booking_screen
