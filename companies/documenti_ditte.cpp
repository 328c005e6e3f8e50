// Re-heading and merge of the documents issued to companies, the company
// documents folder and the QR-code reader's answer.
#include "companies/documenti_ditte.h"

#include <cctype>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/modifica.h"
#include "core/storico.h"
#include "core/globals.h"
#include "core/testo.h"
#include "platform/db/db.h"
#include "platform/db/schema.h"
#include "platform/files/files.h"
#include "platform/text/text.h"

namespace companies {

namespace {

constexpr const char* CriterioRiintesta = "NumeroHotel = ? and CodiceDitta = ? and DataEmissione >= ?";
constexpr const char* CriterioDitta = "NumeroHotel = ? and CodiceDitta = ?";
// Every hotel's: the company's documents by the one criterion, from the date.
const std::string CriterioRiintestaOgniHotel = std::string(CriterioDocumentiDitta) + " and DataEmissione >= ?";
constexpr const char* CriterioRegistro = "NumeroHotel = 1 and Codice = ?";

// Takes the booking lock: the invoicing tables are patched under the same
// one-change-at-a-time rule as the bookings, with the same recovery.
void Prendi(core::BloccoPrenotazioni& blocco, int attesaMs) {
    if (!blocco.Prendi(attesaMs)) throw db::Error(3260, "archivio bloccato da un'altra postazione");
}

// The log row is written once the change counts as done; a log that cannot
// be written does not undo the change.
void Registra(const std::string& testo) {
    try {
        core::ScriviStorico("AB", core::G().OperatoreCorrente, text::Left(testo, 100));
    } catch (const db::Error&) {
    }
}

}  // namespace

int RiintestaDocumenti(std::optional<int16_t> hotel, int32_t codiceDitta, const std::string& dataRif, int attesaMs) {
    // Without the invoicing program's file there is no document: opening it
    // would make an empty one.
    if (!db::FileExists("Fatture.mdb")) return 0;
    db::Recordset ditta = db::OpenDatabase("DitteAbituali.mdb")
                              .OpenRecordset("SELECT * FROM DitteAbituali WHERE " + std::string(CriterioRegistro),
                                             {codiceDitta});
    if (ditta.Eof()) return 0;
    const db::Value nome = ditta["RagioneSociale"], indirizzo = ditta["Indirizzo"], cap = ditta["CAP"],
                    localita = ditta["Localita"], provincia = ditta["Provincia"], nazione = ditta["Nazione"],
                    piva = ditta["PartitaIva"], cf = ditta["CodiceFiscale"];
    ditta.Close();

    core::BloccoPrenotazioni blocco;
    Prendi(blocco, attesaMs);
    // The copy for undo takes all the company's documents of the hotel: a
    // recovery scope holds equalities only.
    core::ModificaPrenotazione modifica("Aggiorna documenti");
    if (hotel)
        modifica.Ambito("Fatture.mdb", "DatiFattura", CriterioDitta, {*hotel, codiceDitta});
    else
        modifica.Ambito("Fatture.mdb", "DatiFattura", CriterioDocumentiDitta, {codiceDitta});
    modifica.Inizia();
    db::Database fatture = db::OpenDatabase("Fatture.mdb");
    const db::Params valori =
        hotel ? db::Params{nome, indirizzo, cap, localita, provincia, nazione, piva, cf, *hotel, codiceDitta, dataRif}
              : db::Params{nome, indirizzo, cap, localita, provincia, nazione, piva, cf, codiceDitta, dataRif};
    const long long n = fatture.Execute(
        std::string("UPDATE DatiFattura SET NomeDitta = ?, Indirizzo = ?, CAP = ?, [Località] = ?, Provincia = ?, "
                    "Stato = ?, PIva = ?, CFiscale = ? WHERE ") +
            (hotel ? CriterioRiintesta : CriterioRiintestaOgniHotel),
        valori);
    core::FallisciSe("riintesta-documenti");
    modifica.Conferma();
    blocco.Rilascia();
    Registra("Ditta Abituale : aggiornati " + std::to_string(n) + " documenti della ditta " +
             std::to_string(codiceDitta) + " dal " + dataRif + (hotel ? "" : " in ogni hotel"));
    return int(n);
}

DocumentiSpostati SpostaDocumenti(int32_t da, int32_t a, int attesaMs) {
    DocumentiSpostati esito;
    if (da == a) return esito;
    // A file of the invoicing program that is missing holds nothing to move,
    // and is not made by opening it.
    const bool fatture = db::FileExists("Fatture.mdb"), sospesi = db::FileExists("Sospesi.mdb");
    if (!fatture && !sospesi) return esito;
    core::BloccoPrenotazioni blocco;
    Prendi(blocco, attesaMs);
    // Both codes' rows are in scope: on undo the moved rows go back under
    // the source and the receiving company keeps only its own.
    core::ModificaPrenotazione modifica("Acquisizione documenti");
    for (int32_t codice : {da, a}) {
        if (fatture) modifica.Ambito("Fatture.mdb", "DatiFattura", CriterioDocumentiDitta, {codice});
        if (sospesi) modifica.Ambito("Sospesi.mdb", "Sospesi", CriterioDocumentiDitta, {codice});
    }
    modifica.Inizia();
    if (fatture)
        esito.documenti =
            int(db::OpenDatabase("Fatture.mdb")
                    .Execute(std::string("UPDATE DatiFattura SET CodiceDitta = ? WHERE ") + CriterioDocumentiDitta,
                             {a, da}));
    core::FallisciSe("sposta-documenti");
    if (sospesi)
        esito.sospesi = int(db::OpenDatabase("Sospesi.mdb")
                                .Execute(std::string("UPDATE Sospesi SET CodiceDitta = ? WHERE ") + CriterioDocumentiDitta,
                                         {a, da}));
    core::FallisciSe("sposta-sospesi");
    modifica.Conferma();
    blocco.Rilascia();
    Registra("Ditta Abituale : acquisiti " + std::to_string(esito.documenti) + " documenti e " +
             std::to_string(esito.sospesi) + " sospesi dalla ditta " + std::to_string(da) + " alla ditta " +
             std::to_string(a));
    return esito;
}

bool DocumentiDellaDitta(int32_t codice) {
    // The invoicing program's files: a missing one holds nothing, and is not
    // made by opening it.
    for (const auto& [file, tabella] : {std::pair{"Fatture.mdb", "DatiFattura"}, std::pair{"Sospesi.mdb", "Sospesi"}}) {
        if (!db::FileExists(file)) continue;
        if (!db::OpenDatabase(file)
                 .OpenRecordset(std::string("SELECT CodiceDitta FROM ") + tabella + " WHERE " + CriterioDocumentiDitta,
                                {codice})
                 .Eof())
            return true;
    }
    return false;
}

// ---- Documents folder ----

namespace {
constexpr const char* CartellaDocumenti = "Documenti";
constexpr const char* Sentinella = "Documenti\\DocQX.txt";
}  // namespace

std::string PrefissoDocumenti(long long codice) {
    if (codice < 0) return "";
    std::string cifre = std::to_string(codice);
    if (cifre.size() < 5) cifre.insert(0, 5 - cifre.size(), '0');
    return "D" + cifre;
}

std::vector<std::string> ElencoDocumenti(long long codice, bool& ok) {
    ok = true;
    if (files::List(std::string(CartellaDocumenti) + "\\*").empty()) {
        ok = files::MakeFolder(CartellaDocumenti) &&
             files::WriteLines(Sentinella, {"Questo file non deve essere cancellato!"});
    }
    const std::string prefisso = PrefissoDocumenti(codice);
    if (prefisso.empty()) return {};
    return files::List(std::string(CartellaDocumenti) + "\\" + prefisso + "*");
}

// ---- QR-code reader ----

namespace {

// The reader's answer as a JSON object: the members whose value is a text,
// decoded. The reader writes the file while we may already look at it, so a
// line that ends before its object closes is told apart from one that is
// wrong: the first is taken at a later tick, the second never will be.
enum class Lettura { Completa, InCorso, Errata };

class OggettoJson {
public:
    explicit OggettoJson(const std::string& riga) : s_(riga) {}

    Lettura Leggi() {
        Spazi();
        if (Fine()) return Lettura::InCorso;
        if (s_[p_] != '{') return Lettura::Errata;
        const Lettura l = Oggetto(true);
        if (l != Lettura::Completa) return l;
        Spazi();
        return Fine() ? Lettura::Completa : Lettura::Errata;
    }
    // The first member of that key whose value is a text; nullptr otherwise.
    const std::string* Testo(const std::string& chiave) const {
        for (const auto& [k, v] : membri_)
            if (k == chiave) return v ? &*v : nullptr;
        return nullptr;
    }

private:
    bool Fine() const { return p_ >= s_.size(); }
    void Spazi() {
        while (!Fine() && (s_[p_] == ' ' || s_[p_] == '\t' || s_[p_] == '\r' || s_[p_] == '\n')) ++p_;
    }

    // The members of an object or the items of an array, from the opening
    // character to `chiusura`, each read by `elemento`.
    template <typename Elemento>
    Lettura Elenco(char chiusura, Elemento elemento) {
        ++p_;
        Spazi();
        if (Fine()) return Lettura::InCorso;
        if (s_[p_] == chiusura) {
            ++p_;
            return Lettura::Completa;
        }
        for (;;) {
            const Lettura l = elemento();
            if (l != Lettura::Completa) return l;
            Spazi();
            if (Fine()) return Lettura::InCorso;
            if (s_[p_] == chiusura) {
                ++p_;
                return Lettura::Completa;
            }
            if (s_[p_] != ',') return Lettura::Errata;
            ++p_;
            Spazi();
            if (Fine()) return Lettura::InCorso;
        }
    }

    // At '{'; `registra` keeps the members of the outer object only.
    Lettura Oggetto(bool registra) {
        return Elenco('}', [&] {
            if (s_[p_] != '"') return Lettura::Errata;
            std::string chiave;
            Lettura l = Stringa(chiave);
            if (l != Lettura::Completa) return l;
            Spazi();
            if (Fine()) return Lettura::InCorso;
            if (s_[p_] != ':') return Lettura::Errata;
            ++p_;
            Spazi();
            if (Fine()) return Lettura::InCorso;
            std::optional<std::string> valore;
            if (s_[p_] == '"') {
                valore.emplace();
                l = Stringa(*valore);
            } else {
                l = Valore();
            }
            if (l == Lettura::Completa && registra) membri_.emplace_back(std::move(chiave), std::move(valore));
            return l;
        });
    }

    // Any value but a text: skipped.
    Lettura Valore() {
        if (s_[p_] == '{') return Oggetto(false);
        if (s_[p_] == '"') {
            std::string scarto;
            return Stringa(scarto);
        }
        if (s_[p_] == '[') return Elenco(']', [this] { return Valore(); });
        // A number, true, false or null.
        const size_t inizio = p_;
        while (!Fine() && (std::isalnum(static_cast<unsigned char>(s_[p_])) || s_[p_] == '+' || s_[p_] == '-' ||
                           s_[p_] == '.'))
            ++p_;
        if (p_ == inizio) return Lettura::Errata;
        return Fine() ? Lettura::InCorso : Lettura::Completa;
    }

    // Four hex digits of a \u escape into `u`.
    Lettura Esadecimale(char32_t& u) {
        u = 0;
        for (int i = 0; i < 4; ++i, ++p_) {
            if (Fine()) return Lettura::InCorso;
            const char c = s_[p_];
            u <<= 4;
            if (c >= '0' && c <= '9')
                u |= char32_t(c - '0');
            else if (c >= 'a' && c <= 'f')
                u |= char32_t(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                u |= char32_t(c - 'A' + 10);
            else
                return Lettura::Errata;
        }
        return Lettura::Completa;
    }

    static void Carattere(char32_t u, std::string& out) {
        const int b = (u >= 0xD800 && u <= 0xDFFF) ? -1 : text::FromUnicode(u);
        out += b < 0 ? '?' : static_cast<char>(b);
    }

    // At '"': the text up to the closing quote, escapes decoded; a character
    // that 1252 cannot hold becomes "?".
    Lettura Stringa(std::string& out) {
        ++p_;
        for (;;) {
            if (Fine()) return Lettura::InCorso;
            const char c = s_[p_++];
            if (c == '"') return Lettura::Completa;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (Fine()) return Lettura::InCorso;
            const char e = s_[p_++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                char32_t u = 0;
                const Lettura l = Esadecimale(u);
                if (l != Lettura::Completa) return l;
                if (u >= 0xD800 && u <= 0xDBFF && !Fine() && s_[p_] == '\\') {
                    // A character beyond the first plane, which 1252 never
                    // holds, comes as two halves: one "?" for both.
                    if (p_ + 1 >= s_.size()) return Lettura::InCorso;
                    if (s_[p_ + 1] == 'u') {
                        p_ += 2;
                        char32_t basso = 0;
                        const Lettura l2 = Esadecimale(basso);
                        if (l2 != Lettura::Completa) return l2;
                        if (basso >= 0xDC00 && basso <= 0xDFFF) {
                            out += '?';
                            break;
                        }
                        out += '?';
                        u = basso;
                    }
                }
                Carattere(u, out);
                break;
            }
            default: return Lettura::Errata;
            }
        }
    }

    const std::string& s_;
    size_t p_ = 0;
    std::vector<std::pair<std::string, std::optional<std::string>>> membri_;
};

int Dimensione(const char* campo) {
    for (const db::Table* t : db::DeclaredTables("DitteAbituali.mdb"))
        for (const db::FieldDecl& f : t->fields)
            if (f.name == campo) return f.type.size > 0 ? f.type.size : 255;
    return 255;
}

}  // namespace

EsitoQR LeggiRispostaQR(const std::string& riga, RispostaQR& risposta) {
    struct Voce {
        const char* chiave;
        const char* campo;
        std::string RispostaQR::*valore;
    };
    static const Voce voci[] = {
        {"denom", "RagioneSociale", &RispostaQR::denom}, {"ind", "Indirizzo", &RispostaQR::ind},
        {"cap", "CAP", &RispostaQR::cap},                {"com", "Localita", &RispostaQR::com},
        {"prov", "Provincia", &RispostaQR::prov},        {"piva", "PartitaIva", &RispostaQR::piva},
        {"cf", "CodiceFiscale", &RispostaQR::cf},        {"cod", "CodicePA", &RispostaQR::cod},
        {"pec", "EmailPEC", &RispostaQR::pec},
    };
    if (text::Trim(riga).empty()) return EsitoQR::Nessuna;
    OggettoJson oggetto(riga);
    switch (oggetto.Leggi()) {
    case Lettura::InCorso: return EsitoQR::InCorso;
    case Lettura::Errata: return EsitoQR::NonValida;
    case Lettura::Completa: break;
    }
    RispostaQR letta;
    for (const Voce& v : voci) {
        const std::string* valore = oggetto.Testo(v.chiave);
        if (!valore) return EsitoQR::NonValida;
        std::string testo = *valore;
        for (char& c : testo)
            if (static_cast<unsigned char>(c) < 32) c = ' ';
        letta.*v.valore = text::Left(testo, Dimensione(v.campo));
    }
    risposta = letta;
    return EsitoQR::Valida;
}

}  // namespace companies
