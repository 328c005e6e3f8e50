// The company register: opening, the company list, the card loaded from a
// line, and the commands of the button column (the checks and the save of
// "&Registra" are in ArchDitte_registra.cpp). Every event opens the files it needs and closes them; every
// value reaches the criteria bound.
#include "companies/ArchDitte.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "companies/ArchDitte_interno.h"
#include "companies/aperture.h"
#include "core/accesso.h"
#include "core/codici_registro.h"
#include "core/colonne.h"
#include "core/disponi_colonne.h"
#include "core/dates.h"
#include "core/fiscale.h"
#include "core/globals.h"
#include "core/note_urgenti.h"
#include "core/storico.h"
#include "core/testo.h"
#include "customers/aperture.h"
#include "deposits/aperture.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/text/text.h"
#include "printing/aperture.h"
#include "printing/parametri_stampa.h"
#include "seasonal_pricing/aperture.h"
#include "settings/aperture.h"

namespace companies {

using core::FormattaCampo;
using core::G;
using forms::MsgBox;

using namespace scheda_ditta;

namespace {

const char* const Tutte = "NumeroHotel = ?";
const char* const Personale = "<personale>";

using customers::scheda::DataScheda;  // " " shows nothing
using customers::scheda::Numero;

// A combo item: the code padded to 6 characters, a blank, the description.
std::string Voce(const std::string& sigla, const std::string& descrizione) {
    std::string s = text::Left(text::Trim(sigla), 6);
    s.resize(6, ' ');
    return s + " " + descrizione;
}

// A data-layer failure is told, naming the file, and the window stays usable.
void Protetto(const std::function<void()>& lavoro) { customers::scheda::Protetto("Archivio Ditte", lavoro); }

}  // namespace

ArchDitte::ArchDitte() : FinestraScheda("ArchDitte") {
    Disegna();
    Combo2.Click = [this](int) { Combo2_Click(); };
    List2.Click = [this](int) { List2_Click(); };
    List3.Click = [this](int) { List3_Click(); };
    Text1.Change = [this](int i) { Text1_Change(i); };
    Text1.LostFocus = [this](int i) { Text1_LostFocus(i); };
    Chk3.Click = [this](int) { Chk3_Click(); };
    Timer1.Timer = [this](int) { Timer1_Timer(); };
}

void ArchDitte::Form_Load() {
    core::DisponiColonne(ColonneDitte, {{"Nome", "RagioneSociale", 20},
                                        {"Codice", "Codice", 7, "S", "R"},
                                        {"Indirizzo", "Indirizzo", 20},
                                        {"Località", "Localita", 20},
                                        {"C.A.P.", "CAP", 10},
                                        {"Pv", "Provincia", 3},
                                        {"Naz", "Nazione", 6}});
    CentreOnScreen();
    CriterioLista = {};
    SchedaCaricata = 0;
    RagioneSocialeCaricata.clear();
    ModoAcquisizione = 0;
    Text1(0).SetEnabled(false);

    // The items the window itself gives come first, so that a read that
    // fails leaves a card to open on, empty of what could not be read.
    Combo1->Clear();
    Combo1->AddItem(Nessuna);
    Combo2->Clear();
    Combo2->AddItem(Nessuna);
    Protetto([this] {
        CaricaLista({Tutte, {1}});
        {
            db::Recordset rs = db::OpenDatabase("OfferteSpeciali.mdb").OpenRecordset("OfferteSpeciali");
            for (; !rs.Eof(); rs.MoveNext())
                if (rs["NumeroHotel"].AsLong() == G().NumeroHotel)
                    Combo1->AddItem(Voce(rs["Sigla"].AsString(), rs["Descrizione"].AsString()));
        }
        {
            db::Recordset rs = db::OpenDatabase("ScadCaparre.mdb")
                                   .OpenRecordset("SELECT * FROM ScadCaparre WHERE NumeroHotel = ? ORDER BY Sigla", {1});
            for (; !rs.Eof(); rs.MoveNext()) Combo2->AddItem(Voce(rs["Sigla"].AsString(), rs["Descrizione"].AsString()));
        }
    });
    Combo2->AddItem(Personale);
    Combo1->SetListIndex(0);
    Combo2->SetListIndex(0);

    Combo3->Clear();
    for (const char* v : {"N", "S", "1"}) Combo3->AddItem(v);
    Combo3->SetListIndex(0);
    // The register opens on a new card, so that what is typed is stored under the next code.
    Inserisci();
}

void ArchDitte::Chk3_Click() {
    if (Chk3->Value() == 1) {
        Protetto([this] {
            const std::vector<std::string> nomi = MostraDocumentiDitta(Text1(0).Text());
            List1->Clear();
            for (const std::string& n : nomi) List1->AddItem(n);
        });
    } else {
        Protetto([this] { RicaricaLista(); });
    }
}

// The QR-code reader's answer fills a new card; the focus stays where it is.
void ArchDitte::Timer1_Timer() {
    std::optional<RispostaQR> r;
    Protetto([&] { r = PrendiRispostaQR(Text1(0).Text()); });
    if (!r) return;
    const std::pair<int, const std::string*> campi[] = {{1, &r->denom}, {2, &r->ind}, {4, &r->cap},  {3, &r->com},
                                                        {5, &r->prov},  {7, &r->piva}, {21, &r->cf}};
    for (const auto& [i, v] : campi) Text1(i).SetText(*v);
    Text1(6).SetText("I");
    Text1_Change(6);
    Text1_Change(3);
    Text1(32).SetText(r->cod);
    Combo3->SetListIndex(0);  // "N": split payment is never read from the code
    Text1(36).SetText(r->pec);
}

void ArchDitte::Form_Activate() {
    if (List1->ListCount() == 1) List1->SetListIndex(0);
}

void ArchDitte::CaricaLista(const CriterioDitte& criterio) {
    customers::scheda::CaricaLista(FileDitte, "DitteAbituali", "RagioneSociale", criterio, *List1, *Label2,
                                   ColonneDitte, RigheListaDitte);
}

void ArchDitte::RicaricaLista() {
    CaricaLista(text::Trim(CriterioLista.testo).empty() ? CriterioDitte{Tutte, {1}} : CriterioLista);
}

int32_t ArchDitte::CodiceScheda() const { return static_cast<int32_t>(Numero(text::Trim(Text1(0).Text()))); }

void ArchDitte::LasciaAcquisizione() {
    ModoAcquisizione = 0;
    List1->SetBackColor(ColoreLista);
}

void ArchDitte::Combo2_Click() {
    if (Combo2->Text() != Personale) return;
    const int32_t codice = CodiceScheda();
    if (codice <= 0 || text::Trim(Text1(1).Text()).empty()) return;
    deposits::ApriCaparreDitta(codice, FormattaCampo(std::string_view(Text1(1).Text()), 0));
}

void ArchDitte::List1_Click() {
    if (List1->ListIndex() < 0) return;
    const std::string riga = List1->List(List1->ListIndex());
    if (ModoAcquisizione == 1) {
        // The merge takes one line only: the next click is a card pick again.
        // A line of the documents view is a file name, whose digits are no
        // company code: it names no source.
        const std::string sorgente = Chk3->Value() == 1 ? std::string() : riga;
        Protetto([&] { AcquisisciDocumenti(Text1(0).Text(), sorgente); });
        LasciaAcquisizione();
        return;
    }
    if (Chk3->Value() == 1) {
        ApriDocumentoDitta(riga);
        return;
    }
    const auto codice = static_cast<int32_t>(Numero(text::Trim(text::Mid(riga, 22, 7))));
    Protetto([&] { CaricaScheda(codice); });
}

void ArchDitte::CaricaScheda(int32_t codice) {
    // Read before the card: a save made meanwhile is then seen as a change.
    std::string versione = customers::scheda::VersioneScheda(FileDitte, codice);
    db::Recordset rs = db::OpenDatabase(FileDitte).OpenRecordset(SelezionePerCodice, {1, codice});
    if (rs.Eof()) return;
    ApriSchedaRegistrata();
    SchedaCaricata = 1;
    versioneLetta_ = std::move(versione);
    auto testo = [&](const char* campo) { return customers::scheda::TestoCampo(rs[campo].Get()); };
    Text1(0).SetText(testo("Codice"));
    Text1(1).SetText(testo("RagioneSociale"));
    RagioneSocialeCaricata = Text1(1).Text();
    for (int i = 2; i <= 18; ++i) Text1(i).SetText(testo(CampiScheda[i]));
    Text1(19).SetText(DataScheda(testo("DataUltimoArrivo")));
    Text1(20).SetText(DataScheda(testo("DataInserimento")));
    for (int i = 21; i <= 26; ++i) Text1(i).SetText(testo(CampiScheda[i]));
    const db::Value commR = rs["CommissioneR"].Get();
    Text1(33).SetText(commR.IsNull() ? std::string("0") : customers::scheda::TestoCampo(commR));
    for (int i = 27; i <= 29; ++i) Text1(i).SetText(testo(CampiScheda[i]));
    const db::Value pa = rs["CodicePA"].Get(), calendario = rs["Calendario"].Get();
    Text1(32).SetText(pa.IsNull() ? std::string(" ") : pa.AsString());
    Text1(30).SetText(calendario.IsNull() ? std::string(" ") : calendario.AsString());
    Chk2->SetValue(testo("Selezionato") == "S" ? 1 : 0);

    const db::Value email = rs["Email"].Get();
    if (!email.IsNull()) {
        Text1(31).SetText(text::LCase(email.AsString()));
    } else {
        Text1(31).SetText(customers::scheda::EmailDaNote(core::NotaDitta, codice).value_or(std::string()));
    }

    // Each box shows the card's own code: none leaves the box on its first
    // item, a code the box's items lack is shown as that code.
    const std::string sppa = text::Trim(testo("SPPA"));
    if (!sppa.empty()) MostraCodice(*Combo3, sppa, sppa, 0, Combo3->ListCount() - 1);
    {
        db::Recordset offerta = db::OpenDatabase("RifOfferteS.mdb").OpenRecordset("RifOfferteS");
        if (offerta.FindFirst(Offerta, {G().NumeroHotel, 1, codice}) && text::Trim(offerta["Sigla"].AsString()) != "") {
            const std::string sigla = offerta["Sigla"].AsString();
            MostraCodice(*Combo1, sigla, Voce(sigla, offerta["Descrizione"].AsString()), 1, Combo1->ListCount() - 1);
        }
    }
    // "<personale>", the last item, is the window's own: no stored code opens it.
    const std::string scadenze = text::Trim(testo("CodScaCap"));
    if (!scadenze.empty()) MostraCodice(*Combo2, scadenze, scadenze, 1, Combo2->ListCount() - 2);

    Chk4->SetValue(0);
    Text1(34).SetText(" ");
    Text1(35).SetText(" ");
    if (testo("PFisica") == "S") {
        Chk4->SetValue(1);
        Text1(34).SetText(testo("Cognome"));
        Text1(35).SetText(testo("Nome"));
    }
    Text1(36).SetText(" ");
    const db::Value pec = rs["EmailPEC"].Get();
    if (!pec.IsNull()) Text1(36).SetText(text::LCase(pec.AsString()));
}

// ---- Commands ---------------------------------------------------------------------

void ArchDitte::Tasto_Click(int Index) {
    LasciaAcquisizione();
    const int32_t codice = CodiceScheda();
    const bool conNome = !text::Trim(Text1(1).Text()).empty();
    switch (Index) {
    case 0:
        Protetto([this] {
            if (Controlli()) Registra();
        });
        break;
    case 1: Protetto([this] { Cancella(); }); break;
    case 2:
        if (!AccessoPrivacy()) return;
        G().NomeStampa = "Ditte_Abituali";
        printing::ApriStampa();
        break;
    case 3:
        if (codice > 0) customers::ApriNoteAbituali(core::NotaDitta, codice);
        break;
    case 4: Fatturato(); break;
    case 5:
        if (!AccessoPrivacy()) return;
        G().Param1 = std::to_string(G().NumeroHotel);
        G().Param2 = std::to_string(Numero(FormattaCampo(std::string_view(Text1(0).Text()), 1)));
        G().NomeStampa = "Soggiorni_Ditte";
        printing::ApriStampa();
        break;
    case 6: Unload(); break;
    case 7: Inserisci(); break;
    case 8: Protetto([this] { Trova(); }); break;
    case 9:
        if (conNome && codice > 0) settings::ApriColori("D", codice);
        break;
    case 10:
        if (codice > 0) seasonal_pricing::ApriSupplCamere(codice);
        break;
    case 11: Protetto([codice] { CambiaDoc(codice); }); break;
    case 12:
        ModoAcquisizione = 1;
        List1->SetBackColor(ColoreAcquisizione);
        break;
    case 13: AvviaLettoreQR(); break;
    }
}

bool ArchDitte::AccessoPrivacy() { return customers::scheda::AccessoPrivacy(); }

void ArchDitte::Inserisci() {
    RagioneSocialeCaricata.clear();
    SvuotaScheda();
    Text1(0).SetText(std::to_string(core::CodiceSchedaNuova()));
    if (core::LeggiParametro(core::ParametroCodiceDestinatario) == "S") Text1(32).SetText("0000000");
    SchedaCaricata = 0;
    Text1(1).SetFocus();
}

void ArchDitte::Cancella() {
    if (!AccessoPrivacy()) return;
    // The card shown as the clerk confirms: the operator's prompt activates
    // the window again, and a list of one company then loads its card.
    const std::string codiceTesto = text::Trim(Text1(0).Text());
    const int32_t codice = CodiceScheda();
    // The log row names who deletes, identified for it.
    int risposta = core::ConfermaCancellazione("Cancella Ditta") ? forms::vbYes : forms::vbNo;
    if (risposta == forms::vbYes && !codiceTesto.empty() && DocumentiEmessi(codice)) {
        MsgBox("Esistono dei documenti legati a questa anagrafica, cancellazione non eseguita!", forms::vbExclamation,
               "Cancella Ditta");
        risposta = forms::vbNo;
    }
    if (risposta == forms::vbYes) {
        db::Database d = db::OpenDatabase(FileDitte);
        // An empty code field names no company: nothing to delete.
        if (!codiceTesto.empty()) {
            db::Recordset rs = d.OpenRecordset(SelezionePerCodice, {1, codice});
            if (!rs.Eof())
                customers::scheda::CancellaConLog(rs, FileDitte, "DitteAbituali", codice, "RagioneSociale",
                                                  "Cancellata Ditta : ",
                                                  FormattaCampo(std::string_view(G().OperatoreCorrente), 0));
        }
        // The list comes out empty with its heading redrawn (no company has
        // the code 0 of an empty field); the next find or save fills it.
        db::Recordset vuoto = d.OpenRecordset(SelezionePerCodice, {1, codice});
        core::CaricaListaColonne(vuoto, Tutte, {1}, *List1, *Label2, ColonneDitte, RigheListaDitte);
        SchedaCaricata = 0;
    }
    Text1(1).SetFocus();
}

// Whether a document or an open item of any hotel was issued to the stored
// company `codice`: the stored card is what the deletion would remove.
bool ArchDitte::DocumentiEmessi(int32_t codice) {
    {
        db::Recordset rs = db::OpenDatabase(FileDitte).OpenRecordset(SelezionePerCodice, {1, codice});
        if (rs.Eof()) return false;  // nothing stored, nothing to delete
    }
    return DocumentiDellaDitta(codice);
}

void ArchDitte::Trova() {
    if (text::Trim(Text1(1).Text()).empty()) return;
    Text1(1).SetText(text::Trim(FormattaCampo(std::string_view(Text1(1).Text()), 0)));
    CriterioLista = customers::scheda::CriterioNome("RagioneSociale", Text1(1).Text());
    CaricaLista(CriterioLista);
}

void ArchDitte::Fatturato() {
    if (!AccessoPrivacy()) return;
    G().Param1 = std::to_string(G().NumeroHotel);
    G().Param2 = std::to_string(Numero(FormattaCampo(std::string_view(Text1(0).Text()), 1)));
    if (files::Exists("Fatturato_Ditte.stp")) {
        G().NomeStampa = "Fatturato_Ditte";
        printing::ApriStampa();
        return;
    }
    G().Param2 = FormattaCampo(std::string_view(Text1(0).Text()), 0);
    printing::StampaFatturatoDitte(G().NumeroHotel, G().Param2, "Fatturato");
}

void ApriArchDitte() { forms::App().Get<ArchDitte>().Show(forms::vbModal); }

}  // namespace companies
