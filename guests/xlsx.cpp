#include "guests/xlsx.h"

#include <expat.h>
#include <minizip/unzip.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "guests/formati_numero.h"
#include "guests/libro_in_memoria.h"
#include "guests/trascrizione.h"
#include "platform/text/text.h"

namespace guests {

namespace {

// ---- XML ---------------------------------------------------------------------

// What a part's reader is told as the parser walks it: element names come
// without their prefix ("r:id" is "id"), text already decoded, in UTF-8.
class LettoreParte {
public:
    virtual ~LettoreParte() = default;
    virtual void Inizio(std::string_view nome, const char** attributi) = 0;
    virtual void Fine(std::string_view) {}
    virtual void Testo(std::string_view) {}
};

std::string_view NomeLocale(const char* n) {
    const char* c = std::strchr(n, ':');
    return c ? std::string_view(c + 1) : std::string_view(n);
}

// The value of an attribute by its name without prefix; "" when absent.
std::string Attr(const char** attributi, std::string_view nome) {
    for (const char** a = attributi; a && a[0]; a += 2)
        if (NomeLocale(a[0]) == nome) return a[1];
    return {};
}

// One part parsed as it is expanded, so the time taken grows with its size
// only; a part that is not well-formed XML is refused with the parser's words.
class Parser {
public:
    explicit Parser(LettoreParte& lettore) : p_(XML_ParserCreate("UTF-8")) {
        XML_SetUserData(p_, &lettore);
        XML_SetElementHandler(
            p_,
            [](void* u, const XML_Char* nome, const XML_Char** attr) {
                static_cast<LettoreParte*>(u)->Inizio(NomeLocale(nome), attr);
            },
            [](void* u, const XML_Char* nome) { static_cast<LettoreParte*>(u)->Fine(NomeLocale(nome)); });
        XML_SetCharacterDataHandler(p_, [](void* u, const XML_Char* s, int n) {
            static_cast<LettoreParte*>(u)->Testo(std::string_view(s, static_cast<size_t>(n)));
        });
    }
    ~Parser() { XML_ParserFree(p_); }
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    // False, with Errore() set, at the first fault.
    bool Parte(const char* byte, size_t n, bool ultima) {
        if (XML_Parse(p_, byte, static_cast<int>(n), ultima) != XML_STATUS_ERROR) return true;
        // The cap of the reading process was met: said by whoever set it.
        if (XML_GetErrorCode(p_) == XML_ERROR_NO_MEMORY) throw std::bad_alloc();
        errore_ = std::string(XML_ErrorString(XML_GetErrorCode(p_))) + " (riga " +
                  std::to_string(XML_GetCurrentLineNumber(p_)) + ", colonna " +
                  std::to_string(XML_GetCurrentColumnNumber(p_) + 1) + ")";
        return false;
    }
    const std::string& Errore() const { return errore_; }

private:
    XML_Parser p_;
    std::string errore_;
};

// ---- zip ---------------------------------------------------------------------

// What one part may expand to: 64 MB and a KB for each byte of the file,
// never beyond 1 GB. Deflate packs at most some thousand bytes into one, so
// only a part made of the same bytes over and over comes near it; and the
// reading holds a worksheet's cells in several times the XML that writes
// them, so any part whose cells the memory cap of the reading
// (libro_separato.cpp) lets it hold is within it. A part past it is refused
// saying so, whatever it is made of (blanks cost the reading time alone).
constexpr uint64_t MB = uint64_t(1) << 20;
uint64_t EspansioneMassima(uint64_t dimensione) {
    return std::min<uint64_t>(1024 * MB, 64 * MB + 1024 * dimensione);
}

// The members of a zip archive, by name; each is expanded only when read.
class Zip {
public:
    explicit Zip(const std::filesystem::path& file) : z_(unzOpen64(file.c_str())) {
        std::error_code ec;
        dimensione_ = std::filesystem::file_size(file, ec);
        if (ec) dimensione_ = 0;
        if (!z_) return;
        char nome[1024];
        for (int r = unzGoToFirstFile(z_); r == UNZ_OK; r = unzGoToNextFile(z_)) {
            unz_file_info64 info{};
            if (unzGetCurrentFileInfo64(z_, &info, nome, sizeof nome, nullptr, 0, nullptr, 0) != UNZ_OK) return;
            membri_.emplace(nome, info.uncompressed_size);
        }
    }
    ~Zip() {
        if (z_) unzClose(z_);
    }
    Zip(const Zip&) = delete;
    Zip& operator=(const Zip&) = delete;

    bool Valido() const { return !membri_.empty(); }
    bool Esiste(const std::string& nome) const { return membri_.count(nome) > 0; }
    // Expands the member into the parser; "" when it was read whole and
    // parsed, else why not, in a sentence for the user.
    std::string Leggi(const std::string& nome, LettoreParte& lettore) {
        const std::string guasta = "La parte " + nome + " del file è danneggiata";
        auto it = membri_.find(nome);
        if (it == membri_.end()) return "Nel file manca la parte " + nome + ".";
        if (unzLocateFile(z_, nome.c_str(), 1) != UNZ_OK || unzOpenCurrentFile(z_) != UNZ_OK) return guasta + ".";
        Parser xml(lettore);
        std::vector<char> buffer(64 << 10);
        uint64_t letti = 0;
        std::string errore;
        for (;;) {
            const int n = unzReadCurrentFile(z_, buffer.data(), static_cast<unsigned>(buffer.size()));
            if (n < 0) {
                errore = guasta + ".";
                break;
            }
            letti += static_cast<uint64_t>(n);
            if (letti > EspansioneMassima(dimensione_)) {
                errore = "La parte " + nome + " del file si espande oltre i " +
                         std::to_string(EspansioneMassima(dimensione_) / MB) + " MB ammessi per un file di " +
                         text::Format(double(dimensione_), "#,##0") + " byte.";
                break;
            }
            // A member that expands beyond the size it declares is damaged.
            if (letti > it->second) {
                errore = guasta + ".";
                break;
            }
            if (!xml.Parte(buffer.data(), static_cast<size_t>(n), n == 0)) {
                errore = "La parte " + nome + " del file non è XML valido: " + xml.Errore() + ".";
                break;
            }
            if (n == 0) break;
        }
        // Only a member read to its end has its checksum compared.
        if (unzCloseCurrentFile(z_) != UNZ_OK && errore.empty()) errore = guasta + ".";
        return errore;
    }

private:
    unzFile z_;
    uint64_t dimensione_ = 0;  // of the file, in bytes
    std::map<std::string, uint64_t> membri_;
};

// A relationship's target as the part's name in the zip: relative to the
// folder of the part whose relationships name it (`cartella`, "xl/" for the
// usual workbook), or from the archive's root when it starts with "/"; its
// "." and ".." steps walked and its escaped characters ("%20") decoded, as
// the package's names are. A target that climbs above the root is named as
// written: no part has that name.
std::string Bersaglio(const std::string& cartella, const std::string& d) {
    std::string decodificato;
    for (size_t i = 0; i < d.size(); ++i) {
        int alto = 0, basso = 0;
        const auto cifra = [](char c, int& v) {
            if (c >= '0' && c <= '9') return v = c - '0', true;
            if (c >= 'a' && c <= 'f') return v = c - 'a' + 10, true;
            if (c >= 'A' && c <= 'F') return v = c - 'A' + 10, true;
            return false;
        };
        if (d[i] == '%' && i + 2 < d.size() && cifra(d[i + 1], alto) && cifra(d[i + 2], basso)) {
            decodificato += char(alto * 16 + basso);
            i += 2;
        } else {
            decodificato += d[i];
        }
    }
    const std::string intero = decodificato[0] == '/' ? decodificato.substr(1) : cartella + decodificato;
    std::vector<std::string> passi;
    size_t da = 0;
    for (;;) {
        const size_t a = intero.find('/', da);
        const std::string passo = intero.substr(da, a == std::string::npos ? std::string::npos : a - da);
        if (passo == "..") {
            if (passi.empty()) return d;
            passi.pop_back();
        } else if (!passo.empty() && passo != ".") {
            passi.push_back(passo);
        }
        if (a == std::string::npos) break;
        da = a + 1;
    }
    std::string nome;
    for (const std::string& p : passi) nome += (nome.empty() ? "" : "/") + p;
    return nome;
}

// The folder of a part ("xl/" for "xl/workbook.xml"), and the part that
// holds its relationships ("xl/_rels/workbook.xml.rels").
std::string Cartella(const std::string& parte) {
    const size_t barra = parte.rfind('/');
    return barra == std::string::npos ? std::string() : parte.substr(0, barra + 1);
}
std::string RelazioniDi(const std::string& parte) {
    return Cartella(parte) + "_rels/" + parte.substr(Cartella(parte).size()) + ".rels";
}

// Whether a relationship's type ends with `/tipo`.
bool DiTipo(const std::string& tipo, std::string_view fine) {
    return tipo.size() > fine.size() && tipo.compare(tipo.size() - fine.size(), fine.size(), fine) == 0 &&
           tipo[tipo.size() - fine.size() - 1] == '/';
}

// The relationships of the workbook: worksheet parts by relationship id,
// and the parts of its shared strings and its styles, wherever the
// workbook keeps them ("" when it names none). Chart sheets have a
// relationship of another type: they are not listed.
class Relazioni : public LettoreParte {
public:
    explicit Relazioni(std::string cartella) : cartella_(std::move(cartella)) {}
    std::map<std::string, std::string> parti;
    std::string condivise, stili;
    void Inizio(std::string_view nome, const char** a) override {
        if (nome != "Relationship") return;
        const std::string tipo = Attr(a, "Type");
        const std::string d = Attr(a, "Target");
        if (d.empty()) return;
        if (DiTipo(tipo, "sharedStrings")) condivise = Bersaglio(cartella_, d);
        else if (DiTipo(tipo, "styles")) stili = Bersaglio(cartella_, d);
        else if (tipo.empty() || DiTipo(tipo, "worksheet")) parti[Attr(a, "Id")] = Bersaglio(cartella_, d);
    }

private:
    std::string cartella_;
};

// The package's own relationships: the part that holds the workbook.
class Documento : public LettoreParte {
public:
    std::string libro;
    void Inizio(std::string_view nome, const char** a) override {
        const std::string d = Attr(a, "Target");
        if (nome == "Relationship" && libro.empty() && !d.empty() && DiTipo(Attr(a, "Type"), "officeDocument"))
            libro = Bersaglio("", d);
    }
};

// The workbook's tabs in order (name and relationship id), and the date
// system its day numbers count in.
class Schede : public LettoreParte {
public:
    std::vector<std::pair<std::string, std::string>> schede;
    bool sistema1904 = false;
    void Inizio(std::string_view nome, const char** a) override {
        if (nome == "sheet") schede.emplace_back(Attr(a, "name"), Attr(a, "id"));
        else if (nome == "workbookPr") sistema1904 = Vero(Attr(a, "date1904"));
    }

private:
    // An XML Schema boolean.
    static bool Vero(const std::string& v) { return v == "1" || v == "true"; }
};

// The text of a string, shared or inline: every <t> of it, rich runs
// included, joined; a phonetic run (<rPh>, a reading of the text above it)
// is no part of it.
class TestoStringa {
public:
    void Inizio(std::string_view nome) {
        if (nome == "rPh") ++fonetica_;
        else if (nome == "t" && fonetica_ == 0) ++testo_;
    }
    void Fine(std::string_view nome) {
        if (nome == "rPh" && fonetica_ > 0) --fonetica_;
        else if (nome == "t" && testo_ > 0) --testo_;
    }
    // Whether the text given is the string's.
    bool Dentro() const { return testo_ > 0; }

private:
    int testo_ = 0, fonetica_ = 0;
};

// The shared strings, each the text of an <si>.
class Condivise : public LettoreParte {
public:
    std::vector<std::string> testi;
    void Inizio(std::string_view nome, const char**) override {
        if (nome == "si") dentro_ = true, corrente_.clear();
        else if (dentro_) stringa_.Inizio(nome);
    }
    void Fine(std::string_view nome) override {
        if (nome == "si" && dentro_) dentro_ = false, testi.push_back(std::move(corrente_)), corrente_.clear();
        else if (dentro_) stringa_.Fine(nome);
    }
    void Testo(std::string_view s) override {
        if (stringa_.Dentro()) corrente_ += s;
    }

private:
    bool dentro_ = false;
    TestoStringa stringa_;
    std::string corrente_;
};

// The number formats and, for each cell style, the format it shows with.
class Stili : public LettoreParte {
public:
    std::map<int, std::string> formati;
    std::vector<int> stili;
    void Inizio(std::string_view nome, const char** a) override {
        if (nome == "numFmt") formati[std::atoi(Attr(a, "numFmtId").c_str())] = Attr(a, "formatCode");
        else if (nome == "cellXfs") ++dentro_;
        else if (nome == "xf" && dentro_ > 0) stili.push_back(std::atoi(Attr(a, "numFmtId").c_str()));
    }
    void Fine(std::string_view nome) override {
        if (nome == "cellXfs" && dentro_ > 0) --dentro_;
    }

private:
    int dentro_ = 0;
};

// A row's number ("10"); nullopt when it is none.
std::optional<uint32_t> NumeroRiga(std::string_view testo) {
    uint32_t riga = 0;
    const auto [fine, ec] = std::from_chars(testo.data(), testo.data() + testo.size(), riga);
    if (ec != std::errc() || fine != testo.data() + testo.size() || riga == 0) return std::nullopt;
    return riga;
}

// A cell's place as its key in the worksheet's map.
uint64_t Posto(uint32_t riga, int colonna) { return uint64_t(riga) << 16 | uint64_t(colonna); }

// The last row a worksheet of the format can have.
constexpr uint32_t UltimaRigaDelFormato = 1048576;

// A cell's reference ("B2", "ab10") as its key in the worksheet's map;
// nullopt when it is none.
std::optional<uint64_t> Chiave(std::string_view rif) {
    auto lettera = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    size_t lettere = 0;
    while (lettere < rif.size() && lettera(rif[lettere])) ++lettere;
    const int colonna = IndiceColonna(rif.substr(0, lettere));
    const std::optional<uint32_t> riga = NumeroRiga(rif.substr(lettere));
    if (colonna < 0 || !riga) return std::nullopt;
    return Posto(*riga, colonna);
}

// What a worksheet writes of one cell: its type and style, its value (<v>)
// and the text of its inline string, whether it has a value and a formula.
struct CellaScritta {
    std::string tipo, stile, v, testi;
    bool valore = false, formula = false;
};

// A workbook whose worksheets are read when chosen; shared strings and
// styles once for all.
class Xlsx : public LibroInMemoria {
public:
    explicit Xlsx(const std::filesystem::path& file) : zip_(file) {}

    bool Valido() const { return zip_.Valido(); }

    // False when the workbook lists no worksheet, when a part it needs is
    // not well-formed (Errore) or when none of its worksheets can be read.
    // What a part expands to is not weighed here: what reading it costs is
    // bounded by the caps of the process that reads (libro_separato.cpp).
    bool Apri() {
        // The workbook is where the package's relationships say; a package
        // without them keeps it where every spreadsheet program does.
        std::string libro = "xl/workbook.xml";
        if (zip_.Esiste("_rels/.rels")) {
            Documento documento;
            if (!Leggi("_rels/.rels", documento)) return false;
            if (!documento.libro.empty()) libro = documento.libro;
        }
        for (const std::string& parte : {libro, RelazioniDi(libro)})
            if (!zip_.Esiste(parte)) return errore_ = "Nel file manca la parte " + parte + ".", false;
        Relazioni rels(Cartella(libro));
        Schede schede;
        if (!Leggi(RelazioniDi(libro), rels) || !Leggi(libro, schede)) return false;
        sistema1904_ = schede.sistema1904;
        for (const auto& [nome, id] : schede.schede) {
            auto it = rels.parti.find(id);
            if (it != rels.parti.end()) fogli_.push_back({NomeFoglio(nome), it->second});
        }
        Condivise ss;
        if (!rels.condivise.empty() && !Leggi(rels.condivise, ss)) return false;
        condivise_ = std::move(ss.testi);
        ContaCondivise(condivise_.size());
        Stili st;
        if (!rels.stili.empty() && !Leggi(rels.stili, st)) return false;
        formati_ = std::move(st.formati);
        stili_ = std::move(st.stili);
        if (fogli_.empty()) return errore_ = "Il file non contiene fogli di lavoro.", false;
        if (!ApriFogli()) return errore_ = MotivoFoglio(), false;
        return true;
    }
    const std::string& Errore() const { return errore_; }

    std::vector<std::string> Fogli() override {
        std::vector<std::string> nomi;
        for (const auto& f : fogli_) nomi.push_back(f.nome);
        return nomi;
    }

    bool ScegliFoglio(int posizione) override {
        if (posizione < 1 || posizione > static_cast<int>(fogli_.size())) return false;
        Celle celle(*this);
        if (!Leggi(fogli_[posizione - 1].parte, celle) || !(errore_ = celle.errore).empty()) {
            NotaMotivoFoglio(errore_);
            return false;
        }
        Corrente(std::move(celle.celle));
        return true;
    }

protected:
    const std::string& Condivisa(size_t posizione) const override { return condivise_[posizione]; }

private:
    // The cells of a worksheet, by row and column. A reference is optional
    // in the format: a row without its number follows the one before, and a
    // cell without its reference the cell before in its row (the first, in
    // column A).
    class Celle : public LettoreParte {
    public:
        explicit Celle(Xlsx& libro) : libro_(libro) {}
        CelleFoglio celle;
        // Why the worksheet cannot be read, naming the first cell (or row)
        // that cannot; "" while every one so far could.
        std::string errore;
        void Inizio(std::string_view nome, const char** a) override {
            if (!errore.empty()) return;
            if (nome == "row") {
                const std::string r = Attr(a, "r");
                const std::optional<uint32_t> numero = NumeroRiga(r);
                if (!r.empty() && !numero)
                    return Guasto("La riga \"" + r + "\" del foglio non ha un numero di riga valido");
                riga_ = numero ? *numero : riga_ + 1;
                colonna_ = -1;
                if (riga_ > UltimaRigaDelFormato)
                    return Guasto("Il foglio ha la riga " + text::Format(double(riga_), "#,##0") +
                                  ", oltre l'ultima che il formato ammette (" +
                                  text::Format(double(UltimaRigaDelFormato), "#,##0") + ")");
            } else if (nome == "c") {
                dentro_ = true;
                rif_ = Attr(a, "r");
                cella_ = {};
                cella_.tipo = Attr(a, "t"), cella_.stile = Attr(a, "s");
                stringa_ = {};
            } else if (dentro_ && nome == "v") {
                ++inV_;
                cella_.valore = true;
            } else if (dentro_ && nome == "f") {
                cella_.formula = true;
            } else if (dentro_) {
                stringa_.Inizio(nome);
            }
        }
        void Fine(std::string_view nome) override {
            if (!errore.empty()) return;
            if (nome == "v" && inV_ > 0) --inV_;
            else if (nome == "c" && dentro_) {
                dentro_ = false;
                const std::optional<uint64_t> chiave = rif_.empty() ? Seguente() : Chiave(rif_);
                if (!chiave) {
                    if (!rif_.empty()) return Guasto("La cella \"" + rif_ + "\" non ha un riferimento valido");
                    return Guasto("Una cella della riga " + std::to_string(riga_) + " non ha posto nel foglio");
                }
                riga_ = uint32_t(*chiave >> 16), colonna_ = int(*chiave & 0xFFFF);
                const std::string rif = Riferimento(riga_, colonna_);
                if (riga_ > UltimaRigaDelFormato)
                    return Guasto("La cella " + rif + " è oltre l'ultima riga che il formato ammette (" +
                                  text::Format(double(UltimaRigaDelFormato), "#,##0") + ")");
                // A cell the worksheet gives twice would keep one of two
                // values in silence.
                const auto [posto, nuova] = celle.try_emplace(*chiave);
                if (!nuova) return Guasto(DueVolte(rif));
                const std::string perche = libro_.Valuta(cella_, rif, posto->second);
                if (!perche.empty()) return Guasto(perche);
            } else if (dentro_) {
                stringa_.Fine(nome);
            }
        }
        void Testo(std::string_view s) override {
            if (inV_ > 0) cella_.v += s;
            else if (stringa_.Dentro()) cella_.testi += s;
        }

    private:
        void Guasto(std::string perche) { errore = perche + ": il file è danneggiato."; }

        // The place of a cell without a reference; nullopt past the last
        // column, or outside any row.
        std::optional<uint64_t> Seguente() const {
            if (riga_ == 0 || colonna_ + 1 >= ColonneDelFoglio) return std::nullopt;
            return Posto(riga_, colonna_ + 1);
        }
        static constexpr int ColonneDelFoglio = 16384;

        Xlsx& libro_;
        bool dentro_ = false;
        int inV_ = 0;
        uint32_t riga_ = 0;  // the row under way: its number, 0 before the first
        int colonna_ = -1;   // the column of the row's last cell, -1 before its first
        std::string rif_;
        CellaScritta cella_;    // the cell under way
        TestoStringa stringa_;  // its inline string
    };

    bool Leggi(const std::string& parte, LettoreParte& lettore) {
        errore_ = zip_.Leggi(parte, lettore);
        return errore_.empty();
    }

    // A cell's value as the spreadsheet shows it, into `v`; or why the cell
    // (`rif`, as "B2") cannot be read, in words for the user. Every cell of
    // every worksheet passes here: what the file does not carry, or carries
    // in a form the format does not allow, is never read as empty or as a
    // guess.
    std::string Valuta(const CellaScritta& c, const std::string& rif, ValoreCella& v) const {
        const std::string cella = "La cella " + rif;
        // Style 0 is the default one, which a workbook without styles has too.
        size_t stile = 0;
        if (!c.stile.empty()) {
            const auto [fine, ec] = std::from_chars(c.stile.data(), c.stile.data() + c.stile.size(), stile);
            if (ec != std::errc() || fine != c.stile.data() + c.stile.size() || (stile > 0 && stile >= stili_.size()))
                return StileMancante(rif, c.stile, stili_.size());
        }
        // A formula is never worked out here: its result is what the file
        // saved with it, and a file saved without it has no value to read.
        if (c.formula && (!c.valore || (c.v.empty() && c.tipo != "str")))
            return FormulaSenzaRisultato(rif);
        if (c.tipo == "s") {
            // A cell shows a shared string by its position.
            size_t i = 0;
            const auto [fine, ec] = std::from_chars(c.v.data(), c.v.data() + c.v.size(), i);
            if (c.v.empty() || ec != std::errc() || fine != c.v.data() + c.v.size() || i >= condivise_.size())
                return CondivisaMancante(rif, c.v, condivise_.size());
            v.condivisa = int32_t(i);
            return {};
        }
        std::string testo;
        if (c.tipo == "inlineStr") {
            testo = c.testi;
        } else if (c.tipo == "str" || c.tipo == "e") {
            testo = c.v;
        } else if (c.tipo == "b") {
            if (c.valore)
                if (std::string perche = ValoreLogico(rif, c.v, testo); !perche.empty()) return perche;
        } else if (c.tipo == "d") {
            testo = DataIso(c.v);
        } else if (!c.v.empty()) {
            // Never the host locale's decimal comma: the part always writes ".".
            double x = 0;
            const auto [fine, ec] = std::from_chars(c.v.data(), c.v.data() + c.v.size(), x);
            if (ec != std::errc() || fine != c.v.data() + c.v.size())
                return cella + " non ha un numero leggibile (\"" + c.v + "\")";
            const int formato = stile < stili_.size() ? stili_[stile] : 0;
            if (std::string perche = NumeroMostrato(x, formato, formati_, sistema1904_, rif, testo); !perche.empty())
                return perche;
        }
        v.testo = Trascrivi1252(testo, v.perso);
        return {};
    }

    struct Foglio {
        std::string nome, parte;
    };
    Zip zip_;
    std::vector<Foglio> fogli_;
    std::vector<std::string> condivise_;
    std::map<int, std::string> formati_;
    std::vector<int> stili_;  // cell style index -> number format id
    bool sistema1904_ = false;  // day numbers count from 01/01/1904
    std::string errore_;  // why the last part could not be read
};

}  // namespace

std::unique_ptr<LibroExcel> ApriXlsx(const std::filesystem::path& file, std::string* motivo) {
    if (motivo) motivo->clear();
    auto libro = std::make_unique<Xlsx>(file);
    if (!libro->Valido()) {
        if (motivo) *motivo = "Il file non è una cartella di lavoro Excel (.xls o .xlsx) leggibile.";
        return nullptr;
    }
    if (!libro->Apri()) {
        if (motivo) *motivo = libro->Errore();
        return nullptr;
    }
    return libro;
}

}  // namespace guests
