// Statements of the server session: binding parameters, running, and reading
// values as the SQLite backend reads them.
#include "platform/db/pg_sessione_interno.h"

namespace db::pg {

namespace {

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

}  // namespace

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
        BindNull(i);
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

}  // namespace db::pg
