// The connection to the data server: prepared statements per text and
// parameter types, held-back transaction commands, statements pipelined with
// their savepoints, and the reading of values as the SQLite backend reads them.
#include "platform/db/pg_sessione.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/db/detail.h"
#include "platform/db/pg_errori.h"
#include "platform/text/text.h"

namespace db::pg {

struct Variante {
    std::vector<Oid> firma;
    std::string nome;
    bool preparata = false;
};

struct Istruzione {
    std::string sql;
    std::vector<TipoParam> kinds;
    std::vector<Variante> varianti;  // mostly one
    long long uso = 0;
    bool ognivolta = false;  // planned for each run's values, never kept prepared
};

namespace {

// Whether the text compares a parameter by order (<, <=, >, >=, BETWEEN,
// also as a row or through jet.key). A misreading (a "<" in a string) only
// changes the plan.
bool ConfrontoDiOrdine(std::string_view sql) {
    const auto param = [&](size_t j) {
        for (;;) {
            while (j < sql.size() && (sql[j] == ' ' || sql[j] == '(')) ++j;
            if (sql.substr(j, 8) != "jet.key(") break;
            j += 8;
        }
        return j < sql.size() && sql[j] == '$';
    };
    const auto paramPrima = [&](size_t j) {  // j: just before the operator
        while (j > 0 && (sql[j - 1] == ' ' || sql[j - 1] == ')')) --j;
        const size_t cifre = j;
        while (j > 0 && sql[j - 1] >= '0' && sql[j - 1] <= '9') --j;
        return j < cifre && j > 0 && sql[j - 1] == '$';
    };
    for (size_t i = 0; i < sql.size(); ++i) {
        const char ch = sql[i];
        if (ch == '<' || ch == '>') {
            if (ch == '<' && i + 1 < sql.size() && sql[i + 1] == '>') {
                ++i;
                continue;
            }
            const size_t dopo = i + 1 < sql.size() && sql[i + 1] == '=' ? i + 2 : i + 1;
            if (param(dopo) || paramPrima(i)) return true;
        } else if (ch == 'B' && sql.substr(i, 8) == "BETWEEN " && param(i + 8)) {
            return true;
        }
    }
    return false;
}

// Whether the text is planned for each run's values rather than kept
// prepared. The plan kept for any value guesses how many rows a comparison
// by order keeps: with a LIMIT it walks the row order filtering the whole
// table when the value leaves few rows (the next booking after the last
// one). Other texts keep their plan: planning each run costs more than it
// saves (a page of rows continued from a key, a list of a hundred numbers).
bool PianoPerValori(std::string_view sql) {
    return sql.find(" LIMIT ") != std::string_view::npos && ConfrontoDiOrdine(sql);
}

// The automatic savepoint around each statement of a transaction; the
// nested levels use "sp2", "sp3" ...
constexpr const char* kSalva = "SAVEPOINT sa";
constexpr const char* kRilascia = "RELEASE SAVEPOINT sa";
constexpr const char* kRipristina = "ROLLBACK TO SAVEPOINT sa; RELEASE SAVEPOINT sa";

bool Riuscito(const PGresult* r) {
    if (!r) return false;
    const ExecStatusType st = PQresultStatus(r);
    return st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK || st == PGRES_EMPTY_QUERY;
}

std::string_view Stato(const PGresult* r) {
    const char* s = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    return s ? std::string_view(s) : std::string_view();
}

Oid OidPerTipo(TipoParam k) {
    switch (k) {
    case TipoParam::Testo: return kOidText;
    case TipoParam::Intero: return kOidInt8;
    case TipoParam::Reale: return kOidFloat8;
    case TipoParam::Valuta: return kOidNumeric;
    case TipoParam::Sconosciuto: break;
    }
    return 0;
}

Oid OidPerCampo(FieldType t) {
    switch (t.kind) {
    case Kind::Text:
    case Kind::Memo:
    case Kind::Date: return kOidText;
    case Kind::Byte:
    case Kind::Integer:
    case Kind::Long:
    case Kind::Counter:
    case Kind::YesNo:
    case Kind::Currency: return kOidInt8;
    case Kind::Single:
    case Kind::Double: return kOidFloat8;
    case Kind::Unknown: break;
    }
    return 0;
}

}  // namespace

std::string TestoDouble(double d) {
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, r.ptr);
}

namespace {

// A double as SQLite turns it into text when it meets a text column ("12.0").
std::string TestoSqlite(double d) {
    if (std::isnan(d)) return "";
    if (std::isinf(d)) return d > 0 ? "Inf" : "-Inf";
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", d);
    std::string s = buf;
    const size_t e = s.find('e');
    const size_t mant = e == std::string::npos ? s.size() : e;
    if (s.substr(0, mant).find('.') == std::string::npos) s.insert(mant, ".0");
    return s;
}

// What SQLite's numeric affinity makes of a text: an integer, another
// number, or nothing. `t` is trimmed of blanks.
enum class Numero { No, Intero, Decimale };
Numero ComeNumero(std::string_view& t) {
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t cifre = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++cifre;
    bool decimale = false;
    if (i < t.size() && t[i] == '.') {
        decimale = true;
        ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++cifre;
    }
    if (cifre == 0) return Numero::No;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        decimale = true;
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        size_t esp = 0;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++esp;
        if (esp == 0) return Numero::No;
    }
    if (i != t.size()) return Numero::No;
    if (!decimale) {
        long long v = 0;
        const char* b = t.data() + (t[0] == '+' ? 1 : 0);
        const auto r = std::from_chars(b, t.data() + t.size(), v);
        if (r.ec != std::errc()) return Numero::Decimale;  // beyond 64 bits
        return Numero::Intero;
    }
    return Numero::Decimale;
}

bool Ascii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

long long LeggiIntero(const char* s, int n) {
    if (n > 0 && (s[0] == 't' || s[0] == 'f') && n == 1) return s[0] == 't' ? 1 : 0;
    long long v = 0;
    const auto r = std::from_chars(s, s + n, v);
    if (r.ec == std::errc::result_out_of_range) {
        double d = 0;
        std::from_chars(s, s + n, d);
        return d < 0 ? INT64_MIN : INT64_MAX;
    }
    return v;
}

double LeggiReale(const char* s, int n) {
    if (n == 1 && (s[0] == 't' || s[0] == 'f')) return s[0] == 't' ? 1 : 0;
    double d = 0;
    std::from_chars(s, s + n, d);
    return d;
}


int Esadecimale(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

std::string Byte(const char* s, int n) {
    if (n < 2 || s[0] != '\\' || s[1] != 'x') return std::string(s, static_cast<size_t>(n));
    std::string out;
    out.reserve(static_cast<size_t>(n - 2) / 2);
    for (int i = 2; i + 1 < n; i += 2) out += static_cast<char>(Esadecimale(s[i]) * 16 + Esadecimale(s[i + 1]));
    return out;
}

// ---- sessions of the process ----------------------------------------------------------------

std::vector<Sessione*>& Registro() {
    static auto* r = new std::vector<Sessione*>;  // reached from the fork handler: never destroyed
    return *r;
}

std::map<std::string, std::shared_ptr<Sessione>>& Aperte() {
    static std::map<std::string, std::shared_ptr<Sessione>> m;
    return m;
}

}  // namespace

// In the child of a fork: the inherited connections belong to the parent. The
// child's copy of each socket is closed (the parent's stays open), the libpq
// structure is left alone (PQfinish would write to the parent's session), and
// the child connects anew at its first use.
void DopoForkNelFiglio() {
    for (Sessione* s : Registro()) {
        if (!s->conn_) continue;
        const int fd = PQsocket(s->conn_);
        if (fd >= 0) ::close(fd);
        s->conn_ = nullptr;
    }
}

std::vector<int> PidSessioniDati() {
    std::vector<int> pid;
    for (Sessione* s : Registro())
        if (s->conn_ && PQstatus(s->conn_) == CONNECTION_OK) pid.push_back(PQbackendPID(s->conn_));
    return pid;
}

std::vector<TipoParam> TipiParam(const std::vector<int>& kinds) {
    std::vector<TipoParam> k;
    k.reserve(kinds.size());
    for (int x : kinds) k.push_back(x >= 0 && x <= 4 ? static_cast<TipoParam>(x) : TipoParam::Sconosciuto);
    return k;
}

// ---- Comando ---------------------------------------------------------------------------------

Comando::Comando(Sessione* s, std::shared_ptr<Istruzione> istr) : s_(s), istr_(std::move(istr)) {}

Comando::Comando(Comando&& o) noexcept
    : s_(o.s_), istr_(std::move(o.istr_)), params_(std::move(o.params_)), res_(o.res_), row_(o.row_),
      eseguito_(o.eseguito_) {
    o.res_ = nullptr;
}

Comando& Comando::operator=(Comando&& o) noexcept {
    if (this != &o) {
        PQclear(res_);
        s_ = o.s_;
        istr_ = std::move(o.istr_);
        params_ = std::move(o.params_);
        res_ = o.res_;
        row_ = o.row_;
        eseguito_ = o.eseguito_;
        o.res_ = nullptr;
    }
    return *this;
}

Comando::~Comando() { PQclear(res_); }

Comando::Param& Comando::At(int i) {
    if (i < 1 || i > 65535) throw Error(3061, "Parametro " + std::to_string(i) + " inesistente: " + text::FromUtf8(istr_->sql));
    if (static_cast<size_t>(i) > params_.size()) params_.resize(static_cast<size_t>(i));
    Param& p = params_[static_cast<size_t>(i - 1)];
    p.impostato = true;
    return p;
}

TipoParam Comando::Kind(int i) const {
    const auto& k = istr_->kinds;
    return static_cast<size_t>(i) <= k.size() ? k[static_cast<size_t>(i - 1)] : TipoParam::Sconosciuto;
}

void Comando::Bind(int i, const Value& v) {
    Param& p = At(i);
    const TipoParam k = Kind(i);
    p.null = false;
    switch (v.GetType()) {
    case Value::Type::Null:
        p.null = true;
        p.tipo = OidPerTipo(k);
        p.testo.clear();
        return;
    case Value::Type::Long:
        p.tipo = k == TipoParam::Testo ? kOidText : kOidInt8;
        p.testo = std::to_string(v.AsLong());
        return;
    case Value::Type::Double: {
        const double d = v.AsDouble();
        if (k == TipoParam::Testo) {
            p.tipo = kOidText;
            p.testo = TestoSqlite(d);
        } else {
            p.tipo = k == TipoParam::Valuta && std::isfinite(d) ? kOidNumeric : kOidFloat8;
            p.testo = TestoDouble(d);
        }
        return;
    }
    case Value::Type::Currency: {
        const text::Currency c = v.AsCurrency();
        if (k == TipoParam::Testo) {
            p.tipo = kOidText;
            p.testo = TestoSqlite(c.ToDouble());
        } else {
            p.tipo = kOidNumeric;
            p.testo = c.ToString();
        }
        return;
    }
    case Value::Type::Text: {
        const std::string s = v.AsString();
        if (k == TipoParam::Intero || k == TipoParam::Reale || k == TipoParam::Valuta) {
            std::string_view t = s;
            switch (ComeNumero(t)) {
            case Numero::Intero: p.tipo = k == TipoParam::Reale ? kOidFloat8 : kOidInt8; break;
            case Numero::Decimale: p.tipo = k == TipoParam::Reale ? kOidFloat8 : kOidNumeric; break;
            case Numero::No:
                p.tipo = k == TipoParam::Reale ? kOidFloat8 : kOidNumeric;
                t = "NaN";
                break;
            }
            p.testo.assign(t);
            return;
        }
        p.tipo = kOidText;
        p.testo = Ascii(s) ? s : text::ToUtf8(s);
        return;
    }
    }
}

void Comando::BindStored(int i, const Value& v, FieldType type) {
    Param& p = At(i);
    p.null = false;
    switch (v.GetType()) {
    case Value::Type::Null:
        p.null = true;
        p.tipo = OidPerCampo(type);
        p.testo.clear();
        return;
    case Value::Type::Currency:
        if (type.kind == Kind::Currency) {
            p.tipo = kOidInt8;
            p.testo = std::to_string(v.AsCurrency().Raw());
        } else {
            p.tipo = kOidFloat8;
            p.testo = TestoDouble(v.AsCurrency().ToDouble());
        }
        return;
    case Value::Type::Long:
        p.tipo = kOidInt8;
        p.testo = std::to_string(v.AsLong());
        return;
    case Value::Type::Double:
        p.tipo = kOidFloat8;
        p.testo = TestoDouble(v.AsDouble());
        return;
    case Value::Type::Text: {
        const std::string s = v.AsString();
        p.tipo = kOidText;
        p.testo = Ascii(s) ? s : text::ToUtf8(s);
        return;
    }
    }
}

void Comando::BindInt(int i, long long v) {
    Param& p = At(i);
    p.null = false;
    p.tipo = kOidInt8;
    p.testo = std::to_string(v);
}

void Comando::BindText(int i, std::string_view utf8) {
    Param& p = At(i);
    p.null = false;
    p.tipo = kOidText;
    p.testo.assign(utf8);
}

void Comando::BindIds(int i, const std::vector<long long>& ids) {
    Param& p = At(i);
    p.null = false;
    p.tipo = kOidInt8Array;
    p.testo = "{";
    for (size_t k = 0; k < ids.size(); ++k) {
        if (k) p.testo += ',';
        p.testo += std::to_string(ids[k]);
    }
    p.testo += '}';
}

void Comando::BindNull(int i) {
    Param& p = At(i);
    p.null = true;
    p.tipo = OidPerTipo(Kind(i));
    p.testo.clear();
}

void Comando::BindRaw(int i, const Grezzo& v) {
    Param& p = At(i);
    p.null = v.null;
    p.tipo = v.tipo;
    p.testo = v.testo;
}

bool Comando::Step() {
    if (!eseguito_) {
        s_->Esegui(*this);
        eseguito_ = true;
        row_ = -1;
    }
    if (!res_) return false;
    const int n = PQntuples(res_);
    if (row_ + 1 < n) {
        ++row_;
        return true;
    }
    row_ = n;
    return false;
}

void Comando::Reset() {
    PQclear(res_);
    res_ = nullptr;
    eseguito_ = false;
    row_ = -1;
}

int Comando::Columns() const { return res_ ? PQnfields(res_) : 0; }
int Comando::Rows() const { return res_ ? PQntuples(res_) : 0; }
const char* Comando::ColumnName(int col) const { return res_ ? PQfname(res_, col) : ""; }
Oid Comando::ColumnOid(int col) const { return res_ ? PQftype(res_, col) : 0; }
Oid Comando::ColumnTable(int col) const { return res_ ? PQftable(res_, col) : 0; }
int Comando::ColumnTableColumn(int col) const { return res_ ? PQftablecol(res_, col) : 0; }

const char* Comando::Cell(int col) const {
    if (!res_ || row_ < 0 || row_ >= PQntuples(res_) || col < 0 || col >= PQnfields(res_))
        throw Error(3021, "Nessun record corrente.");
    return PQgetvalue(res_, row_, col);
}

bool Comando::IsNull(int col) const {
    Cell(col);
    return PQgetisnull(res_, row_, col) != 0;
}

long long Comando::Int(int col) const {
    const char* s = Cell(col);
    return LeggiIntero(s, PQgetlength(res_, row_, col));
}

double Comando::Real(int col) const {
    const char* s = Cell(col);
    return LeggiReale(s, PQgetlength(res_, row_, col));
}

std::string_view Comando::Text(int col) const {
    const char* s = Cell(col);
    return {s, static_cast<size_t>(PQgetlength(res_, row_, col))};
}

Value Comando::Read(int col, FieldType type) const {
    const char* s = Cell(col);
    if (PQgetisnull(res_, row_, col)) return {};
    const int n = PQgetlength(res_, row_, col);
    const bool valuta = type.kind == Kind::Currency;
    switch (PQftype(res_, col)) {
    case kOidInt2:
    case kOidInt4:
    case kOidInt8:
    case kOidOid: {
        const long long i = LeggiIntero(s, n);
        return valuta ? Value(text::Currency::FromRaw(i)) : Value(i);
    }
    case kOidBool: return Value(static_cast<long long>(s[0] == 't' ? 1 : 0));
    case kOidFloat4:
    case kOidFloat8: {
        const double d = LeggiReale(s, n);
        if (valuta) return Value(text::Currency::FromDouble(d));
        return type.kind == Kind::Single ? Value(detail::AsSingle(d)) : Value(d);
    }
    case kOidNumeric: {
        // Without decimals (a Sum of integers) it is what SQLite gives as an
        // integer; with them (an amount divided out) what it gives as a REAL.
        const std::string_view t(s, static_cast<size_t>(n));
        if (t.find_first_of(".eEaI") == std::string_view::npos) {
            long long i = 0;
            if (std::from_chars(s, s + n, i).ec == std::errc())
                return valuta ? Value(text::Currency::FromRaw(i)) : Value(i);
        }
        if (valuta) {
            if (auto c = text::Currency::Parse(t)) return Value(*c);
            return Value(text::Currency::FromDouble(LeggiReale(s, n)));
        }
        const double d = LeggiReale(s, n);
        return type.kind == Kind::Single ? Value(detail::AsSingle(d)) : Value(d);
    }
    case kOidBytea: return Value(Byte(s, n));
    default: {
        const std::string_view t(s, static_cast<size_t>(n));
        return Value(Ascii(t) ? std::string(t) : text::FromUtf8(t));
    }
    }
}

Grezzo Comando::Raw(int col) const {
    const char* s = Cell(col);
    Grezzo g;
    g.tipo = PQftype(res_, col);
    g.null = PQgetisnull(res_, row_, col) != 0;
    if (!g.null) g.testo.assign(s, static_cast<size_t>(PQgetlength(res_, row_, col)));
    return g;
}

long long Comando::Changes() const {
    if (!res_) return 0;
    const char* s = PQcmdTuples(res_);
    return s && *s ? std::atoll(s) : 0;
}

// ---- Sessione --------------------------------------------------------------------------------

std::shared_ptr<Sessione> Sessione::Apri(const ImpostazioneServer& s) {
    auto& aperte = Aperte();
    const std::string chiave = s.connessione + '\n' + s.prefisso;
    auto it = aperte.find(chiave);
    if (it == aperte.end()) it = aperte.emplace(chiave, std::make_shared<Sessione>(Chiave{}, s)).first;
    it->second->Assicura();
    return it->second;
}

Sessione::Sessione(Chiave, const ImpostazioneServer& s) : impostazione_(s) {
    static std::once_flag registrato;
    std::call_once(registrato, [] { pthread_atfork(nullptr, nullptr, &DopoForkNelFiglio); });
    Registro().push_back(this);
}

Sessione::~Sessione() {
    auto& r = Registro();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    if (conn_) PQfinish(conn_);
}

PGconn* Collega(const std::string& connessione, const char* applicazione, std::string& errore,
                std::string_view opzioni, const char* secondi) {
    // The setting comes first so that it may lengthen the wait; what the
    // layer relies on comes after it and wins. Literals in the texts written
    // double their quotes only: backslashes must stay plain characters. A
    // workstation that vanishes from the network mid-transaction holds its
    // rows and the work key of the booking lock (pg_blocchi.h): the server
    // must end its session within half a minute, as the lock's own, not
    // after the system's two hours of keepalive.
    const char* chiavi[] = {"connect_timeout",  "keepalives",       "keepalives_idle", "keepalives_interval",
                            "keepalives_count", "tcp_user_timeout", "dbname",          "client_encoding",
                            "application_name", "options",          nullptr};
    const char* valori[] = {secondi,
                            "1",
                            "10",
                            "5",
                            "3",
                            "20000",
                            connessione.c_str(),
                            "UTF8",
                            applicazione,
                            nullptr,
                            nullptr};
    const std::string tutte = "-c lock_timeout=10s -c search_path=jet -c standard_conforming_strings=on "
                              "-c tcp_keepalives_idle=10 -c tcp_keepalives_interval=5 -c tcp_keepalives_count=3 "
                              "-c tcp_user_timeout=20000 " +
                              std::string(opzioni);
    valori[9] = tutte.c_str();
    PGconn* c = PQconnectdbParams(chiavi, valori, 1);
    if (!c || PQstatus(c) != CONNECTION_OK) {
        errore = c ? PQerrorMessage(c) : "out of memory";
        while (!errore.empty() && (errore.back() == '\n' || errore.back() == ' ')) errore.pop_back();
        if (c) PQfinish(c);
        return nullptr;
    }
    // Notices (a DROP ... CASCADE listing what it drops) are no business of the user's.
    PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
    return c;
}

void Sessione::Connetti() {
    std::string errore;
    PGconn* c = Collega(impostazione_.connessione, "riviziv", errore);
    if (!c)
        throw Error(kErroreServer, "Impossibile collegarsi al server dei dati indicato nel file " +
                                       std::string(kFileServer) + " (" +
                                       text::FromUtf8(ConnessioneMostrata(impostazione_.connessione)) + "): " +
                                       text::FromUtf8(SenzaPassword(errore, impostazione_.connessione)));
    conn_ = c;
}

void Sessione::Dimentica() {
    for (auto& [k, is] : istruzioni_)
        for (Variante& v : is->varianti) v.preparata = false;
    daRilasciare_.clear();
    coda_.clear();
    livello_ = 0;
    aperto_.clear();
}

void Sessione::Assicura() {
    if (!conn_) {
        Dimentica();
        Connetti();
        return;
    }
    if (PQstatus(conn_) == CONNECTION_OK) return;
    if (livello_ > 0) Fallisci(conn_, nullptr);  // the transaction is lost with the connection
    PQreset(conn_);
    Dimentica();
    if (PQstatus(conn_) != CONNECTION_OK) Fallisci(conn_, nullptr);
}

void Sessione::FallisciServer(const PGresult* r, std::string_view contesto) { Fallisci(conn_, r, contesto); }

Comando Sessione::Prepara(const std::string& sql, const std::vector<TipoParam>& kinds) {
    auto it = istruzioni_.find(sql);
    if (it == istruzioni_.end()) {
        auto is = std::make_shared<Istruzione>();
        is->sql = sql;
        is->kinds = kinds;
        is->ognivolta = PianoPerValori(sql);
        it = istruzioni_.emplace(sql, std::move(is)).first;
    } else if (it->second->kinds != kinds) {
        it->second->kinds = kinds;  // the types bound decide the variant anyway
    }
    return Comando(this, it->second);
}

void Sessione::PreparaOra(const Comando& c) {
    if (livello_ > 0 || !coda_.empty()) return;
    Assicura();
    Istruzione& is = *c.istr_;
    if (is.ognivolta) return;
    std::vector<Oid> firma(is.kinds.size());
    for (size_t i = 0; i < firma.size(); ++i) firma[i] = OidPerTipo(is.kinds[i]);
    Variante* v = nullptr;
    for (Variante& x : is.varianti)
        if (x.firma == firma) v = &x;
    if (v && v->preparata) return;
    if (!v) {
        is.varianti.push_back({firma, "s" + std::to_string(++contatoreNomi_), false});
        v = &is.varianti.back();
        ++preparate_;
    }
    Risultato r(PQprepare(conn_, v->nome.c_str(), is.sql.c_str(), static_cast<int>(firma.size()), firma.data()));
    if (PQresultStatus(r.get()) == PGRES_COMMAND_OK) v->preparata = true;
    if (preparate_ > kMaxPreparate) Sfoltisci();
}

// Drops the least used statements that no command holds now; the server
// forgets them with the next statement run outside a transaction.
void Sessione::Sfoltisci() {
    std::vector<std::pair<long long, const std::string*>> liberi;
    for (auto& [k, is] : istruzioni_)
        if (is.use_count() == 1) liberi.emplace_back(is->uso, &k);
    std::sort(liberi.begin(), liberi.end());
    const int obiettivo = kMaxPreparate * 9 / 10;
    for (const auto& [uso, chiave] : liberi) {
        if (preparate_ <= obiettivo) break;
        auto it = istruzioni_.find(*chiave);
        for (const Variante& v : it->second->varianti)
            if (v.preparata) daRilasciare_.push_back(v.nome);
        preparate_ -= static_cast<int>(it->second->varianti.size());
        istruzioni_.erase(it);
    }
}

namespace {

enum class Passo : unsigned char { Rilascio, Coda, Salva, Prepara, Esegui, Rilascia, Sync };

void Invia(PGconn* c, const char* sql) { PQsendQueryParams(c, sql, 0, nullptr, nullptr, nullptr, nullptr, 0); }

// What came back from a pipeline: the first failure, the statement's result,
// and whether the savepoint and the preparation went through.
struct Esito {
    Risultato errore, risultato;
    bool salvato = false, preparato = false, persa = false;
};

// Results come back in the order sent: a NULL ends each command's, a sync
// result its segment.
void Leggi(PGconn* c, Passo p, Esito& e) {
    if (e.persa) return;
    if (p == Passo::Sync) {
        PGresult* r = PQgetResult(c);
        if (!r) e.persa = true;
        PQclear(r);
        return;
    }
    while (PGresult* r = PQgetResult(c)) {
        const ExecStatusType st = PQresultStatus(r);
        if (st == PGRES_FATAL_ERROR && p != Passo::Rilascio && !e.errore) {
            e.errore.reset(r);
            continue;
        }
        if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK) {
            if (p == Passo::Salva) e.salvato = true;
            if (p == Passo::Prepara) e.preparato = true;
            if (p == Passo::Esegui && !e.risultato) {
                e.risultato.reset(r);
                continue;
            }
        }
        PQclear(r);
    }
}

}  // namespace

void Sessione::Esegui(Comando& c) {
    Assicura();
    Istruzione& is = *c.istr_;
    is.uso = ++uso_;
    const int n = static_cast<int>(std::max(c.params_.size(), is.kinds.size()));
    tipi_.resize(static_cast<size_t>(n));
    valori_.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const Comando::Param* p = static_cast<size_t>(i) < c.params_.size() ? &c.params_[static_cast<size_t>(i)] : nullptr;
        if (!p || !p->impostato) {
            tipi_[static_cast<size_t>(i)] = OidPerTipo(c.Kind(i + 1));
            valori_[static_cast<size_t>(i)] = nullptr;
        } else {
            tipi_[static_cast<size_t>(i)] = p->tipo;
            valori_[static_cast<size_t>(i)] = p->null ? nullptr : p->testo.c_str();
        }
    }
    Passo passi[16];
    for (int tentativo = 0;; ++tentativo) {
        Variante* v = nullptr;
        for (Variante& x : is.varianti)
            if (x.firma == tipi_) v = &x;
        if (!v && !is.ognivolta) {
            is.varianti.push_back({tipi_, "s" + std::to_string(++contatoreNomi_), false});
            v = &is.varianti.back();
            ++preparate_;
        }
        const bool tx = livello_ > 0;
        if (!PQenterPipelineMode(conn_)) FallisciServer(nullptr, is.sql);
        int np = 0;
        std::vector<std::string> rilasciati;
        if (!tx && !daRilasciare_.empty()) {
            // Each in a segment of its own: one the server no longer has (after a
            // DEALLOCATE ALL) fails alone and the statement is not touched.
            rilasciati.swap(daRilasciare_);
            for (const std::string& nome : rilasciati) {
                Invia(conn_, ("DEALLOCATE " + nome).c_str());
                PQpipelineSync(conn_);
            }
        }
        const int codaInviata = static_cast<int>(coda_.size());
        for (const std::string& cmd : coda_) Invia(conn_, cmd.c_str());
        if (tx) passi[np++] = Passo::Salva, Invia(conn_, kSalva);
        if (v && !v->preparata) {
            passi[np++] = Passo::Prepara;
            PQsendPrepare(conn_, v->nome.c_str(), is.sql.c_str(), n, tipi_.data());
        }
        passi[np++] = Passo::Esegui;
        if (v) PQsendQueryPrepared(conn_, v->nome.c_str(), n, valori_.data(), nullptr, nullptr, 0);
        else PQsendQueryParams(conn_, is.sql.c_str(), n, tipi_.data(), valori_.data(), nullptr, nullptr, 0);
        if (tx) passi[np++] = Passo::Rilascia, Invia(conn_, kRilascia);
        passi[np++] = Passo::Sync;
        const bool inviato = PQpipelineSync(conn_) == 1;

        Esito e;
        e.persa = !inviato;
        for (size_t k = 0; k < rilasciati.size(); ++k) {
            Leggi(conn_, Passo::Rilascio, e);
            Leggi(conn_, Passo::Sync, e);
        }
        for (int k = 0; k < codaInviata; ++k) Leggi(conn_, Passo::Coda, e);
        for (int k = 0; k < np; ++k) Leggi(conn_, passi[k], e);
        if (e.persa || !PQexitPipelineMode(conn_) || PQstatus(conn_) != CONNECTION_OK) {
            // The levels stay open: what follows fails until they are rolled
            // back, rather than run outside the transaction that was lost.
            coda_.clear();
            FallisciServer(e.errore.get(), is.sql);
        }
        if (codaInviata) {
            coda_.clear();
            std::fill(aperto_.begin(), aperto_.end(), true);
        }
        if (e.preparato && v) v->preparata = true;
        if (!e.errore) {
            PQclear(c.res_);
            c.res_ = e.risultato.release();
            if (preparate_ > kMaxPreparate) Sfoltisci();
            return;
        }
        if (tx && e.salvato) Ripristina();
        const std::string_view stato = Stato(e.errore.get());
        // A text whose tables changed under it (its columns), or a statement the
        // server no longer has: prepared again, once.
        if (tentativo == 0 && v && v->preparata && (stato == "0A000" || stato == "26000")) {
            if (stato == "0A000") daRilasciare_.push_back(v->nome);
            v->nome = "s" + std::to_string(++contatoreNomi_);
            v->preparata = false;
            continue;
        }
        FallisciServer(e.errore.get(), is.sql);
    }
}

void Sessione::EseguiSemplice(const std::string& sql, std::string_view contesto) {
    Risultato r(PQexec(conn_, sql.c_str()));
    if (!Riuscito(r.get())) FallisciServer(r.get(), contesto);
}

void Sessione::Ripristina() {
    Risultato r(PQexec(conn_, kRipristina));
    if (!Riuscito(r.get())) FallisciServer(r.get(), kRipristina);
}

void Sessione::Exec(const std::string& sql) {
    Assicura();
    if (livello_ == 0) return EseguiSemplice(sql, sql);
    // One statement goes in the pipeline with its savepoint, parsed apart from
    // it: a syntax error must not take the savepoint (and the transaction) along.
    if (!PQenterPipelineMode(conn_)) FallisciServer(nullptr, sql);
    const int codaInviata = static_cast<int>(coda_.size());
    for (const std::string& cmd : coda_) Invia(conn_, cmd.c_str());
    Invia(conn_, kSalva);
    Invia(conn_, sql.c_str());
    Invia(conn_, kRilascia);
    Esito e;
    e.persa = PQpipelineSync(conn_) != 1;
    for (int k = 0; k < codaInviata; ++k) Leggi(conn_, Passo::Coda, e);
    for (Passo p : {Passo::Salva, Passo::Esegui, Passo::Rilascia, Passo::Sync}) Leggi(conn_, p, e);
    if (e.persa || !PQexitPipelineMode(conn_) || PQstatus(conn_) != CONNECTION_OK) {
        coda_.clear();  // the levels stay open, as above
        FallisciServer(e.errore.get(), sql);
    }
    coda_.clear();
    std::fill(aperto_.begin(), aperto_.end(), true);
    if (!e.errore) return;
    if (e.salvato) Ripristina();
    if (Stato(e.errore.get()) != "42601" || !e.salvato) FallisciServer(e.errore.get(), sql);
    // Several statements in one text (or a syntax error): the simple protocol
    // takes them, the savepoint set beforehand.
    EseguiSemplice(kSalva, sql);
    Risultato r(PQexec(conn_, (sql + "\n;" + kRilascia).c_str()));
    if (Riuscito(r.get())) return;
    if (PQstatus(conn_) == CONNECTION_OK) Ripristina();
    FallisciServer(r.get(), sql);
}

void Sessione::Begin() {
    Assicura();
    ++livello_;
    coda_.push_back(livello_ == 1 ? std::string("BEGIN") : "SAVEPOINT sp" + std::to_string(livello_));
    aperto_.push_back(false);
}

void Sessione::Commit() {
    if (livello_ == 0) return;
    const int l = livello_;
    if (!aperto_.back()) {  // nothing ran in it: the server never heard of it
        coda_.pop_back();
        --livello_;
        aperto_.pop_back();
        return;
    }
    if (l > 1) {
        coda_.push_back("RELEASE SAVEPOINT sp" + std::to_string(l));
        --livello_;
        aperto_.pop_back();
        return;
    }
    std::string testo;
    for (const std::string& cmd : coda_) testo += cmd + "; ";
    testo += "COMMIT";
    coda_.clear();
    livello_ = 0;
    aperto_.clear();
    if (!conn_) throw Error(kErroreServer, "Connessione al server dei dati chiusa durante una transazione.");
    Risultato r(PQexec(conn_, testo.c_str()));
    // A transaction broken by an earlier failure ends as ROLLBACK.
    if (Riuscito(r.get()) && std::strcmp(PQcmdStatus(r.get()), "COMMIT") == 0) return;
    // Whatever went wrong, the session leaves no transaction open behind it.
    if (PQstatus(conn_) == CONNECTION_OK && PQtransactionStatus(conn_) != PQTRANS_IDLE)
        Risultato(PQexec(conn_, "ROLLBACK"));
    if (!Riuscito(r.get()) && Stato(r.get()) != "25P02") FallisciServer(r.get(), "COMMIT");
    throw Error(3000, "La transazione sul server dei dati era già stata annullata da un errore precedente: "
                      "nessuna modifica è stata registrata.");
}

void Sessione::Rollback() {
    if (livello_ == 0) return;
    const int l = livello_;
    if (!aperto_.back()) {
        coda_.pop_back();
        --livello_;
        aperto_.pop_back();
        return;
    }
    std::string testo;
    if (l == 1) {
        testo = "ROLLBACK";
    } else {
        for (const std::string& cmd : coda_) testo += cmd + "; ";
        const std::string sp = "sp" + std::to_string(l);
        testo += "ROLLBACK TO SAVEPOINT " + sp + "; RELEASE SAVEPOINT " + sp;
    }
    coda_.clear();
    --livello_;
    aperto_.pop_back();
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) return;  // the server drops the transaction itself
    Risultato r(PQexec(conn_, testo.c_str()));
    if (!Riuscito(r.get()) && PQstatus(conn_) == CONNECTION_OK) FallisciServer(r.get(), testo);
}

void Sessione::AdvisoryXactLock(long long key) {
    Comando c = Prepara("SELECT pg_advisory_xact_lock($1)", std::vector<TipoParam>{TipoParam::Intero});
    c.BindInt(1, key);
    c.Step();
}

PGconn* Sessione::Connessione() {
    Assicura();
    if (!coda_.empty()) {
        std::string testo;
        for (const std::string& cmd : coda_) testo += (testo.empty() ? "" : "; ") + cmd;
        coda_.clear();
        std::fill(aperto_.begin(), aperto_.end(), true);
        EseguiSemplice(testo, testo);
    }
    return conn_;
}

}  // namespace db::pg
