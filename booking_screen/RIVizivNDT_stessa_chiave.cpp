// Room lines the room table cannot keep apart (camere_stessa_chiave.h).
#include "booking_screen/camere_stessa_chiave.h"

#include "charges/arrangiamento.h"
#include "charges/conto_camera.h"
#include "core/dates.h"
#include "core/testo.h"
#include "platform/db/schema.h"
#include "platform/forms/control.h"
#include "platform/forms/forms.h"
#include "platform/text/text.h"

namespace booking_screen::camere {

namespace {

using text::Trim;
using R = RigaCameraPreno;

// The room table, as declared.
constexpr const char* FileCamere = "Camere_Prenotazione.mdb";
constexpr const char* TabellaCamere = "Camere_Prenotazione";

long Intero(const std::string& s) { return static_cast<long>(text::Val(Trim(s))); }
std::string Cifre(long n) { return std::to_string(n); }
// An amount of the line ("1.234,50") as the table stores it.
std::string Somma(const std::string& s) {
    return text::ParseItalianAmount(core::FormattaCampo(s, 2)).value_or(text::Currency{}).ToString();
}
// Package days as the save stores them: none is 1.
long Pacchetto(const R& r) {
    const long g = Intero(r.GiorniPacchetto);
    return g == 0 ? 1 : g;
}

// The fields of a room row the save writes from the line's own columns, each
// with the value it writes. Every other field of the row (hotel, booking
// number, status, dates of the record) is the booking's, the same for every
// line of the list.
struct CampoDellaRiga {
    const char* campo;
    std::string (*valore)(const R&);
};
const CampoDellaRiga kCampiDellaRiga[] = {
    {"TipoCamera", [](const R& r) { return r.TipoCamera; }},
    {"QuantitàCamere", [](const R& r) { return Cifre(Intero(r.Quantita)); }},
    {"NumeroCamera", [](const R& r) { return r.NumeroCamera; }},
    {"DataArrivo", [](const R& r) { return core::DataArchivio(r.Arrivo); }},
    {"DataPartenza", [](const R& r) { return core::DataArchivio(r.Partenza); }},
    {"Trattamento", [](const R& r) { return r.Arrangiamento; }},
    {"NumeroPersone", [](const R& r) { return Cifre(r.Persone); }},
    {"Prezzo", [](const R& r) { return Somma(r.Prezzo); }},
    {"GiorniTariffa", [](const R& r) { return Cifre(Pacchetto(r)); }},
    {"Note", [](const R& r) { return r.Note; }},
    {"Preferenze", [](const R& r) { return r.Preferenze; }},
    {"OffertaS", [](const R& r) { return r.Offerta; }},
    {"Allestimento", [](const R& r) { return r.Allestimento; }},
    {"TipoCameraOrig", [](const R& r) { return r.TipoOriginale; }},
    {"RigheCamera", [](const R& r) { return r.NumeroCamera.empty() ? r.Righe : std::string(); }},
};

// The key of the room table as its declaration gives it, each field with its
// declared type.
std::vector<db::FieldDecl> CampiChiave() {
    std::vector<db::FieldDecl> chiave;
    for (const db::Table* t : db::DeclaredTables(FileCamere)) {
        if (!text::EqualsNoCase(t->name, TabellaCamere)) continue;
        for (const std::string& campo : t->key.fields)
            for (const db::FieldDecl& f : t->fields)
                if (text::EqualsNoCase(f.name, campo)) chiave.push_back(f);
    }
    return chiave;
}

// Whether the field holds the same value for both lines, as the table
// compares it: text ignoring letter case and trailing blanks, numbers by value.
bool StessoValore(const db::FieldDecl& f, const R& a, const R& b) {
    for (const CampoDellaRiga& c : kCampiDellaRiga) {
        if (!text::EqualsNoCase(c.campo, f.name)) continue;
        const std::string va = c.valore(a), vb = c.valore(b);
        if (f.type.kind == db::Kind::Text || f.type.kind == db::Kind::Memo)
            return text::EqualsNoCase(text::RTrim(va), text::RTrim(vb));
        return text::Val(va) == text::Val(vb);
    }
    return true;  // the booking's own
}

// How a line is named in a box: "1 DBL 12/02/2027-16/02/2027 BB 2 pers. 90,00".
std::string Descrivi(const R& r) {
    std::string d = "  " + Trim(r.Quantita) + " " + r.TipoCamera;
    if (!r.NumeroCamera.empty()) d += " n. " + r.NumeroCamera;
    d += " " + r.Arrivo + "-" + r.Partenza;
    if (!r.Arrangiamento.empty()) d += " " + r.Arrangiamento;
    d += " " + std::to_string(r.Persone) + " pers. " + Trim(core::FormattaCampo(r.Prezzo, 2));
    return d;
}

}  // namespace

bool StessaChiave(const RigaCameraPreno& a, const RigaCameraPreno& b) {
    static const std::vector<db::FieldDecl> chiave = CampiChiave();
    for (const db::FieldDecl& f : chiave)
        if (!StessoValore(f, a, b)) return false;
    return !chiave.empty();
}

bool Concordano(const RigaCameraPreno& a, const RigaCameraPreno& b) {
    return core::DataArchivio(a.Arrivo) == core::DataArchivio(b.Arrivo) &&
           core::DataArchivio(a.Partenza) == core::DataArchivio(b.Partenza) &&
           text::EqualsNoCase(Trim(a.Arrangiamento), Trim(b.Arrangiamento)) && a.Persone == b.Persone &&
           Somma(a.Prezzo) == Somma(b.Prezzo);
}

std::optional<Scontro> UnisciStessaChiave(std::vector<RigaCameraPreno>& righe) {
    for (bool unite = true; unite;) {
        unite = false;
        for (size_t j = 1; j < righe.size() && !unite; ++j)
            for (size_t i = 0; i < j && !unite; ++i) {
                if (!StessaChiave(righe[i], righe[j])) continue;
                const long quantita = Intero(righe[i].Quantita) + Intero(righe[j].Quantita);
                const int persone = righe[i].Persone + righe[j].Persone;
                // The quantity and the persons must fit their three columns.
                if (!Concordano(righe[i], righe[j]) || quantita > 999 || persone > 999)
                    return Scontro{righe[i], righe[j]};
                righe[i].Quantita = Cifre(quantita);
                righe[i].Persone = persone;
                righe.erase(righe.begin() + static_cast<std::ptrdiff_t>(j));
                unite = true;
            }
    }
    return std::nullopt;
}

void AvvisoStessaChiave(const Scontro& s) {
    const std::string a = "\r\n";
    forms::MsgBox("Le camere" + a + Descrivi(s.prima) + a + Descrivi(s.seconda) + a +
                      "hanno lo stesso tipo, la stessa quantità e lo stesso arrivo" + a +
                      "ma periodo, arrangiamento, persone o prezzo diversi:" + a +
                      "non possono essere registrate insieme!" + a +
                      "Assegnare il numero camera o cambiare la quantità di una delle due.",
                  forms::vbExclamation, "Prenotazioni");
}

std::vector<RigaCameraPreno> RigheDellaLista(const forms::Control& lista) {
    std::vector<RigaCameraPreno> righe;
    for (int i = 0; i < lista.ListCount(); ++i) righe.push_back(RigaCameraPreno::Parse(lista.List(i)));
    return righe;
}

void ScriviLista(forms::Control& lista, const std::vector<RigaCameraPreno>& righe) {
    // Only what changed is written again: a line left as it was keeps its text.
    for (size_t i = 0; i < righe.size(); ++i) {
        const std::string linea = righe[i].Build();
        if (static_cast<int>(i) < lista.ListCount()) {
            if (RigaCameraPreno::Parse(lista.List(static_cast<int>(i))) != righe[i])
                lista.SetList(static_cast<int>(i), linea);
        } else {
            lista.AddItem(linea);
        }
    }
    while (lista.ListCount() > static_cast<int>(righe.size())) lista.RemoveItem(lista.ListCount() - 1);
}

void TogliRigheUnita(const forms::Control& lista, const std::string& camera, const std::string& tipo,
                     const std::string& righe, const std::string& arrivo, const std::string& partenza,
                     int32_t prenotazione) {
    if (prenotazione > 0) return;
    if (!core::CtrlData(std::string_view(arrivo)) || !core::CtrlData(std::string_view(partenza))) return;
    const std::string chiave = charges::ChiaveCamera(Trim(camera), Trim(tipo), Trim(righe));
    std::vector<charges::SoggiornoCamera> restano;
    for (const RigaCameraPreno& r : RigheDellaLista(lista))
        if (text::EqualsNoCase(charges::ChiaveCamera(r.NumeroCamera, r.TipoCamera, r.NumeroCamera.empty() ? r.Righe : ""),
                               chiave))
            restano.push_back({core::DataArchivio(r.Arrivo), core::DataArchivio(r.Partenza)});
    charges::TogliPeriodoRighe(charges::CameraRighe(Trim(camera), Trim(tipo), Trim(righe)), prenotazione,
                               {core::DataArchivio(Trim(arrivo)), core::DataArchivio(Trim(partenza))}, restano);
}

}  // namespace booking_screen::camere
