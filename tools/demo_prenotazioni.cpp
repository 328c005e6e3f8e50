// The demo's bookings: each one typed on the booking screen as a clerk types
// it (name, persons, calendar, status, deposit terms, then each room line
// with its Enter steps and "Co&nferma camere") and stored by "&Registra",
// so that the board, the counters, the charge lines and the deposit
// instalments are the program's own. A few are then cancelled with
// "&Cancella", and the allotment block of a company is laid on the board.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/caso.h"
#include "booking_records/CosaCercare.h"
#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/riga_camera_preno.h"
#include "core/Operatore.h"
#include "core/avvio.h"
#include "core/globals.h"
#include "core/modifica.h"
#include "core/registrazione.h"
#include "occupancy/occupancy.h"
#include "platform/db/db.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "customers/privacy.h"
#include "tools/demo_dati.h"
#include "tools/demo_interno.h"

namespace demo {

namespace {

using namespace std::chrono;
using booking_screen::RIVizivNDT;

using strumenti::Caso;

constexpr uint64_t Seme = 20260601;
// The guest in house came two days ago and stays five nights.
constexpr int GiorniOspite = 2, NottiOspite = 5;
constexpr int Prenotazioni = 35;

const char* const Cognomi[] = {"ROSSI",  "RUSSO",   "FERRARI", "BIANCHI", "ROMANO",  "COLOMBO", "RICCI",
                               "MARINO", "GRECO",   "BRUNO",   "GALLO",   "CONTI",   "DE LUCA", "MANCINI",
                               "COSTA",  "GIORDANO", "RIZZO",  "LOMBARDI", "BARBIERI", "CARUSO", "MARTINI",
                               "LEONE",  "LONGO",   "GENTILE", "VITALE",  "SERRA",   "COPPOLA", "PARISI"};
const char* const Nomi[] = {"MARIO", "LUCA",  "GIULIA", "SARA",   "PAOLO", "ANNA",   "MARCO",
                            "ELENA", "LAURA", "ANDREA", "CHIARA", "LUIGI", "SILVIA", "ROBERTO"};
const char* const Trattamenti[] = {"RO", "BB", "BB", "HB", "HB", "FB"};

// The status of booking k: most are confirmed, and every status the screen
// offers appears. "A" is a confirmed booking cancelled afterwards.
char StatoDi(int k) {
    static const char ciclo[] = "COCTCWCOCIAPCTCA";
    return ciclo[k % (sizeof ciclo - 1)];
}
int IndiceStato(char stato) {
    switch (stato) {
    case 'C': return 0;
    case 'O': return 1;
    case 'T': return 2;
    case 'W': return 4;
    case 'I': return 5;
    case 'D': return 3;
    case 'P': return 7;
    default: return 0;
    }
}

struct Stanza {
    std::string numero, tipo;  // numero "" for the automatic assignment
    int persone = 0;
    std::string trattamento;
};
struct Richiesta {
    std::string nome;
    std::string ditta, agenzia;  // as typed: the first letters of a register's name
    sys_days arrivo;
    int notti = 0;
    char stato = 'C';
    std::vector<Stanza> stanze;
};

// The nights already taken, room by room, from the first day of the demo.
class Mappa {
public:
    explicit Mappa(sys_days inizio) : inizio_(inizio) {}
    bool Libera(const std::string& camera, sys_days dal, int notti) const {
        auto it = prese_.find(camera);
        if (it == prese_.end()) return true;
        for (int d = 0; d < notti; ++d) {
            const size_t i = static_cast<size_t>((dal - inizio_).count() + d);
            if (i < it->second.size() && it->second[i]) return false;
        }
        return true;
    }
    void Prendi(const std::string& camera, sys_days dal, int notti) {
        std::vector<bool>& p = prese_[camera];
        const size_t fine = static_cast<size_t>((dal - inizio_).count() + notti);
        if (p.size() < fine) p.resize(fine, false);
        for (int d = 0; d < notti; ++d) p[static_cast<size_t>((dal - inizio_).count() + d)] = true;
    }

private:
    sys_days inizio_;
    std::map<std::string, std::vector<bool>> prese_;
};

// The allotment block: four double rooms held for the company for two weeks.
constexpr const char* CamereAllotment[] = {"111", "112", "113", "114"};
constexpr int InizioAllotment = 40, NottiAllotment = 14;

class Banco {
public:
    Banco() : schermo_(ui_.start<RIVizivNDT>()) {}

    int32_t Registra(const Richiesta& r) {
        Invio(0, r.nome);
        if (!r.ditta.empty()) {
            ui_.expectMsgBox(forms::StartsWith(r.ditta), "Ditte Abituali", forms::vbYes, forms::vbQuestion);
            if (r.stato == 'D') {
                ui_.expectMsgBox("Esiste un Allotment per questa Ditta\r\nControllare la situazione delle Vendite?",
                                 "Ricerca Allotments", forms::vbNo, forms::vbQuestion);
                ui_.expectMsgBox("Fare riferimento all'Allotment?", "Ricerca Allotments", forms::vbYes,
                                 forms::vbQuestion | forms::vbDefaultButton2);
            }
            ui_.expectMsgBox("Sostituire i dati nella scheda?", "Abituali", forms::vbNo,
                             forms::vbQuestion | forms::vbDefaultButton2);
            Invio(1, r.ditta);
        }
        if (!r.agenzia.empty()) {
            ui_.expectMsgBox(forms::StartsWith(r.agenzia), "Agenzie Abituali", forms::vbYes, forms::vbQuestion);
            ui_.expectMsgBox("Sostituire i dati nella scheda?", "Abituali", forms::vbNo,
                             forms::vbQuestion | forms::vbDefaultButton2);
            Invio(2, r.agenzia);
        }
        int persone = 0;
        for (const Stanza& s : r.stanze) persone += s.persone;
        Invio(4, std::to_string(persone));
        Invio(27, Calendario);
        schermo_.Combo1->SetListIndex(IndiceStato(r.stato));
        // New bookings take the hotel's standard deposit terms; a waiting
        // list or an enquiry has none.
        if (r.stato == 'W' || r.stato == 'I') schermo_.Combo6->SetListIndex(0);
        else Scegli(*schermo_.Combo6, TerminiCaparra);
        if (r.stato == 'O') schermo_.Text1(10).SetText(Ggmmaaaa(Oggi() + days{7}));  // the option's expiry
        for (const Stanza& s : r.stanze) RigaCamera(r, s);
        // The two operators take turns at the desk.
        const int32_t numero = static_cast<int32_t>(ProssimoNumero());
        ui_.expectDialog("Operatore", [numero](forms::Form& f) {
            static_cast<core::Operatore&>(f).Text1->type(std::string(Operatori[numero % 2]) + "\r");
        });
        ui_.expectMsgBox("Numero assegnato : " + std::to_string(numero), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        schermo_.Tasto(0).click();
        if (ui_.pendingExpectations() != 0) throw std::runtime_error("la prenotazione di " + r.nome + " non è stata registrata");
        return numero;
    }

    // The rooms the screen gave the booking's lines, in list order.
    const std::vector<std::string>& CamereAssegnate() const { return assegnate_; }

    // Found by its number with "&Trova", then "&Cancella", not for good.
    void Annulla(int32_t numero) {
        Trova(numero);
        ui_.expectMsgBox("Confermi la cancellazione?", "Cancella Prenotazione", forms::vbYes,
                         forms::vbQuestion | forms::vbDefaultButton2);
        ui_.expectInputBox("Inserire il motivo della cancellazione!", "Prenotazioni", "RINUNCIA DEL CLIENTE");
        ui_.expectMsgBox("Cancellazione definitiva?", "Cancella Prenotazione", forms::vbNo,
                         forms::vbQuestion | forms::vbDefaultButton2);
        ui_.expectDialog("Operatore", [numero](forms::Form& f) {
            static_cast<core::Operatore&>(f).Text1->type(std::string(Operatori[numero % 2]) + "\r");
        });
        schermo_.Tasto(1).click();
        if (ui_.pendingExpectations() != 0) throw std::runtime_error("la prenotazione " + std::to_string(numero) + " non è stata annullata");
    }

    void Chiudi() { ui_.verifyAllExpectationsMet(); }

private:
    void Invio(int campo, const std::string& testo) {
        forms::Control& c = schermo_.Text1(campo);
        c.focus();
        c.SetText("");
        c.type(testo + "\r");
    }
    static void Scegli(forms::Control& combo, const std::string& inizio) {
        for (int i = 0; i < combo.ListCount(); ++i)
            if (text::Trim(combo.List(i)).rfind(inizio, 0) == 0) {
                combo.SetListIndex(i);
                return;
            }
        throw std::runtime_error("voce " + inizio + " non trovata");
    }
    long ProssimoNumero() {
        db::Recordset rs = db::OpenDatabase("Contatori.mdb").OpenRecordset(
            "SELECT * FROM Contatori WHERE NumeroHotel = ?", {Hotel});
        return rs.Eof() ? 1 : rs["PrenotazioniHotel"].AsLong() + 1;
    }

    void RigaCamera(const Richiesta& r, const Stanza& s) {
        auto& lista = schermo_.List1(2);
        const int prima = lista.ListCount();
        if (r.arrivo < Oggi())
            ui_.expectMsgBox("La data è inferiore ad oggi!\r\nContinuo?", "Data errata", forms::vbYes,
                             forms::vbQuestion | forms::vbDefaultButton2);
        Invio(15, Ggmmaaaa(r.arrivo));
        Invio(31, std::to_string(r.notti));
        Invio(17, "1");
        Invio(18, s.numero);
        if (s.numero.empty()) Invio(19, s.tipo);
        Invio(20, std::to_string(s.persone));
        Invio(21, s.trattamento);
        Invio(28, "1");  // the price comes from the calendar's list
        if (r.arrivo < Oggi())
            ui_.expectMsgBox("La data è inferiore ad oggi!\r\nContinuo?", "Data errata", forms::vbYes,
                             forms::vbQuestion | forms::vbDefaultButton2);
        schermo_.Tasto(10).click();
        if (lista.ListCount() != prima + 1) throw std::runtime_error("la camera di " + r.nome + " non è stata confermata");
        if (s.numero.empty()) {
            // The line by type: picked, its room is found by the screen.
            ui_.expectMsgBox("Assegnazione camere automatico?", "Assegnazione Numeri Camere", forms::vbYes,
                             forms::vbQuestion | forms::vbDefaultButton2);
            ui_.expectMsgBox("Mantenere arrangiamento assegnato?", "Assegnazione Numeri Camere", forms::vbYes,
                             forms::vbQuestion);
            lista.select(prima);
        }
        const auto riga = booking_screen::RigaCameraPreno::Parse(lista.List(lista.ListCount() - 1));
        if (riga.NumeroCamera.empty()) throw std::runtime_error("nessuna camera " + s.tipo + " libera per " + r.nome);
        assegnate_.push_back(riga.NumeroCamera);
    }

    void Trova(int32_t numero) {
        const int riga = RigaTrovata(ui_, schermo_, numero);
        if (riga >= 0) {
            schermo_.List1(0).select(riga);
            if (core::G().NumeroPrenotazione == numero) return;
        }
        throw std::runtime_error("la prenotazione " + std::to_string(numero) + " non si trova con Trova");
    }

    forms::HeadlessDriver ui_;
    RIVizivNDT& schermo_;
    std::vector<std::string> assegnate_;
};

// The allotment block of the company: a header of status "R" with its rooms
// by type, the contract days and the rooms it reserves, posted as the
// program posts a booking.
void Allotment(Mappa& mappa) {
    const sys_days dal = Oggi() + days{InizioAllotment};
    const sys_days al = dal + days{NottiAllotment};
    const int quante = static_cast<int>(std::size(CamereAllotment));
    core::BloccoPrenotazioni blocco;
    if (!blocco.Prendi(30000)) throw std::runtime_error("cartella occupata");
    const int32_t n = core::NuovoNumeroPrenotazione(Hotel);
    const std::string oggi = Aaaammgg(Oggi());
    Aggiungi("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
             {{"NumeroHotel", Hotel}, {"NumeroPrenotazione", n}, {"DataRegistrazione", oggi},
              {"OraRegistrazione", "0900"}, {"DataModifica", oggi}, {"Operatore", "D"},
              {"NomeCliente", "ALLOTMENT " + std::string(DittaAllotment)}, {"Ditta", DittaAllotment},
              {"CodiceDitta", CodiceDittaAllotment}, {"NumeroPersone", 2 * quante}, {"TipoPrenotazione", "R"},
              {"Calendario", Calendario}, {"Trattamento", "BB"}, {"Prezzo", text::Currency(0)}});
    Aggiungi("Camere_Prenotazione.mdb", "Camere_Prenotazione",
             {{"NumeroHotel", Hotel}, {"NumeroPrenotazione", n}, {"DataRegistrazione", oggi},
              {"DataModifica", oggi}, {"DataArrivo", Aaaammgg(dal)}, {"DataPartenza", Aaaammgg(al)},
              {"TipoPrenotazione", "R"}, {"TipoCamera", "DBL"}, {"TipoCameraOrig", "DBL"},
              {"QuantitàCamere", quante}, {"NumeroCamera", " "}, {"Trattamento", "BB"},
              {"NumeroPersone", 2 * quante}, {"GiorniTariffa", 1}});
    {
        db::Database d = db::OpenDatabase("Allotments.mdb");
        db::Transaction tr(d);
        db::Recordset rs = d.OpenRecordset("Riserva");
        for (sys_days g = dal; g < al; g += days{1}) {
            rs.AddNew();
            rs["NumeroHotel"] = Hotel;
            rs["NumeroPrenotazione"] = n;
            rs["TipoDitta"] = "D";
            rs["CodiceDitta"] = CodiceDittaAllotment;
            rs["TipoCamere"] = "DBL";
            rs["DataAllotments"] = Aaaammgg(g);
            rs["NumeroCamera"] = " ";
            rs["TotaleCamere"] = quante;
            rs["CamereUtilizzate"] = 0;
            rs["CamereNonUtilizzate"] = quante;
            rs["Scaduto"] = "N";
            rs.Update();
        }
        tr.Commit();
    }
    for (const char* camera : CamereAllotment) {
        Aggiungi("Generico1.mdb", "Camere_Riserva",
                 {{"CodiceAllotments", n}, {"NumeroCamera", camera}, {"DataInizio", Aaaammgg(dal)},
                  {"DataFine", Aaaammgg(al - days{1})}});
        occupancy::RegistraMonitorAllot(camera, Aaaammgg(dal), Aaaammgg(al - days{1}), DittaAllotment, 1, Hotel,
                                        CodiceDittaAllotment);
        mappa.Prendi(camera, dal, NottiAllotment);
    }
    core::G().NumeroHotel = Hotel;
    occupancy::AggiornaDisponibilita("P", n, 1);
}

}  // namespace

int RigaTrovata(forms::HeadlessDriver& ui, booking_screen::RIVizivNDT& s, int32_t numero) {
    ui.expectDialog("CosaCercare", [numero](forms::Form& f) {
        auto& d = static_cast<booking_records::CosaCercare&>(f);
        d.Text1(3).type(std::to_string(numero));
        d.Combo1->select(8);  // every status
        d.Tasto(0).click();
    });
    s.Tasto(3).click();
    for (int i = 0; i < s.List1(0).ListCount(); ++i)
        if (text::Trim(text::Mid(s.List1(0).List(i), 22, 6)) == std::to_string(numero)) return i;
    return -1;
}

Riepilogo CreaPrenotazioni() {
    core::ResetGlobals();
    files::SetWorkstation({1, 0, ""});
    const sys_days oggi = Oggi();
    Mappa mappa(oggi - days{GiorniOspite});
    Caso caso(Seme);
    Riepilogo riepilogo;
    riepilogo.primoArrivo = "99999999";
    riepilogo.ultimaPartenza = "00000000";
    std::vector<int32_t> daAnnullare;
    {
        Banco banco;
        core::G().NumeroHotel = Hotel;
        Allotment(mappa);
        for (int k = 0; k < Prenotazioni; ++k) {
            Richiesta r;
            r.nome = std::string(Cognomi[k % std::size(Cognomi)]) + " " + Nomi[(k * 5 + k / 14) % std::size(Nomi)];
            r.stato = StatoDi(k);
            // Arrivals from the day after tomorrow over four months, stays of one to ten nights.
            r.arrivo = oggi + days{2 + caso(120)};
            r.notti = 1 + caso(4) + caso(4) + (caso(5) == 0 ? 5 : 0);
            // Every fourth booking leaves its room to the automatic assignment
            // and has only that one: a second room chosen here could be the
            // one the screen picks.
            const bool automatica = k % 4 == 3;
            const int camere = caso(6) == 0 && !automatica ? 2 : 1;
            for (int c = 0; c < camere; ++c) {
                Stanza s;
                // Mostly couples; singles, threes and fours now and then.
                const int p = caso(20);
                s.persone = p < 4 ? 1 : p < 15 ? 2 : p < 18 ? 3 : 4;
                s.trattamento = Trattamenti[caso(static_cast<int>(std::size(Trattamenti)))];
                const size_t partenza = static_cast<size_t>(caso(static_cast<int>(Camere().size())));
                for (int giro = 0; giro < 60 && s.numero.empty() && s.tipo.empty(); ++giro) {
                    for (size_t i = 0; i < Camere().size(); ++i) {
                        const Camera& x = Camere()[(partenza + i) % Camere().size()];
                        if (x.posti < s.persone || !mappa.Libera(x.numero, r.arrivo, r.notti)) continue;
                        bool gia = false;
                        for (const Stanza& altra : r.stanze) gia = gia || altra.numero == x.numero;
                        if (gia) continue;
                        if (automatica) s.tipo = x.tipo; else s.numero = x.numero;
                        s.trattamento = SiglaArrangiamento(s.trattamento, s.persone, x.tipo == "SUI");
                        break;
                    }
                    if (s.numero.empty() && s.tipo.empty()) r.arrivo += days{1};
                }
                r.stanze.push_back(s);
            }
            const size_t prima = banco.CamereAssegnate().size();
            const int32_t n = banco.Registra(r);
            for (size_t i = prima; i < banco.CamereAssegnate().size(); ++i)
                mappa.Prendi(banco.CamereAssegnate()[i], r.arrivo, r.notti);
            if (r.stato == 'A') daAnnullare.push_back(n);
            ++riepilogo.prenotazioni;
            riepilogo.primoArrivo = std::min(riepilogo.primoArrivo, Aaaammgg(r.arrivo));
            riepilogo.ultimaPartenza = std::max(riepilogo.ultimaPartenza, Aaaammgg(r.arrivo + days{r.notti}));
        }
        // The company's guests in rooms of its block, a company and an
        // agency booking of their own.
        const auto fissa = [&](Richiesta r) {
            const int32_t n = banco.Registra(r);
            for (const Stanza& x : r.stanze)
                if (r.stato != 'D') mappa.Prendi(x.numero, r.arrivo, r.notti);
            ++riepilogo.prenotazioni;
            return n;
        };
        const auto libera = [&](const std::string& tipo, sys_days& dal, int notti) {
            for (;; dal += days{1})
                for (const Camera& x : Camere())
                    if (x.tipo == tipo && mappa.Libera(x.numero, dal, notti)) return x.numero;
        };
        const sys_days blocco = oggi + days{InizioAllotment};
        fissa({"NERI CARLO", "VIAGGI", "", blocco + days{1}, 4, 'D', {{CamereAllotment[0], "DBL", 2, "HB"}}});
        fissa({"PELLEGRINI ADA", "VIAGGI", "", blocco + days{6}, 3, 'D', {{CamereAllotment[1], "DBL", 2, "BB"}}});
        sys_days dal = oggi + days{20};
        std::string camera = libera("SGL", dal, 2);
        fissa({"BASSI ENRICO", "TECNOSISTEMI", "", dal, 2, 'C', {{camera, "SGL", 1, "BB1"}}});
        dal = oggi + days{33};
        camera = libera("DBL", dal, 5);
        fissa({"ORLANDO FAMIGLIA", "", "AGENZIA SOLE", dal, 5, 'C', {{camera, "DBL", 2, "HB"}}});
        // The guest in house: booked and saved as any stay, in a double no
        // other booking needs over those nights; the guest cards follow
        // (OspiteEInagibile).
        const sys_days arrivoOspite = oggi - days{GiorniOspite}, partenzaOspite = oggi + days{NottiOspite - GiorniOspite};
        std::string doppia;
        for (const Camera& x : Camere())
            if (x.tipo == "DBL" && mappa.Libera(x.numero, oggi, (partenzaOspite - oggi).count())) {
                doppia = x.numero;
                break;
            }
        if (doppia.empty()) throw std::runtime_error("nessuna camera DBL libera per " + std::string(OspiteInCasa));
        fissa({OspiteInCasa, "", "", arrivoOspite, NottiOspite, 'C', {{doppia, "DBL", 2, "HB"}}});
        for (int32_t n : daAnnullare) banco.Annulla(n);
        riepilogo.annullate = static_cast<int>(daAnnullare.size());
        banco.Chiudi();
    }
    db::CloseAll();
    return riepilogo;
}

// The guest in house is a stay booked and saved on the booking screen
// (CreaPrenotazioni): the front desk's side of the suite adds the guest
// cards of the room and the card's charge lines, which this program only
// reads. The room out of order is a single no booking needs for a week: the
// suite's front desk writes such a period, the program only reads it.
void OspiteEInagibile() {
    const sys_days oggi = Oggi();
    int32_t numero = 0;
    std::string camera, arrivo, partenza;
    {
        db::Recordset rs = db::OpenDatabase("Scheda_Prenotazione.mdb")
                               .OpenRecordset("SELECT * FROM Scheda_Prenotazione WHERE NumeroHotel = ? and NomeCliente = ?",
                                              {Hotel, OspiteInCasa});
        if (rs.Eof()) throw std::runtime_error(std::string("manca la prenotazione di ") + OspiteInCasa);
        numero = static_cast<int32_t>(rs["NumeroPrenotazione"].AsLong());
        db::Recordset c = db::OpenDatabase("Camere_Prenotazione.mdb")
                              .OpenRecordset("SELECT * FROM Camere_Prenotazione WHERE NumeroHotel = ? and NumeroPrenotazione = ?",
                                             {Hotel, numero});
        if (c.Eof()) throw std::runtime_error(std::string("manca la camera di ") + OspiteInCasa);
        camera = text::Trim(c["NumeroCamera"].AsString());
        arrivo = c["DataArrivo"].AsString();
        partenza = c["DataPartenza"].AsString();
    }
    const auto libera = [&](const std::string& tipo, sys_days dal, sys_days al) {
        db::Recordset rs = db::OpenDatabase("Camere_Prenotazione.mdb").OpenRecordset("Camere_Prenotazione");
        for (const Camera& c : Camere()) {
            if (c.tipo != tipo) continue;
            if (!rs.FindFirst("NumeroHotel = ? and NumeroCamera = ? and DataArrivo < ? and DataPartenza > ?",
                              {Hotel, c.numero, Aaaammgg(al), Aaaammgg(dal)}))
                return c.numero;
        }
        throw std::runtime_error("nessuna camera " + tipo + " libera");
    };
    int progressivo = 0;
    for (const char* nome : {OspiteInCasa, "WEBER ANNA"}) {
        ++progressivo;
        Aggiungi("Scheda_Cliente.mdb", "Scheda_Cliente",
                 {{"NumeroHotel", Hotel}, {"NumeroProgressivo", progressivo}, {"NumeroComponente", progressivo},
                  {"NumeroPrenotazione", numero}, {"NumeroCamera", camera}, {"NomeCliente", nome},
                  {"DataArrivo", arrivo}, {"DataPartenza", partenza}, {"Partito", "N"},
                  {"Preferenze", " "}, {"CodiceAgenzia", 0}});
    }
    // The card's charge lines: half board at the price agreed at arrival.
    struct Addebito {
        int voce, quantita, prezzo;
    };
    for (const Addebito& a : {Addebito{1, 1, 90}, {2, 2, 9}, {4, 2, 25}}) {
        const int voce = a.voce, quantita = a.quantita, prezzo = a.prezzo;
        Aggiungi("Arrangiamento.mdb", "Arrangiamento",
                 {{"NumeroHotel", Hotel}, {"CodiceCliente", 1}, {"NumeroCamera", camera}, {"Calendario", " "},
                  {"Tariffario", " "}, {"Arrangiamento", "HB"}, {"VoceAddebito", voce}, {"Quantità", double(quantita)},
                  {"ImportoUnitario", text::Currency(prezzo)}, {"ImportoTotale", text::Currency(prezzo * quantita)},
                  {"NumeroConto", 1}, {"Pacchetto", 1}, {"DataInizio", arrivo}, {"DataFine", partenza}});
    }
    const sys_days inizio = oggi, fine = oggi + days{6};
    Aggiungi("Generico.mdb", "Camere_Inagibili",
             {{"NumeroHotel", Hotel}, {"NumeroCamera", libera("SGL", inizio, fine + days{1})},
              {"DataInizio", Aaaammgg(inizio)}, {"DataFine", Aaaammgg(fine)}, {"Note", NotaInagibile}});
    db::CloseAll();
}

Riepilogo CreaDemo() {
    // The folder as the program's first run leaves it, before the codes and
    // bookings are written into some of its files: a start refuses a folder
    // holding bookings that lacks a file of a booking's rows.
    core::ControllaArchiviPresenti();
    CreaCodici();
    Riepilogo r = CreaPrenotazioni();
    OspiteEInagibile();
    return r;
}

void CreaAlbergoProprio(const AlbergoProprio& albergo) {
    core::ControllaArchiviPresenti();
    CreaCodici(&albergo);
    // Kept as the privacy prompt compares it: hashed, never in the clear.
    if (!customers::ImpostaPasswordPrivacy(albergo.passwordPrivacy))
        throw std::runtime_error(std::string("impossibile scrivere ") + customers::FilePasswordPrivacy);
}

}  // namespace demo
