// Every window that writes and whose layout declares a box taking a code or
// a number, met by a second workstation: the window is open on a record of
// the demo folder on workstation 1; workstation 2 opens the same window on
// the same record, types a number into the same declared box and saves;
// then workstation 1 types its own number there and saves. Workstation 1's
// save must write nothing and say that another workstation changed the
// record: the other's change is kept, never overwritten from a copy read
// before it. Where the two numbers go to rows of their own (a supplement is
// a pair of an owner and an item) both are kept instead. Where the window
// can delete its record (or the booking it is on is deleted from the
// screen), workstation 2 deletes it, and workstation 1's save brings back
// nothing of it.
//
// The windows come from the program's list of windows and their layouts'
// declarations; each one's trial (which record, which box, which command
// saves, where the box's value is stored) is looked up by the window's name,
// and a window with declared boxes and no trial fails.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "booking_records/CosaCercare.h"
#include "booking_screen/RIVizivNDT.h"
#include "core/Operatore.h"
#include "customers/ScontoAbituali.h"
#include "core/globals.h"
#include "core/valori_digitati.h"
#include "platform/db/db.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/pagine/pagine.h"
#include "platform/text/text.h"
#include "testsupport/processes.h"
#include "testsupport/server_tests.h"
#include "testsupport/test_data_folder.h"
#include "tools/demo_dati.h"
#include "tools/finestre.h"

RIVIZIV_SERVER_TESTS("Postazioni/CasellePostazioni.*:Postazioni/CasellePostazioniCancellate.*");

namespace {

// The headless driver, except that every box is taken down and answered
// with what changes least, but for the questions a trial answers "Sì"; a
// dialog a trial drives is driven, any other closes as it opens. The
// operator asked at a save is the demo's.
class Registratore : public forms::HeadlessDriver {
public:
    std::vector<std::string> detti;
    std::vector<std::string> si;  // the beginnings of the questions answered "Sì"
    bool confermaProposte = false;  // an input box is answered with what it proposes
    std::string risposta_;          // else, when given, with this
    std::map<std::string, std::function<void(forms::Form&)>> dialoghi;

    int MsgBox(const std::string& prompt, int buttons, const std::string&) override {
        detti.push_back(prompt);
        for (const std::string& s : si)
            if (prompt.rfind(s, 0) == 0) return forms::vbYes;
        switch (buttons & 7) {
        case forms::vbOKCancel:
        case forms::vbYesNoCancel:
        case forms::vbRetryCancel: return forms::vbCancel;
        case forms::vbAbortRetryIgnore: return forms::vbIgnore;
        case forms::vbYesNo: return forms::vbNo;
        default: return forms::vbOK;
        }
    }
    bool InputBox(const std::string& prompt, const std::string&, const std::string& proposto,
                  std::string& risposta) override {
        detti.push_back(prompt);
        if (!risposta_.empty()) {
            risposta = risposta_;
            return true;
        }
        if (!confermaProposte) return false;
        risposta = proposto;
        return true;
    }
    std::optional<std::string> FileDialog(const forms::FileDialogRequest&) override { return std::nullopt; }
    std::optional<forms::Color> ColorDialog(forms::Color) override { return std::nullopt; }
    std::optional<std::string> PrinterDialog(const std::vector<std::string>&, const std::string&) override {
        return std::nullopt;
    }
    void ModalStarting(forms::Form&) override {}
    void RunModal(forms::Form& f) override {
        if (f.Name() == "Operatore") {
            static_cast<core::Operatore&>(f).Text1->type("anna\r");
            return;
        }
        if (auto d = dialoghi.find(f.Name()); d != dialoghi.end()) {
            d->second(f);
            return;
        }
        detti.push_back("Dialog " + f.Name());
    }
    void ModalEnded(forms::Form&) override {}
};

// A window's trial: the rows that hold what its declared box stores, the
// way to its record once the window is open, the box, and its save.
struct Prova {
    std::string file, tabella, criterio;
    std::function<db::Params()> valori;  // the criterion's values, read once the demo is made
    std::string casella;
    int indice = 0;
    std::string altra, questa;  // what workstation 2, then workstation 1, types
    std::function<void(TestDataFolder&)> dati;  // rows the demo lacks, added before the trial
    std::function<void(forms::Form&)> prepara;  // before the window opens
    std::function<void(Registratore&, forms::Form&)> apri;
    std::function<void(Registratore&, forms::Form&)> registra;
    // Where the window deletes its own record: how workstation 2 does it.
    std::function<void(Registratore&, forms::Form&)> cancella;
    bool cancellaPrenotata = false;  // the deletion is of the demo booking the window is on
    std::vector<std::string> si;
    bool confermaProposte = false;
    // What the refusal says: another workstation changed what was read.
    std::string rifiuto = "un'altra postazione";
    // The two workstations' numbers go to rows of their own (a pair of an
    // owner and an item): both are kept, neither refused.
    bool entrambe = false;
    // A window that only reads (a search's criteria): it has no trial to run.
    bool scrive = true;
};

// The demo booking the booking windows open on (finestre: the first room row of hotel 1).
int32_t PrenotazioneEsempio() {
    db::Recordset rs =
        db::OpenDatabase("Camere_Prenotazione.mdb")
            .OpenRecordset("SELECT * FROM Camere_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione > ?",
                           {1, 0});
    return rs.Eof() ? 0 : int32_t(rs["NumeroPrenotazione"].AsLong());
}

db::Params DellaPrenotazione() { return {1, PrenotazioneEsempio()}; }

// A booking of the demo with a guest, a room and a price: the windows that
// need one beyond a room row open on it.
constexpr int32_t Prenotata = 2;
db::Params DellaPrenotata() { return {1, Prenotata}; }
void SullaPrenotata(forms::Form&) { core::G().NumeroPrenotazione = Prenotata; }

void Clic(const char* tasti, int indice, forms::Form& f) { f[tasti](indice).click(); }

// A box typed and confirmed with Enter, as a clerk fills a field.
void Invio(forms::Control& c, const std::string& testo) {
    c.focus();
    c.SetText(testo);
    c.pressEnter();
}

// A stored date YYYYMMDD as the boxes take it.
std::string DataVideo(const std::string& d) { return d.substr(6, 2) + "/" + d.substr(4, 2) + "/" + d.substr(0, 4); }

// A field of the first stored row meeting the criterion: "" when there is none.
std::string Campo(const std::string& file, const std::string& sql, const db::Params& valori, const char* campo) {
    db::Recordset rs = db::OpenDatabase(file).OpenRecordset(sql, valori);
    return rs.Eof() ? std::string() : text::Trim(rs[campo].AsString());
}

// The booking screen `s` finds booking `n` with "&Trova" and loads it.
void TrovaSulloSchermo(Registratore& ui, forms::Form& s, int32_t n) {
    ui.dialoghi["CosaCercare"] = [n](forms::Form& d) {
        auto& c = static_cast<booking_records::CosaCercare&>(d);
        c.Text1(3).type(std::to_string(n));
        c.Combo1->select(8);  // every status
        c.Tasto(0).click();
    };
    Clic("Tasto", 3, s);
    auto& lista = s["List1"](0);
    for (int i = 0; i < lista.ListCount(); ++i)
        if (text::Trim(text::Mid(lista.List(i), 22, 6)) == std::to_string(n)) {
            lista.select(i);
            break;
        }
    ASSERT_EQ(core::G().NumeroPrenotazione, n);
}

// Booking `n` deleted for good from the booking screen, past its questions.
void CancellaPrenotazione(Registratore& ui, forms::Form& s, int32_t n) {
    if (core::G().NumeroPrenotazione != n || !s["Text1"](0).Enabled()) TrovaSulloSchermo(ui, s, n);
    ui.si = {"Esiste almeno una caparra", "Confermi la cancellazione?", "Cancellazione definitiva?"};
    ui.risposta_ = "RINUNCIA DEL CLIENTE";
    Clic("Tasto", 1, s);
}

// The same from a screen opened beside the window on this workstation.
void CancellaDaUnoSchermo(Registratore& ui, int32_t n) {
    auto& s = forms::App().Get<booking_screen::RIVizivNDT>();
    s.Show(forms::vbModeless);
    TrovaSulloSchermo(ui, s, n);
    CancellaPrenotazione(ui, s, n);
}

// A card of a register: the first of the list under the card, loaded.
Prova Scheda(const char* file, const char* tabella, const char* casella, int indice, const char* altra,
             const char* questa) {
    Prova p;
    p.file = file;
    p.tabella = tabella;
    p.casella = casella;
    p.indice = indice;
    p.altra = altra;
    p.questa = questa;
    p.apri = [](Registratore&, forms::Form& f) {
        ASSERT_GT(f["List1"](0).ListCount(), 0);
        f["List1"](0).select(0);
    };
    p.registra = [](Registratore&, forms::Form& f) { Clic("Tasto", 0, f); };
    return p;
}

// A window on the demo booking.
Prova SullaPrenotazione(const char* file, const char* tabella, const char* casella, int indice, const char* altra,
                        const char* questa, std::function<void(Registratore&, forms::Form&)> registra) {
    Prova p;
    p.file = file;
    p.tabella = tabella;
    p.criterio = "NumeroHotel = ? and NumeroPrenotazione = ?";
    p.valori = DellaPrenotazione;
    p.casella = casella;
    p.indice = indice;
    p.altra = altra;
    p.questa = questa;
    p.registra = std::move(registra);
    return p;
}

// Every trial, by the window's name as the program's list of windows gives it.
const std::map<std::string, Prova>& Prove() {
    static const std::map<std::string, Prova> prove = [] {
        std::map<std::string, Prova> v;
        v["ArchClienti"] = Scheda("ClientiAbituali.mdb", "ClientiAbituali", "Text1", 20, "5", "7");
        v["ArchDitte"] = Scheda("DitteAbituali.mdb", "DitteAbituali", "Text1", 15, "5", "7");
        v["ArchAgenzie"] = Scheda("AgenzieAbituali.mdb", "AgenzieAbituali", "Text1", 15, "5", "7");
        v["Sottoconti"] = SullaPrenotazione("Sottoconto_Prenotazione.mdb", "Sottoconto_Prenotazione", "Text1", 5, "2",
                                            "3", [](Registratore&, forms::Form& f) { Clic("Tasto", 0, f); });
        {
            // The discounts of the first customer, its first department.
            Prova p;
            p.file = "ScoRep_Abituali.mdb";
            p.tabella = "ScoRepAbi";
            p.casella = "Text1";
            p.altra = "5";
            p.questa = "7";
            p.dati = [](TestDataFolder& data) {
                for (auto [sigla, descrizione] : {std::pair{"BAR", "Bar"}, std::pair{"RIST", "Ristorante"}})
                    data.add("Reparti.mdb", "Reparti", {{"NumeroHotel", 1}, {"Sigla", sigla}, {"Descrizione", descrizione}});
            };
            p.prepara = [](forms::Form& f) {
                static_cast<customers::ScontoAbituali&>(f).CodiceCliente = static_cast<int32_t>(text::Val(
                    Campo("ClientiAbituali.mdb", "SELECT Codice FROM ClientiAbituali WHERE NumeroHotel = ?", {1}, "Codice")));
            };
            p.apri = [](Registratore&, forms::Form& f) {
                ASSERT_GT(f["List1"](0).ListCount(), 0);
                f["List1"](0).select(0);
            };
            p.registra = [](Registratore&, forms::Form& f) {
                f["Text1"](0).pressEnter();
                Clic("T", 0, f);
            };
            v["ScontoAbituali"] = p;
        }
        {
            // Note 5 of the customer the window opens on, with a text of its own.
            Prova p;
            p.file = "Note_Abituali.mdb";
            p.tabella = "Note_Abituali";
            p.casella = "Combo1";
            p.altra = "5";
            p.questa = "5";
            p.criterio = "NumeroHotel = ? and Tipo = ? and CodiceCliente = ?";
            p.valori = [] { return db::Params{1, 1, 1}; };
            p.dati = [](TestDataFolder& data) {
                data.add("Note_Abituali.mdb", "Note_Abituali",
                         {{"NumeroHotel", 1}, {"Tipo", 1}, {"CodiceCliente", 1}, {"NumeroNota", 5}, {"Urgente", 0},
                          {"Nota", "NOTA DI PRIMA"}});
            };
            p.apri = [](Registratore&, forms::Form& f) {
                f["Text1"](0).SetText("NOTA DELLA POSTAZIONE " + std::to_string(files::PCLocal()));
            };
            p.registra = [](Registratore&, forms::Form& f) { Clic("Tasto", 0, f); };
            p.cancella = [](Registratore&, forms::Form& f) {
                f["Combo1"](0).SetText("5");
                Clic("Tasto", 2, f);
            };
            v["NoteAbituali"] = p;
        }
        v["ARBG"] = SullaPrenotazione("ARGB_Prenotazione.mdb", "ARGB_Prenotazione", "Text1", 0, "1", "2",
                                      [](Registratore&, forms::Form& f) {
                                          f["Text1"](0).pressEnter();
                                          Clic("T", 0, f);
                                      });
        {
            // The plan over the booking's stay, its first day's breakfasts.
            Prova p = SullaPrenotazione("PPasti.mdb", "PPasti", "Text1", 3, "2", "3", [](Registratore&, forms::Form& f) {
                Clic("T", 3, f);
                Clic("T", 0, f);
            });
            p.apri = [](Registratore&, forms::Form& f) {
                const db::Params chiave{1, PrenotazioneEsempio()};
                const char* sql = "SELECT * FROM Camere_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ?";
                Invio(f["Text1"](0), DataVideo(Campo("Camere_Prenotazione.mdb", sql, chiave, "DataArrivo")));
                Invio(f["Text1"](1), DataVideo(Campo("Camere_Prenotazione.mdb", sql, chiave, "DataPartenza")));
                ASSERT_GT(f["List1"](0).ListCount(), 0);
                f["List1"](0).SetListIndex(0);
            };
            v["PPPasti"] = p;
        }
        {
            // The first guest of the list, given another number.
            Prova p = SullaPrenotazione("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione", "Text1", 0, "7",
                                        "8", [](Registratore&, forms::Form& f) { Clic("Tasto", 0, f); });
            p.apri = [](Registratore&, forms::Form& f) {
                ASSERT_GT(f["List1"](0).ListCount(), 0);
                f["List1"](0).select(0);
            };
            v["ListaClientiPreno"] = p;
        }
        // A receipt of today, in cash, on the first instalment listed.
        for (const char* caparre : {"CaparrePreno", "CaparreDitta"}) {
            const bool ditta = std::string(caparre) == "CaparreDitta";
            Prova p;
            p.file = "Caparre_Prenotazione.mdb";
            p.tabella = "Caparre_Prenotazione";
            p.criterio = "NumeroHotel = ? and NumeroPrenotazione = ?";
            if (!ditta) {
                p.valori = DellaPrenotata;
                p.prepara = SullaPrenotata;
            } else {
                // The company's schedule (company 1, as the window opens) holds
                // an instalment, under the number its rows are kept by.
                p.valori = [] { return db::Params{1, 9000001}; };
                p.dati = [](TestDataFolder& data) {
                    data.add("Caparre_Prenotazione.mdb", "Caparre_Prenotazione",
                             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 9000001}, {"CodiceCliente", 0},
                              {"NumeroConto", 1}, {"DataScadenza", files::TodayYYYYMMDD()}, {"Importo", 300},
                              {"DataRicevimento", " "}, {"ImportoRicevuto", 0}, {"TipoPagamento", " "},
                              {"NoteCaparra", " "}});
                };
            }
            p.casella = "Text1";
            p.indice = 3;
            p.altra = "10,00";
            p.questa = "20,00";
            p.rifiuto = "dopo la lettura";
            p.apri = [ditta](Registratore&, forms::Form& f) {
                ASSERT_GT(f["List1"](0).ListCount(), ditta ? 0 : 1);
                f["List1"](0).SetListIndex(ditta ? 0 : 1);
                if (ditta && f["Combo2"](0).ListIndex() < 0) f["Combo2"](0).SetListIndex(0);
                f["Text1"](2).SetText(DataVideo(files::TodayYYYYMMDD()));
                f["Combo1"](0).SetListIndex(1);
            };
            p.registra = [](Registratore&, forms::Form& f) { Clic("Tasto", 0, f); };
            if (!ditta) {
                p.cancella = [](Registratore& ui, forms::Form&) { CancellaDaUnoSchermo(ui, Prenotata); };
                p.cancellaPrenotata = true;
            }
            v[caparre] = p;
        }
        // The booking screen: the demo booking found with "&Trova" and loaded,
        // its arrival hour changed.
        // Where the cards keep the address, a booking names its company: the
        // first booking of a company with a room of its own.
        for (const char* schermo : {"RIVizivNDT", "RIVizivNDT indirizzo sulle carte"}) {
            const bool carte = std::string(schermo) != "RIVizivNDT";
            const auto numero = [carte]() -> int32_t {
                if (!carte) return Prenotata;
                return static_cast<int32_t>(text::Val(Campo(
                    "Scheda_Prenotazione.mdb",
                    "SELECT NumeroPrenotazione FROM Scheda_Prenotazione WHERE NumeroHotel = ? AND CodiceDitta > ? "
                    "AND NumeroPrenotazione > ? ORDER BY NumeroPrenotazione",
                    {1, 0, 1}, "NumeroPrenotazione")));
            };
            Prova p;
            p.file = "Scheda_Prenotazione.mdb";
            p.tabella = "Scheda_Prenotazione";
            p.criterio = "NumeroHotel = ? and NumeroPrenotazione = ?";
            p.valori = [numero] { return db::Params{1, numero()}; };
            p.casella = "Text1";
            p.indice = 8;
            p.altra = "9";
            p.questa = "10";
            p.apri = [numero](Registratore& ui, forms::Form& f) {
                const int32_t n = numero();
                ASSERT_GT(n, 0);
                TrovaSulloSchermo(ui, f, n);
                // Where the cards keep the address, the screen asks for an e-mail.
                if (f["Text1"](42).Visible() && text::Trim(f["Text1"](42).Text()).empty())
                    f["Text1"](42).SetText("no mail");
            };
            p.registra = [](Registratore&, forms::Form& f) { Clic("Tasto", 0, f); };
            p.cancella = [numero](Registratore& ui, forms::Form& f) { CancellaPrenotazione(ui, f, numero()); };
            v[schermo] = p;
        }
        {
            // A payment form's commission.
            Prova p;
            p.file = "CodiciVari.mdb";
            p.tabella = "CodiciVari";
            p.criterio = "NumeroHotel = ? and Tipo = ?";
            p.valori = [] { return db::Params{1, 4}; };
            p.casella = "Text1";
            p.indice = 2;
            p.altra = "5";
            p.questa = "7";
            p.apri = [](Registratore&, forms::Form& f) {
                ASSERT_GT(f["List1"](0).ListCount(), 0);
                f["List1"](0).select(0);
            };
            p.registra = [](Registratore&, forms::Form& f) { Clic("Tasto", 0, f); };
            p.si = {"Sei sicuro?"};
            p.cancella = [](Registratore&, forms::Form& f) { Clic("Tasto", 1, f); };
            v["ArchCodici 4"] = p;
        }
        {
            // The first item of the first price list, its price.
            Prova p;
            p.file = "Tariffari.mdb";
            p.tabella = "Tariffari";
            p.criterio = "NumeroHotel = ?";
            p.valori = [] { return db::Params{1}; };
            p.casella = "Text1";
            p.indice = 3;
            p.altra = "45,00";
            p.questa = "47,00";
            p.apri = [](Registratore&, forms::Form& f) {
                ASSERT_GT(f["List2"](0).ListCount(), 0);
                f["List2"](0).select(0);
                ASSERT_GT(f["List1"](0).ListCount(), 0);
                f["List1"](0).select(0);
            };
            p.registra = [](Registratore&, forms::Form& f) { Clic("Tasto", 0, f); };
            v["ArchListini"] = p;
        }
        {
            // The quantity of the composition's item.
            Prova p;
            p.file = "ArrangiamentoPersonale.mdb";
            p.tabella = "ArrangiamentoPersonale";
            p.criterio = "NumeroHotel = ? and Preventivo = ?";
            p.valori = [] { return db::Params{1, 1}; };
            p.casella = "Text1";
            p.indice = 1;
            p.altra = "2";
            p.questa = "3";
            p.apri = [](Registratore&, forms::Form& f) {
                ASSERT_GT(f["List1"](0).ListCount(), 0);
                f["List1"](0).select(0);
            };
            p.registra = [](Registratore&, forms::Form& f) { Clic("Tasto", 0, f); };
            p.cancella = [](Registratore&, forms::Form& f) { Clic("Tasto", 1, f); };
            // The quote's composition is there before either workstation opens it.
            p.dati = [](TestDataFolder& data) {
                data.add("ArrangiamentoPersonale.mdb", "ArrangiamentoPersonale",
                         {{"NumeroHotel", 1}, {"Preventivo", 1}, {"NumeroPrenotazione", 0}, {"CodiceCliente", 0},
                          {"CodiceVoce", 1}, {"Descrizione", "PENSIONE COMPLETA"}, {"Quantita", 1}, {"Pacchetto", 1}});
            };
            v["ArranPersonale"] = p;
        }
        // A supplement of the company (or of a room): each workstation adds an
        // item of its own to the owner, a pair of its own; both stay.
        for (const char* suppl : {"SupplCamere", "SupplCamere camere"}) {
            const bool camere = std::string(suppl) == "SupplCamere camere";
            Prova p;
            p.file = "SupplCamere.mdb";
            p.tabella = "SupplCamere";
            p.criterio = "NumeroHotel = ?";
            p.valori = [] { return db::Params{1}; };
            p.casella = "Text1";
            p.indice = 1;
            p.altra = "5";
            p.questa = "7";
            p.entrambe = true;
            if (camere)
                p.apri = [](Registratore&, forms::Form& f) { Invio(f["Text1"](0), "101"); };
            p.registra = [](Registratore&, forms::Form& f) { Clic("Tasto", 0, f); };
            v[suppl] = p;
        }
        // Both sheets on the demo booking's room: its first line's quantity.
        for (const char* foglio : {"ArranPreno", "ArranPreno2"}) {
            Prova p = SullaPrenotazione("Arrangiamento.mdb", "Arrangiamento", "Text1", 4, "2", "3",
                                        [](Registratore&, forms::Form& f) { Clic("Tasto", 0, f); });
            p.criterio = "NumeroHotel = ? and CodiceCliente = ?";
            p.valori = DellaPrenotata;
            p.prepara = [](forms::Form&) {
                const char* sql = "SELECT * FROM Camere_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ?";
                auto& g = core::G();
                g.NumeroPrenotazione = Prenotata;
                g.CameraPreno = Campo("Camere_Prenotazione.mdb", sql, DellaPrenotata(), "NumeroCamera");
                g.TipoCameraPreno = Campo("Camere_Prenotazione.mdb", sql, DellaPrenotata(), "TipoCamera");
                g.DataDalArrangiamento = DataVideo(Campo("Camere_Prenotazione.mdb", sql, DellaPrenotata(), "DataArrivo"));
                g.DataAlArrangiamento = DataVideo(Campo("Camere_Prenotazione.mdb", sql, DellaPrenotata(), "DataPartenza"));
                g.ArrangiamentoPreno = Campo("Camere_Prenotazione.mdb", sql, DellaPrenotata(), "Trattamento");
            };
            p.apri = [](Registratore&, forms::Form& f) {
                if (f["List1"](0).ListCount() == 0) Invio(f["Text1"](2), f["Text1"](2).Text());
                ASSERT_GT(f["List1"](0).ListCount(), 0);
                f["List1"](0).SetListIndex(0);
            };
            p.cancella = [](Registratore& ui, forms::Form&) { CancellaDaUnoSchermo(ui, Prenotata); };
            p.cancellaPrenotata = true;
            v[foglio] = p;
        }
        {
            // The first quote, its first line's quantity, the line put back and
            // the quote saved under the name it has.
            Prova p;
            p.file = "Preventivi.mdb";
            p.tabella = "Preventivi";
            p.criterio = "NumeroHotel = ?";
            p.valori = [] { return db::Params{1}; };
            p.casella = "Text1";
            p.indice = 10;
            p.altra = "2";
            p.questa = "3";
            p.confermaProposte = true;
            p.dati = [](TestDataFolder& data) {
                data.add("Preventivi.mdb", "NomiPreventivi",
                         {{"NumeroHotel", 1}, {"Progressivo", 1}, {"Descrizione", "GRUPPO ROSSI"}, {"NumeroPrenotazione", 0}});
                data.add("Preventivi.mdb", "Preventivi",
                         {{"NumeroHotel", 1}, {"Progressivo", 1}, {"DataRiferimento", files::TodayYYYYMMDD()},
                          {"TipoCamera", "DBL"}, {"NumeroCamera", " "}, {"NumeroPersone", 2}, {"Calendario", "STD"},
                          {"Tariffario", " "}, {"Arrangiamento", "BB"}, {"Descrizione", "PERNOTTAMENTO"},
                          {"Quantità", 1}, {"Importo", 70}, {"OffertaS", " "}});
            };
            p.apri = [](Registratore&, forms::Form& f) {
                ASSERT_GT(f["List1"](2).ListCount(), 0);
                f["List1"](2).select(0);
                ASSERT_GT(f["List1"](1).ListCount(), 0);
                f["List1"](1).select(0);
            };
            p.registra = [](Registratore&, forms::Form& f) {
                Clic("Tasto", 5, f);
                Clic("Tasto", 0, f);
            };
            p.si = {"Sei sicuro?"};
            p.cancella = [](Registratore&, forms::Form& f) { Clic("Tasto", 2, f); };
            v["Preventivi"] = p;
        }
        {
            // The search's criteria: nothing is written.
            Prova p;
            p.scrive = false;
            v["CosaCercare"] = p;
        }
        return v;
    }();
    return prove;
}

// The rows a trial looks at, one line each.
std::vector<std::string> Righe(TestDataFolder& data, const Prova& p, const db::Params& valori) {
    std::vector<std::string> r;
    for (auto& riga : data.rows(p.file, p.tabella, p.criterio, valori)) {
        std::string l;
        for (auto& [campo, valore] : riga) l += campo + "=" + (valore.IsNull() ? "<null>" : valore.AsString()) + ";";
        r.push_back(l);
    }
    return r;
}

const finestre::Window* Finestra(const std::string& nome) {
    for (const finestre::Window& w : finestre::All())
        if (w.name == nome) return &w;
    return nullptr;
}

// A window with a declared box, seen as the layout test opens it: afresh, on an empty folder.
bool HaCaselleDichiarate(const finestre::Window& w) {
    TestDataFolder data;
    core::ResetGlobals();
    files::SetWorkstation({1, 0, ""});
    Registratore ui;
    forms::Form& f = w.prepare();
    const bool dichiarate = !core::CaselleDichiarate(f).empty();
    forms::App().DestroyForms();
    return dichiarate;
}

TEST(CasellePostazioniElenco, EveryWindowWithADeclaredBoxHasItsTrial) {
    int finestre = 0;
    for (const finestre::Window& w : finestre::All()) {
        if (!HaCaselleDichiarate(w)) continue;
        ++finestre;
        EXPECT_TRUE(Prove().count(w.name)) << w.name << " declares a box and has no trial with another workstation";
    }
    EXPECT_GT(finestre, 0);
    for (const auto& [nome, prova] : Prove()) EXPECT_TRUE(Finestra(nome)) << nome << ": no such window";
}

class CasellePostazioni : public ::testing::TestWithParam<std::string> {
protected:
    CasellePostazioni() {
        pagine::FissaStampanti(std::vector<std::string>{});
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
        demo::CreaDemo();
        forms::App().DestroyForms();
        db::CloseAll();
    }
    ~CasellePostazioni() override {
        pagine::FissaStampanti(std::nullopt);
        core::ResetGlobals();
    }

    // Workstation `numero` opens the window on its record, says so on
    // `aperta`, waits for `via` (when given), types `testo` into the box and
    // saves. `superata`: whether the save must be refused as made over
    // another workstation's change.
    pid_t Postazione(int numero, const finestre::Window& w, const Prova& p, Pipe& aperta, Pipe* via,
                     const std::string& testo, bool superata, bool cancella = false) {
        db::CloseAll();
        const pid_t pid = ::fork();
        if (pid != 0) return pid;
        int rc = 1;
        try {
            files::SetWorkstation({numero, 0, ""});
            core::ResetGlobals();
            core::G().NumeroHotel = demo::Hotel;
            Registratore ui;
            ui.si = p.si;
            ui.confermaProposte = p.confermaProposte;
            forms::Form& f = w.prepare();
            if (p.prepara) p.prepara(f);
            f.Show(forms::vbModeless);
            [&] {
                ASSERT_TRUE(f.IsLoaded());
                if (p.apri) p.apri(ui, f);
                aperta.Send();
                if (via) {
                    ASSERT_TRUE(via->Wait(60000));
                }
                forms::Control& casella = f[p.casella](p.indice);
                ASSERT_TRUE(core::Dichiarazione(casella)) << "the box of the trial is not declared";
                ui.detti.clear();
                if (cancella) {
                    p.cancella(ui, f);
                } else {
                    casella.focus();
                    casella.SetText(testo);
                    p.registra(ui, f);
                }
                std::string detto;
                for (const std::string& d : ui.detti) detto += "\n  " + d;
                int dette = 0;
                for (const std::string& d : ui.detti)
                    if (d.find(p.rifiuto) != std::string::npos) ++dette;
                if (superata) {
                    EXPECT_EQ(dette, 1) << "workstation " << numero << " was to be refused, and was told:" << detto;
                } else {
                    EXPECT_EQ(dette, 0) << "workstation " << numero << " was refused:" << detto;
                }
            }();
            forms::App().DestroyForms();
            db::CloseAll();
            rc = ::testing::Test::HasFailure() ? 1 : 0;
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        } catch (...) {
        }
        ::_exit(rc);
    }
    static bool Finita(pid_t pid) {
        int status = 0;
        return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    TestDataFolder data;
};

TEST_P(CasellePostazioni, ASaveOverAnotherWorkstationsChangeWritesNothing) {
    const finestre::Window* w = Finestra(GetParam());
    ASSERT_TRUE(w);
    const Prova& p = Prove().at(GetParam());
    if (p.dati) p.dati(data);
    const db::Params valori = p.valori ? p.valori() : db::Params{};
    db::CloseAll();
    const std::vector<std::string> prima = Righe(data, p, valori);

    Pipe aperta1, via1, aperta2;
    const pid_t uno = Postazione(1, *w, p, aperta1, &via1, p.questa, !p.entrambe);
    if (!aperta1.Wait(120000)) {
        ::kill(uno, SIGKILL);
        Finita(uno);
        FAIL() << "workstation 1 never opened the window";
    }
    EXPECT_TRUE(Finita(Postazione(2, *w, p, aperta2, nullptr, p.altra, false))) << "workstation 2";
    db::CloseAll();
    const std::vector<std::string> altra = Righe(data, p, valori);
    EXPECT_NE(altra, prima) << "workstation 2 stored nothing: the trial shows nothing";
    via1.Send();
    EXPECT_TRUE(Finita(uno)) << "workstation 1";
    db::CloseAll();
    const std::vector<std::string> dopo = Righe(data, p, valori);
    if (!p.entrambe) {
        EXPECT_EQ(dopo, altra) << "workstation 1 wrote over the other's change";
        return;
    }
    EXPECT_NE(dopo, altra) << "workstation 1's own row was not stored";
    for (const std::string& riga : altra)
        EXPECT_NE(std::find(dopo.begin(), dopo.end(), riga), dopo.end()) << "the other's row is lost: " << riga;
}

// The same, workstation 2 deleting the record through the window: workstation
// 1's save writes nothing, and nothing of the record comes back.
class CasellePostazioniCancellate : public CasellePostazioni {};

TEST_P(CasellePostazioniCancellate, ASaveOverARecordDeletedElsewhereWritesNothing) {
    const finestre::Window* w = Finestra(GetParam());
    ASSERT_TRUE(w);
    const Prova& p = Prove().at(GetParam());
    if (p.dati) p.dati(data);
    const db::Params valori = p.valori ? p.valori() : db::Params{};
    db::CloseAll();
    const std::vector<std::string> prima = Righe(data, p, valori);

    Pipe aperta1, via1, aperta2;
    const pid_t uno = Postazione(1, *w, p, aperta1, &via1, p.questa, true);
    if (!aperta1.Wait(120000)) {
        ::kill(uno, SIGKILL);
        Finita(uno);
        FAIL() << "workstation 1 never opened the window";
    }
    EXPECT_TRUE(Finita(Postazione(2, *w, p, aperta2, nullptr, {}, false, true))) << "workstation 2";
    db::CloseAll();
    const std::vector<std::string> cancellate = Righe(data, p, valori);
    // A booking's window may hold no stored row of its own yet (a sheet
    // built but not saved): the booking itself is what was deleted.
    const auto testata = [&] {
        return data.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = ? and NumeroPrenotazione = ?",
                          DellaPrenotata());
    };
    if (p.cancellaPrenotata) {
        EXPECT_EQ(testata(), 0) << "workstation 2 deleted nothing: the trial shows nothing";
    } else {
        EXPECT_LT(cancellate.size(), prima.size()) << "workstation 2 deleted nothing: the trial shows nothing";
    }
    via1.Send();
    EXPECT_TRUE(Finita(uno)) << "workstation 1";
    db::CloseAll();
    EXPECT_EQ(Righe(data, p, valori), cancellate) << "workstation 1 wrote the deleted record back";
    if (p.cancellaPrenotata) {
        EXPECT_EQ(testata(), 0) << "the deleted booking came back";
    }
}

std::vector<std::string> NomiCancellate() {
    std::vector<std::string> v;
    for (const auto& [nome, prova] : Prove())
        if (prova.cancella) v.push_back(nome);
    return v;
}

std::vector<std::string> NomiProve() {
    std::vector<std::string> v;
    for (const auto& [nome, prova] : Prove())
        if (prova.scrive) v.push_back(nome);
    return v;
}

std::string NomeProva(const ::testing::TestParamInfo<std::string>& i) {
    std::string n;
    for (char c : i.param) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(Postazioni, CasellePostazioni, ::testing::ValuesIn(NomiProve()), NomeProva);
INSTANTIATE_TEST_SUITE_P(Postazioni, CasellePostazioniCancellate, ::testing::ValuesIn(NomiCancellate()), NomeProva);

}  // namespace
