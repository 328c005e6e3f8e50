// Posting a booking into the board and the counters, and the two board
// writers used by the allotment period cut.
//
// Every writer first reads and checks what it needs, then changes the
// records inside one transaction on "Disponibilita.mdb": a bad date stops it
// before anything is written, and a failure of the database half-way leaves
// the tables as they were. Taking out blanks only the nights that hold the
// booking taken out, so a booking posted over the same room and nights (an
// overbooking, a reservation) keeps its nights.
//
// Reading a booking and writing it are apart (posting_interno.h): the
// recount writes the same bookings, with the same code, into records it
// keeps in memory.
#include "core/modifica.h"
#include "occupancy/riconta.h"
#include "occupancy/spostamenti.h"
#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

#include "core/dates.h"
#include "core/globals.h"
#include "core/stagione.h"
#include "core/testo.h"
#include "occupancy/occupancy.h"
#include "occupancy/posting_interno.h"
#include "platform/forms/forms.h"
#include "platform/text/text.h"
#include "platform/db/schema.h"

namespace occupancy {

namespace {
// Recovery of an interrupted booking change recounts what it touched; every
// program that posts bookings can recover one.
const bool riconteggioRegistrato = (core::ImpostaRiconteggio(&RicontaOccupazione), true);
// The start that makes the board's file again beside stored bookings recounts it whole.
const bool ricostruzioneRegistrata = (db::SetRebuild("Disponibilita.mdb", &RicontaTutteLePrenotazioni), true);
// The channels' availability files count the rooms as the free-room check
// holds them, stored room changes included.
const bool cambiCanaleRegistrati = (core::ImpostaCambiCanale({&CambiPerCanale, &LiberePerCanale}), true);
}  // namespace

namespace interno {

namespace {

using text::Trim;

constexpr const char* SelTestata = "SELECT * FROM Scheda_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ?";
constexpr const char* SelRighe =
    "SELECT * FROM Camere_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ? AND NumeroPersone > 0";
constexpr const char* SelOspiti =
    "SELECT NumeroCamera, NomeCliente FROM ListaClienti_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ?";

std::optional<Testata> TestataDa(db::Recordset& rs) {
    if (rs.Eof()) return std::nullopt;
    Testata t;
    t.stato = Trim(rs["TipoPrenotazione"].AsString());
    t.nome = rs["NomeCliente"].AsString();
    t.ditta = rs["Ditta"].AsString();
    t.agenzia = rs["Agenzia"].AsString();
    t.commento = rs["Commento"].AsString();
    t.operatore = Trim(rs["Operatore"].AsString());
    t.scadenza = Trim(rs["DataScadenza"].AsString());
    t.codiceDitta = rs["CodiceDitta"].AsLong();
    t.codiceAgenzia = rs["CodiceAgenzia"].AsLong();
    t.codiceAllotment = rs["CodiceAllotment"].AsLong();
    return t;
}

std::optional<Testata> LeggiTestata(int16_t hotel, int32_t n) {
    db::Recordset rs = db::OpenDatabase("Scheda_Prenotazione.mdb").OpenRecordset(SelTestata, {hotel, n});
    return TestataDa(rs);
}

// The room rows with persons, in stored order.
std::vector<Riga> RigheDa(db::Recordset& rs) {
    std::vector<Riga> righe;
    for (; !rs.Eof(); rs.MoveNext()) {
        Riga r;
        r.prenotazione = static_cast<int32_t>(rs["NumeroPrenotazione"].AsLong());
        r.camera = rs["NumeroCamera"].AsString();
        r.tipoCamera = rs["TipoCamera"].AsString();
        r.arrivo = Trim(rs["DataArrivo"].AsString());
        r.partenza = Trim(rs["DataPartenza"].AsString());
        r.stato = Trim(rs["TipoPrenotazione"].AsString());
        r.quantita = rs["QuantitàCamere"].AsLong();
        righe.push_back(std::move(r));
    }
    return righe;
}

// Those of one room.
std::vector<Riga> LeggiRighe(int16_t hotel, int32_t n, const std::string& camera) {
    db::Recordset rs = db::OpenDatabase("Camere_Prenotazione.mdb")
                           .OpenRecordset(std::string(SelRighe) + " AND NumeroCamera = ?", {hotel, n, camera});
    return RigheDa(rs);
}

// Board letter and colour category of a booking status: only a status
// that holds its rooms is on the board.
struct Aspetto {
    std::string lettera, categoria;
};

std::optional<Aspetto> AspettoDi(const std::string& stato) {
    const StatoPrenotazione* s = StatoDi(stato);
    if (!s || !s->tieneCamere) return std::nullopt;
    return Aspetto{s->uso, s->categoria};
}

// The counter a status posts into; a status that holds no room posts nothing.
ContatoreStato ContatoreDi(const std::string& stato) {
    const StatoPrenotazione* s = StatoDi(stato);
    return s ? s->contatore : ContatoreStato::Nessuno;
}

// Owner of the cells: a reference between asterisks in the comment, else the
// company, else (in the posting only) the agency.
std::pair<std::string, long> ProprietarioDi(const Testata& t, bool conAgenzia) {
    const std::string riferimento = EstraiTraAsterischi(t.commento);
    std::string utente = " ";
    long codice = 0;
    if (conAgenzia && t.codiceAgenzia > 0) {
        codice = t.codiceAgenzia;
        if (riferimento.empty()) utente = "A";
    }
    if (t.codiceDitta > 0) {
        codice = t.codiceDitta;
        if (riferimento.empty()) utente = "D";
    }
    if (!riferimento.empty()) {
        utente = riferimento;
        codice = 6;
    }
    return {utente, codice};
}

// The booking number as a `Codice` slot holds it; "" when it does not fit.
std::string TestoNumero(int32_t n) { return n >= 1 && n <= 99999 ? text::PadLeft(std::to_string(n), 5) : ""; }

bool Opzione(char lettera) { return core::G().CodiceAssistenza.find(lettera) != std::string::npos; }

// Arrival and departure of a room row pass CtrlData and are in order.
bool DateValide(const std::string& arrivo, const std::string& partenza) {
    const std::string a = DataVideo(arrivo), p = DataVideo(partenza);
    return core::CtrlData(std::string_view(p)) && core::CtrlData(std::string_view(a)) && core::ConfrontaDate(a, p);
}

// The nights of one stay row on the board: written with the posting values,
// or, when erasing, blanked where they still hold this booking.
void ScriviNotti(Tabelle& tab, const std::string& camera, const std::string& arrivo, const std::string& partenza,
                 bool scrivi, const ValoriCella& v, NomeTabellone& nome,
                 const std::function<std::string(int anno, int mese)>& rifaiNome) {
    const Giorno dal = DaTestoArchivio(arrivo), al = GiornoPrima(DaTestoArchivio(partenza));
    PercorriMesi(dal, al, [&](int anno, int mese, int primo, int ultimo) {
        std::unique_ptr<MeseCelle> m = tab.Monitor(anno, mese, camera, scrivi);
        for (int d = primo; d <= ultimo; ++d) {
            if (m && scrivi) {
                m->Uso = ScriviGiorno(m->Uso, 1, d, v.lettera);
                m->Codice = ScriviGiorno(m->Codice, 5, d, v.numero);
                m->Cliente = ScriviGiorno(m->Cliente, 3, d, nome.Pezzo());
                m->Red = ScriviGiorno(m->Red, 3, d, v.colore.Rosso);
                m->Green = ScriviGiorno(m->Green, 3, d, v.colore.Verde);
                m->Blue = ScriviGiorno(m->Blue, 3, d, v.colore.Blu);
                m->modificato = true;
            } else if (m && LeggiGiorno(m->Codice, 5, d) == v.numero && LeggiGiorno(m->Uso, 1, d) != "Y") {
                // "99999" under "Y" is a reservation written over the night, not booking 99999
                m->Uso = ScriviGiorno(m->Uso, 1, d, " ");
                m->Codice = ScriviGiorno(m->Codice, 5, d, "00000");
                for (std::string* f : {&m->Cliente, &m->Red, &m->Green, &m->Blue}) *f = ScriviGiorno(*f, 3, d, "   ");
                m->modificato = true;
            }
            if (nome.Avanza()) nome.Ricomincia(rifaiNome(anno, mese));
        }
        if (m && m->modificato) m->Registra();
    });
}

// ---- Counters -----------------------------------------------------------------

void Somma(std::string& campo, int giorno, long quanto, bool& modificato) {
    if (quanto == 0) return;
    campo = ScriviGiorno(campo, 5, giorno, FormatoContatore(LeggiContatore(LeggiGiorno(campo, 5, giorno)) + quanto));
    modificato = true;
}

std::string Aaaammgg(int anno, int mese, int giorno) {
    return std::to_string(anno) + (mese < 10 ? "0" : "") + std::to_string(mese) + (giorno < 10 ? "0" : "") +
           std::to_string(giorno);
}

void ScriviContatori(Tabelle& tab, int32_t n, const Testata& t, const Riga& r, const PianoContatori& p, int segno) {
    const long q = r.quantita;
    const ContatoreStato stato = ContatoreDi(t.stato);
    Contratto contratto;
    if (stato == ContatoreStato::Allotment) contratto = tab.GiorniContratto(n, p.primaNotte, r.partenza);
    if (stato == ContatoreStato::DaAllotment) contratto = tab.GiorniContratto(t.codiceAllotment, p.primaNotte, r.partenza);
    const bool dueTipi = !text::EqualsNoCase(p.tipoAllotment, p.tipo);

    const Giorno dal = DaTestoArchivio(p.primaNotte), al = GiornoPrima(DaTestoArchivio(r.partenza));
    PercorriMesi(dal, al, [&](int anno, int mese, int primo, int ultimo) {
        std::unique_ptr<MeseConti> altro;
        if (dueTipi) altro = tab.Tipi(anno, mese, p.tipoAllotment);
        std::unique_ptr<MeseConti> mese_ = tab.Tipi(anno, mese, p.tipo);
        MeseConti& m = *mese_;
        MeseConti& allot = dueTipi ? *altro : m;
        for (int d = primo; d <= ultimo; ++d) {
            if (stato == ContatoreStato::Confermate) {
                Somma(m.Libere, d, -segno * q, m.modificato);
                Somma(m.Confermate, d, segno * q, m.modificato);
            } else if (stato == ContatoreStato::Opzionate) {
                Somma(m.Libere, d, -segno * q, m.modificato);
                Somma(m.Opzionate, d, segno * q, m.modificato);
            } else if (stato == ContatoreStato::Allotment) {
                // A night without its contract day holds nothing.
                long totale = 0, nonUtilizzate = 0;
                const auto [da, a] = contratto.equal_range(Aaaammgg(anno, mese, d));
                for (auto it = da; it != a; ++it)
                    if (text::EqualsNoCase(it->second.tipo, p.tipo)) {
                        totale = it->second.totale;
                        nonUtilizzate = std::max(it->second.nonUtilizzate, 0L);
                        break;
                    }
                Somma(m.Libere, d, -segno * totale, m.modificato);
                Somma(m.Allotment, d, segno * nonUtilizzate, m.modificato);
            } else if (stato == ContatoreStato::DaAllotment) {
                const std::string giorno = Aaaammgg(anno, mese, d);
                const auto it = contratto.lower_bound(giorno);  // the first of the day, any type
                if (it != contratto.end() && it->first == giorno && it->second.scaduto != "S") {
                    Somma(allot.Allotment, d, -segno * q, allot.modificato);
                } else {
                    Somma(m.Libere, d, -segno * q, m.modificato);
                }
                Somma(m.Confermate, d, segno * q, m.modificato);
            }
        }
        if (m.modificato) m.Registra();
        if (altro && altro->modificato) altro->Registra();
    });
}

// The board of a booking's rows with a room, as the posting writes it.
void ScriviTabellone(const PostingLetto& p, const ValoriCella& valori, Tabelle& tab, int16_t segno) {
    const Testata& t = p.t;
    for (size_t i = 0; i < p.righe.size(); ++i) {
        const Riga& r = p.righe[i];
        if (Trim(r.camera).empty()) continue;  // a line by room type has no place on the board
        const bool daOspite = p.nomeOspite && !p.nomiOspite[i].empty();
        const std::string nomeRiga = daOspite ? p.nomiOspite[i] : t.nome;
        std::string fonte = nomeRiga;
        if (Opzione('1') && !Trim(t.ditta).empty()) fonte = t.ditta;
        if (Opzione('2') && !Trim(t.agenzia).empty()) fonte = t.agenzia;
        NomeTabellone nome(" " + Trim(fonte));
        const Giorno partenza = DaTestoArchivio(r.partenza);
        ScriviNotti(tab, r.camera, r.arrivo, r.partenza, segno != 0, valori, nome, [&](int anno, int mese) {
            if (anno == partenza.anno && mese == partenza.mese) return " " + Trim(nomeRiga);
            return "  " + Trim(t.nome);
        });
    }
}

}  // namespace

Contratto LeggiContratto(int16_t hotel, long blocco, const std::string& dal, const std::string& al) {
    Contratto out;
    if (!db::FileExists("Allotments.mdb")) return out;
    db::Database d = db::OpenDatabase("Allotments.mdb");
    db::Recordset rs = d.OpenRecordset(
        "SELECT * FROM Riserva WHERE NumeroHotel = ? AND NumeroPrenotazione = ? AND DataAllotments >= ? "
        "AND DataAllotments < ?",
        {hotel, blocco, dal, al});
    for (; !rs.Eof(); rs.MoveNext())
        out.emplace(Trim(rs["DataAllotments"].AsString()),
                    GiornoContratto{Trim(rs["TipoCamere"].AsString()), Trim(rs["Scaduto"].AsString()),
                                    rs["TotaleCamere"].AsLong(), rs["CamereNonUtilizzate"].AsLong(),
                                    rs["CamereUtilizzate"].AsLong()});
    return out;
}

std::optional<PostingLetto> LeggiPosting(int16_t hotel, int32_t n) {
    // The header, the rooms and the guest list are read together: one round
    // trip on a server.
    const bool nomeOspite = core::LeggiParametro(52) == "N";
    std::vector<db::DaAprire> letture{{db::OpenDatabase("Scheda_Prenotazione.mdb"), SelTestata, {hotel, n}},
                                      {db::OpenDatabase("Camere_Prenotazione.mdb"), SelRighe, {hotel, n}}};
    if (nomeOspite) letture.push_back({db::OpenDatabase("ListaClienti_Prenotazione.mdb"), SelOspiti, {hotel, n}});
    std::vector<db::Recordset> letti = db::OpenTogether(letture);
    std::optional<Testata> testata = TestataDa(letti[0]);
    if (!testata) return std::nullopt;
    PostingLetto p;
    p.hotel = hotel;
    p.n = n;
    p.t = std::move(*testata);
    const Testata& t = p.t;
    p.righe = RigheDa(letti[1]);
    const std::vector<Riga>& righe = p.righe;
    const std::optional<Aspetto> aspetto = AspettoDi(t.stato);

    // Checks first: a bad date posts nothing at all. A status that holds no
    // room posts nothing, on the board or in the counters.
    const bool blocco = ContatoreDi(t.stato) == ContatoreStato::Allotment;
    for (size_t i = 0; i < righe.size() && aspetto; ++i) {
        const Riga& r = righe[i];
        if (!DateValide(r.arrivo, r.partenza)) {
            p.errore = true;
            return p;
        }
        PianoContatori piano{i, Trim(r.tipoCamera), Trim(r.tipoCamera), r.arrivo};
        if (blocco && !t.scadenza.empty() && t.scadenza > r.arrivo &&
            core::CtrlData(std::string_view(DataVideo(t.scadenza))))
            piano.primaNotte = t.scadenza;
        if (!DateValide(piano.primaNotte, r.partenza)) {
            if (!blocco) {
                p.errore = true;
                return p;
            }
            continue;  // counting starts after the departure: nothing for this row
        }
        p.piani.push_back(std::move(piano));
    }

    // Names and allotment types are read outside the write transaction.
    const std::string numero = TestoNumero(n);
    p.tabellone = aspetto && !numero.empty();
    p.nomiOspite.resize(righe.size());
    p.nomeOspite = nomeOspite;
    if (p.tabellone) {
        p.valori = {aspetto->lettera, numero, Colore{}};
        p.categoria = aspetto->categoria;
        std::tie(p.utente, p.codice) = ProprietarioDi(t, true);
        if (p.nomeOspite && !righe.empty()) {
            // Each row takes the first guest listed in its room, the room
            // compared as the tables do.
            db::Recordset& rs = letti[2];
            std::map<std::string, std::string> primo;
            for (; !rs.Eof(); rs.MoveNext())
                if (!rs["NumeroCamera"].IsNull())
                    primo.try_emplace(PiegaMese(rs["NumeroCamera"].AsString()), rs["NomeCliente"].AsString());
            for (size_t i = 0; i < righe.size(); ++i)
                if (const auto it = primo.find(PiegaMese(righe[i].camera)); it != primo.end()) p.nomiOspite[i] = it->second;
        }
    }
    for (PianoContatori& piano : p.piani) {
        const Riga& r = righe[piano.riga];
        if (r.stato != "D") continue;
        db::Database rif = db::OpenDatabase("RifAllot_Prenotazione.mdb");
        db::Recordset rs = rif.OpenRecordset(
            "SELECT TipoCameraAll FROM RifAllot_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ? "
            "AND NumeroCamera = ? AND TipoCameraPre = ?",
            {hotel, r.prenotazione, Trim(r.camera), Trim(r.tipoCamera)});
        if (!rs.Eof() && !Trim(rs["TipoCameraAll"].AsString()).empty()) piano.tipoAllotment = Trim(rs["TipoCameraAll"].AsString());
    }
    return p;
}

namespace {

// The month records the posting of `p` edits: the board's of each room row
// over its nights, the counters' of each row's types from its first counted
// night; read with `insieme`, whose recordsets are returned.
std::vector<db::Recordset> AnticipaMesi(const PostingLetto& p, Tabelle& tab, const std::vector<db::DaAprire>& insieme) {
    std::vector<MeseDaLeggere> monitor, tipi;
    const auto mesi = [](const std::string& dal, const std::string& partenza, const std::string& codice,
                         std::vector<MeseDaLeggere>& out) {
        PercorriMesi(DaTestoArchivio(dal), GiornoPrima(DaTestoArchivio(partenza)),
                     [&](int anno, int mese, int, int) { out.push_back({anno, mese, codice}); });
    };
    if (p.tabellone)
        for (const Riga& r : p.righe)
            if (!Trim(r.camera).empty()) mesi(r.arrivo, r.partenza, r.camera, monitor);
    for (const PianoContatori& piano : p.piani) {
        const Riga& r = p.righe[piano.riga];
        mesi(piano.primaNotte, r.partenza, piano.tipo, tipi);
        if (!text::EqualsNoCase(piano.tipoAllotment, piano.tipo)) mesi(piano.primaNotte, r.partenza, piano.tipoAllotment, tipi);
    }
    return tab.Anticipa(monitor, tipi, insieme);
}

void ScriviPostingCon(const PostingLetto& p, Tabelle& tab, int16_t segno,
                      const std::function<void(const PianoContatori&)>& primaDeiContatori) {
    // The colour goes with the records. Taking out compares the number
    // alone, but a change posts the same owner next, for which it is kept.
    const std::string chiave = p.categoria + '\n' + p.utente + '\n' + std::to_string(p.codice);
    const Colore* tenuto = p.tabellone ? tab.ColoreTenuto(chiave) : nullptr;
    const bool colore = p.tabellone && !tenuto;
    std::vector<db::DaAprire> insieme;
    if (colore) insieme.push_back(LetturaColore(p.categoria, p.utente, p.codice, p.hotel));
    std::vector<db::Recordset> letti = AnticipaMesi(p, tab, insieme);
    ValoriCella valori = p.valori;
    if (tenuto) valori.colore = *tenuto;
    if (colore) {
        valori.colore = ColoreLetto(letti[0], p.utente, p.codice);
        tab.TieniColore(chiave, valori.colore);
    }
    if (p.tabellone) ScriviTabellone(p, valori, tab, segno);
    const int verso = segno != 0 ? 1 : -1;
    for (const PianoContatori& piano : p.piani) {
        if (primaDeiContatori) primaDeiContatori(piano);
        ScriviContatori(tab, p.n, p.t, p.righe[piano.riga], piano, verso);
    }
}

UsoAllotment UsoDi(const PostingLetto& p, const PianoContatori& piano, int16_t segno) {
    const Testata& t = p.t;
    const Riga& r = p.righe[piano.riga];
    const bool agenzia = t.operatore == "A";
    const int verso = segno != 0 ? 1 : -1;
    return UsoAllotment{static_cast<int32_t>(agenzia ? t.codiceAgenzia : t.codiceDitta), agenzia ? "A" : "D",
                        r.arrivo, r.partenza, piano.tipoAllotment, r.camera, verso * r.quantita};
}

}  // namespace

void ScriviPosting(const PostingLetto& p, Tabelle& tab, int16_t segno) { ScriviPostingCon(p, tab, segno, {}); }

std::vector<UsoAllotment> UsoDelPosting(const PostingLetto& p, int16_t segno) {
    std::vector<UsoAllotment> out;
    for (const PianoContatori& piano : p.piani)
        if (p.righe[piano.riga].stato == "D") out.push_back(UsoDi(p, piano, segno));
    return out;
}

bool ScriviMonitorCamera(const PostingLetto& p, const std::vector<Riga>& righe, Tabelle& tab, int16_t segno) {
    const Testata& t = p.t;
    // Status T is moved like the posting shows it: "P" in the ATCAP colour.
    const std::optional<Aspetto> aspetto = AspettoDi(t.stato);
    const std::string numero = TestoNumero(p.n);
    if (!aspetto || numero.empty()) return false;
    for (const Riga& r : righe)
        if (!DateValide(r.arrivo, r.partenza)) return false;

    const auto [utente, codice] = ProprietarioDi(t, false);
    const ValoriCella valori{aspetto->lettera, numero, ColoreCella(aspetto->categoria, utente, codice, p.hotel)};
    std::string fonte = t.nome;
    if (Opzione('1') && !Trim(t.ditta).empty()) fonte = t.ditta;
    if (Opzione('2') && !Trim(t.agenzia).empty()) fonte = t.agenzia;
    for (const Riga& r : righe) {
        NomeTabellone nome("  " + Trim(fonte));
        ScriviNotti(tab, r.camera, r.arrivo, r.partenza, segno != 0, valori, nome,
                    [&](int, int) { return "  " + Trim(t.nome); });
    }
    return true;
}

void ScriviRiserva(Tabelle& tab, const std::string& camera, const std::string& primo, const std::string& ultimo,
                   const std::string& nome, int16_t segno, const Colore& colore) {
    const bool scrivi = segno != 0;
    NomeTabellone pezzi("  " + nome);
    PercorriMesi(DaTestoArchivio(primo), DaTestoArchivio(ultimo), [&](int anno, int mese, int dal, int al) {
        std::unique_ptr<MeseCelle> m = tab.Monitor(anno, mese, camera, scrivi);
        for (int d = dal; d <= al; ++d) {
            if (m && scrivi) {
                m->Uso = ScriviGiorno(m->Uso, 1, d, "Y");
                m->Codice = ScriviGiorno(m->Codice, 5, d, "99999");
                m->Cliente = ScriviGiorno(m->Cliente, 3, d, pezzi.Pezzo());
                m->Red = ScriviGiorno(m->Red, 3, d, colore.Rosso);
                m->Green = ScriviGiorno(m->Green, 3, d, colore.Verde);
                m->Blue = ScriviGiorno(m->Blue, 3, d, colore.Blu);
                m->modificato = true;
            } else if (m && LeggiGiorno(m->Uso, 1, d) == "Y") {  // a booking's night stays
                m->Uso = ScriviGiorno(m->Uso, 1, d, " ");
                m->Codice = ScriviGiorno(m->Codice, 5, d, "00000");
                for (std::string* f : {&m->Cliente, &m->Red, &m->Green, &m->Blue}) *f = ScriviGiorno(*f, 3, d, "   ");
                m->modificato = true;
            }
            if (pezzi.Avanza()) pezzi.Ricomincia("  " + nome);
        }
        if (m && m->modificato) m->Registra();
    });
}

}  // namespace interno

namespace {

void Errore(int32_t n) {
    // Shown once the booking lock is released: no workstation waits on it.
    core::AvvisoDopoBlocco("Errore riscontrato nella Prenotazione n. " + std::to_string(n), forms::vbOKOnly, "Errore");
}

}  // namespace

void AggiornaDisponibilita(const std::string& tipo, int32_t n, int16_t segno) {
    using namespace interno;
    // The posting reads the current season's rows: with an archived season
    // open, number n there is another booking than the one saved.
    if (tipo != "P" || !core::StagioneCorrente()) return;
    const int16_t hotel = core::G().NumeroHotel;
    const std::optional<PostingLetto> letto = LeggiPosting(hotel, n);
    if (!letto) return;
    const PostingLetto& p = *letto;
    if (p.errore) return Errore(n);

    const bool usoAllotment = Opzione('*') && db::FileExists("Allotments.mdb") &&
                              std::any_of(p.piani.begin(), p.piani.end(),
                                          [&](const PianoContatori& c) { return p.righe[c.riga].stato == "D"; });
    try {
        // The usage counters are held too, so that they change only with the posting.
        std::optional<db::Database> allotments;
        std::optional<db::Transaction> trAllotments;
        if (usoAllotment) {
            allotments = db::OpenDatabase("Allotments.mdb");
            trAllotments.emplace(*allotments);
        }
        SulTabellone(hotel, [&](Tabelle& tab) {
            ScriviPostingCon(p, tab, segno, [&](const PianoContatori& piano) {
                if (p.righe[piano.riga].stato == "D" && Opzione('*')) {
                    const UsoAllotment u = UsoDi(p, piano, segno);
                    AggiornaUsoAllotment(u.codiceTitolare, u.tipoTitolare, u.inizio, u.fine, u.tipoCamera, u.camera,
                                         u.camere);
                }
            });
        });
        if (trAllotments) trAllotments->Commit();
    } catch (const FuoriScala&) {
        Errore(n);
    }
}

void RegistraMonitor(const std::string& tipo, int32_t n, int16_t segno, const std::string& camera) {
    using namespace interno;
    if (tipo != "P" || Trim(camera).empty()) return;
    const int16_t hotel = core::G().NumeroHotel;
    std::optional<Testata> testata = LeggiTestata(hotel, n);
    if (!testata) return;
    if (!AspettoDi(testata->stato) || TestoNumero(n).empty()) return;
    const std::vector<Riga> righe = LeggiRighe(hotel, n, camera);
    for (const Riga& r : righe)
        if (!DateValide(r.arrivo, r.partenza)) return Errore(r.prenotazione);

    PostingLetto p;
    p.hotel = hotel;
    p.n = n;
    p.t = std::move(*testata);
    SulTabellone(hotel, [&](Tabelle& tab) { ScriviMonitorCamera(p, righe, tab, segno); });
}

void RegistraMonitorAllot(const std::string& camera, const std::string& primo, const std::string& ultimo,
                          const std::string& nome, int16_t segno, int16_t hotel, int32_t titolare) {
    if (text::Trim(camera).empty() || !core::CtrlData(std::string_view(DataVideo(primo))) ||
        !core::CtrlData(std::string_view(DataVideo(ultimo))))
        return;
    const Colore colore = ColoreCella("ALLOT", "D", titolare, hotel);
    interno::SulTabellone(hotel, [&](interno::Tabelle& tab) {
        interno::ScriviRiserva(tab, camera, primo, ultimo, nome, segno, colore);
    });
}

}  // namespace occupancy
