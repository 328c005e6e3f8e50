#include "core/righe_stagione.h"

#include "core/caricamento.h"
#include "core/globals.h"
#include "core/segmenti_clienti.h"
#include "core/stagione.h"
#include "platform/files/clock.h"
#include "platform/text/text.h"

namespace core {

namespace {

constexpr std::string_view FileTestate = "Scheda_Prenotazione.mdb";

// The registration the header of the booking holds in the file, "" when
// the file has no such header; `trovata` says whether it has one.
std::string RegistrazioneTestata(const std::string& file, int16_t hotel, int32_t numero, bool& trovata) {
    trovata = false;
    if (!db::FileExists(file)) return {};
    db::Recordset rs = db::OpenDatabase(file).OpenRecordset(
        "SELECT DataRegistrazione, OraRegistrazione FROM Scheda_Prenotazione WHERE NumeroHotel = ? AND "
        "NumeroPrenotazione = ?",
        {hotel, numero});
    if (rs.Eof()) return {};
    trovata = true;
    const auto campo = [&](const char* nome) {
        return rs[nome].IsNull() ? std::string() : text::Trim(rs[nome].AsString());
    };
    const std::string data = campo("DataRegistrazione");
    return data.empty() ? std::string() : data + campo("OraRegistrazione");
}

std::string DataOra(const std::string& marca) {
    std::string d = DataDaArchivio(marca.substr(0, 8));
    if (marca.size() >= 12) d += " " + marca.substr(8, 2) + ":" + marca.substr(10, 2);
    return d;
}

bool Vuota(const db::Value& v) { return v.IsNull() || text::Trim(v.AsString()).empty(); }

// The saves and loads under way of this process, counted as they begin and
// end: what the other seasons say of the booking a save writes, or a load
// reads, is read once for it.
long long salvataggi = 0;
struct AltreStagioni {
    long long salvataggio = -1;
    bool senzaMarca = true;
    std::string altraStagione, indistinta;
};
AltreStagioni altreDelSalvataggio;

}  // namespace

std::string FileRighePrenotazione(std::string_view tabella) {
    for (const TabellaRighePrenotazione& t : TabelleRighePrenotazione)
        if (tabella == t.tabella) return (t.stagione ? G().PrefissoStagione : std::string()) + t.file;
    return std::string(tabella) + ".mdb";
}

bool FileDellaStagione(std::string_view file) {
    for (const TabellaRighePrenotazione& t : TabelleRighePrenotazione)
        if (t.stagione && text::EqualsNoCase(t.file, file)) return true;
    for (const char* nome : NomiFileTipiAssegnati)
        if (text::EqualsNoCase(nome, file)) return true;
    return false;
}

std::string FileNellaStagione(std::string_view file, std::string_view prefisso) {
    return (FileDellaStagione(file) ? std::string(prefisso) : std::string()) + std::string(file);
}

std::string FileArrangiamento() { return FileRighePrenotazione("Arrangiamento"); }

std::string NomeStagione(std::string_view prefisso) {
    return prefisso.empty() ? std::string("corrente") : std::string(prefisso);
}

PrenotazioniIndistinte::PrenotazioniIndistinte(int16_t hotel, int32_t numero, const std::string& marca,
                                               const std::string& stagione)
    : db::Error(3022, "La prenotazione n. " + std::to_string(numero) + " dell'hotel n. " + std::to_string(hotel) +
                          " della stagione " + NomeStagione(G().PrefissoStagione) +
                          " e quella con lo stesso numero della stagione " + stagione +
                          " sono state registrate alla stessa data e ora (" + DataOra(marca) +
                          "): i loro cambi camera, sottoconti, voucher, note per data, piani pasti e composizioni "
                          "non si possono distinguere. Nessuna modifica è stata fatta.") {}

std::string MarcaPrenotazione::Filtro(std::string_view tabella, db::Params& valori) const {
    // A working number's rows are its workstation's card's, whatever season.
    if (!TabellaConMarca(tabella) || numero <= 0) return {};
    const std::string campo = CampoMarca;
    const std::string senza = "(" + campo + " Is Null OR " + campo + " = ?)";
    if (marca.empty()) {
        if (!senzaMarca) return " AND 0 = 1";
        valori.emplace_back(std::string());
        return " AND " + senza;
    }
    valori.emplace_back(marca);
    if (!senzaMarca) return " AND " + campo + " = ?";
    valori.emplace_back(std::string());
    return " AND (" + campo + " = ? OR " + senza + ")";
}

std::string MarcaPrenotazione::Criterio(std::string_view tabella, std::string_view campo, db::Params& valori) const {
    valori.emplace_back(hotel);
    valori.emplace_back(numero);
    return "NumeroHotel = ? AND " + std::string(campo) + " = ?" + Filtro(tabella, valori);
}

bool MarcaPrenotazione::Sua(const db::Value& marcaRiga) const {
    if (numero <= 0) return true;
    if (Vuota(marcaRiga)) return senzaMarca;
    return !marca.empty() && text::Trim(marcaRiga.AsString()) == marca;
}

MarcaPrenotazione MarcaPrenotazione::Altrove(int16_t altroHotel, int32_t altroNumero) const {
    MarcaPrenotazione m = *this;
    m.hotel = altroHotel;
    m.numero = altroNumero;
    m.senzaMarca = false;
    m.altraStagione.clear();
    m.indistinta.clear();
    return m;
}

MarcaPrenotazione LeggiMarca(int16_t hotel, int32_t numero, std::string_view prefisso) {
    MarcaPrenotazione m;
    m.hotel = hotel;
    m.numero = numero;
    if (numero <= 0) return m;
    const auto& inCorso = G().RegistrazioneInCorso;
    bool propria = false;
    const bool salvata = inCorso.hotel == hotel && inCorso.numero == numero && !inCorso.marca.empty() &&
                         prefisso == G().PrefissoStagione;
    if (salvata) {
        m.marca = inCorso.marca;
        propria = true;
    } else {
        m.marca = RegistrazioneTestata(std::string(prefisso) + std::string(FileTestate), hotel, numero, propria);
    }
    // No save writes another season's headers: during a save of this
    // booking their answer stands once read.
    m.testata = propria;
    if (salvata && altreDelSalvataggio.salvataggio == salvataggi) {
        m.senzaMarca = altreDelSalvataggio.senzaMarca;
        m.altraStagione = altreDelSalvataggio.altraStagione;
        m.indistinta = altreDelSalvataggio.indistinta;
        return m;
    }
    std::vector<std::string> stagioni = StagioniArchiviate();
    stagioni.insert(stagioni.begin(), std::string());
    for (const std::string& s : stagioni) {
        if (text::EqualsNoCase(s, prefisso)) continue;
        bool trovata = false;
        const std::string altra = RegistrazioneTestata(s + std::string(FileTestate), hotel, numero, trovata);
        if (!trovata) continue;
        m.senzaMarca = false;
        if (m.altraStagione.empty()) m.altraStagione = NomeStagione(s);
        if (!m.marca.empty() && altra == m.marca && m.indistinta.empty()) m.indistinta = NomeStagione(s);
    }
    if (salvata) altreDelSalvataggio = {salvataggi, m.senzaMarca, m.altraStagione, m.indistinta};
    return m;
}

bool RegistrazioneDaDare(int16_t hotel, int32_t numero) {
    const MarcaPrenotazione m = LeggiMarca(hotel, numero, G().PrefissoStagione);
    return m.testata && m.marca.empty() && !m.senzaMarca;
}

MarcaPrenotazione MarcaDi(int16_t hotel, int32_t numero) {
    MarcaPrenotazione m = LeggiMarca(hotel, numero, G().PrefissoStagione);
    if (m.testata && m.marca.empty() && !m.senzaMarca) {
        // Only where the header still has none: another workstation may have
        // given it one meanwhile, which is then the one read back.
        db::OpenDatabase(G().PrefissoStagione + std::string(FileTestate))
            .Execute("UPDATE Scheda_Prenotazione SET DataRegistrazione = ?, OraRegistrazione = ? WHERE NumeroHotel = ? "
                     "AND NumeroPrenotazione = ? AND (DataRegistrazione Is Null OR DataRegistrazione = ?)",
                     {files::TodayYYYYMMDD(), files::NowHHMM(), hotel, numero, std::string()});
        m = LeggiMarca(hotel, numero, G().PrefissoStagione);
    }
    if (!m.indistinta.empty()) throw PrenotazioniIndistinte(hotel, numero, m.marca, m.indistinta);
    return m;
}

RegistrazioneNuova::RegistrazioneNuova(int16_t hotel, int32_t numero, std::string_view data, std::string_view ora) {
    ++salvataggi;
    auto& r = G().RegistrazioneInCorso;
    r.hotel = hotel;
    r.numero = numero;
    r.marca = text::Trim(data) + text::Trim(ora);
    try {
        MarcaDi(hotel, numero);
    } catch (...) {
        ++salvataggi;
        r = {};
        throw;
    }
}

RegistrazioneNuova::~RegistrazioneNuova() {
    ++salvataggi;
    G().RegistrazioneInCorso = {};
}

CaricamentoPrenotazione::CaricamentoPrenotazione(int16_t hotel, int32_t numero, std::string_view data,
                                                 std::string_view ora) {
    auto& r = G().RegistrazioneInCorso;
    hotel_ = r.hotel;
    numero_ = r.numero;
    marca_ = r.marca;
    const std::string marca = text::Trim(data).empty() ? std::string() : text::Trim(data) + text::Trim(ora);
    if (marca.empty()) return;
    ++salvataggi;
    r.hotel = hotel;
    r.numero = numero;
    r.marca = marca;
}

CaricamentoPrenotazione::~CaricamentoPrenotazione() {
    auto& r = G().RegistrazioneInCorso;
    if (r.hotel == hotel_ && r.numero == numero_ && r.marca == marca_) return;
    ++salvataggi;
    r.hotel = hotel_;
    r.numero = numero_;
    r.marca = marca_;
}

void SegnaRighe(const MarcaPrenotazione& m) {
    if (m.numero <= 0 || m.marca.empty() || !m.senzaMarca) return;
    const std::string campo = CampoMarca;
    // Sent together where the folder's files live on one server.
    std::vector<db::DaEseguire> segna;
    for (const TabellaRighePrenotazione& t : TabelleRighePrenotazione) {
        const std::string file = FileRighePrenotazione(t.tabella);
        if (!TabellaConMarca(t.tabella) || !db::FileExists(file)) continue;
        segna.push_back({db::OpenDatabase(file),
                         std::string("UPDATE ") + t.tabella + " SET " + campo + " = ? WHERE NumeroHotel = ? AND " +
                             t.campoNumero + " = ? AND (" + campo + " Is Null OR " + campo + " = ?)",
                         {m.marca, m.hotel, m.numero, std::string()}});
    }
    db::ExecuteTogether(segna);
}

std::string AvvisoRigheIndistinte(int16_t hotel, int32_t numero) {
    const MarcaPrenotazione m = LeggiMarca(hotel, numero, G().PrefissoStagione);
    if (!m.indistinta.empty()) return PrenotazioniIndistinte(hotel, numero, m.marca, m.indistinta).Description();
    if (m.senzaMarca || numero <= 0) return {};
    std::string tabelle;
    const std::string campo = CampoMarca;
    for (const TabellaRighePrenotazione& t : TabelleRighePrenotazione) {
        const std::string file = FileRighePrenotazione(t.tabella);
        if (!TabellaConMarca(t.tabella) || !db::FileExists(file)) continue;
        db::Recordset rs = db::OpenDatabase(file).OpenRecordset(
            std::string("SELECT NumeroHotel FROM ") + t.tabella + " WHERE NumeroHotel = ? AND " + t.campoNumero +
                " = ? AND (" + campo + " Is Null OR " + campo + " = ?)",
            {hotel, numero, std::string()});
        if (!rs.Eof()) tabelle += std::string(tabelle.empty() ? "" : ", ") + t.tabella;
    }
    if (tabelle.empty()) return {};
    return "Righe registrate senza la data di registrazione della prenotazione (" + tabelle +
           ") sono sotto il numero " + std::to_string(numero) +
           ", che anche la stagione " + m.altraStagione +
           " ha: non si sa di quale prenotazione siano, e restano come sono, escluse da questa prenotazione.";
}

}  // namespace core
