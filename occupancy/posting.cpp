// Posting a booking into the board and the counters, and the two board
// writers used by the allotment period cut.
//
// Every writer first reads and checks what it needs, then changes the
// records inside one transaction on "Disponibilita.mdb": a bad date stops it
// before anything is written, and a failure of the database half-way leaves
// the tables as they were. Taking out blanks only the nights that hold the
// booking taken out, so a booking posted over the same room and nights (an
// overbooking, a reservation) keeps its nights.
#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

#include "core/dates.h"
#include "core/globals.h"
#include "core/testo.h"
#include "occupancy/occupancy.h"
#include "platform/forms/forms.h"
#include "platform/text/text.h"

namespace occupancy {

namespace {

using text::Trim;

struct Testata {
    std::string stato, nome, ditta, agenzia, commento, operatore, scadenza;
    long codiceDitta = 0, codiceAgenzia = 0, codiceAllotment = 0;
};

struct Riga {
    int32_t prenotazione = 0;
    std::string camera, tipoCamera, arrivo, partenza, stato;
    long quantita = 0;
};

std::optional<Testata> LeggiTestata(int16_t hotel, int32_t n) {
    db::Database d = db::OpenDatabase("Scheda_Prenotazione.mdb");
    db::Recordset rs = d.OpenRecordset(
        "SELECT * FROM Scheda_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ?", {hotel, n});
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

// The room rows with persons, in stored order; only those of one room when given.
std::vector<Riga> LeggiRighe(int16_t hotel, int32_t n, const std::string* camera = nullptr) {
    db::Database d = db::OpenDatabase("Camere_Prenotazione.mdb");
    db::Recordset rs =
        camera ? d.OpenRecordset("SELECT * FROM Camere_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ? "
                                 "AND NumeroPersone > 0 AND NumeroCamera = ?",
                                 {hotel, n, *camera})
               : d.OpenRecordset("SELECT * FROM Camere_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ? "
                                 "AND NumeroPersone > 0",
                                 {hotel, n});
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

// Board letter and colour category of a booking status.
struct Aspetto {
    std::string lettera, categoria;
};

std::optional<Aspetto> AspettoDi(const std::string& stato) {
    if (stato == "C" || stato == "D") return Aspetto{"C", "CONFE"};
    if (stato == "O") return Aspetto{"P", "OPZIO"};
    if (stato == "T") return Aspetto{"P", "ATCAP"};
    if (stato == "R") return Aspetto{"R", "ALLOT"};
    return std::nullopt;
}

// Owner of the cells: a reference between asterisks in the comment, else the
// company, else (in the posting only) the agency.
Colore ColoreDi(const Testata& t, const std::string& categoria, bool conAgenzia, int16_t hotel) {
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
    return ColoreCella(categoria, utente, codice, hotel);
}

// The booking number as a `Codice` slot holds it; "" when it does not fit.
std::string TestoNumero(int32_t n) { return n >= 1 && n <= 99999 ? text::PadLeft(std::to_string(n), 5) : ""; }

bool Opzione(char lettera) { return core::G().CodiceAssistenza.find(lettera) != std::string::npos; }

// Arrival and departure of a room row pass CtrlData and are in order.
bool DateValide(const std::string& arrivo, const std::string& partenza) {
    const std::string a = DataVideo(arrivo), p = DataVideo(partenza);
    return core::CtrlData(std::string_view(p)) && core::CtrlData(std::string_view(a)) && core::ConfrontaDate(a, p);
}

void Errore(int32_t n) {
    forms::MsgBox("Errore riscontrato nella Prenotazione n. " + std::to_string(n), forms::vbOKOnly, "Errore");
}

// The nights of one stay row on the board: written with the posting values,
// or, when erasing, blanked where they still hold this booking.
struct ValoriCella {
    std::string lettera, numero;
    Colore colore;
};

void ScriviNotti(db::Database& disp, int16_t hotel, const std::string& camera, const std::string& arrivo,
                 const std::string& partenza, bool scrivi, const ValoriCella& v, NomeTabellone& nome,
                 const std::function<std::string(int anno, int mese)>& rifaiNome) {
    const Giorno dal = DaTestoArchivio(arrivo), al = GiornoPrima(DaTestoArchivio(partenza));
    PercorriMesi(dal, al, [&](int anno, int mese, int primo, int ultimo) {
        std::optional<MeseMonitor> m = ApriMeseMonitor(disp, hotel, anno, mese, camera, scrivi);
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

// Contract days of an allotment block from `dal` up to the day before `al`.
struct GiornoContratto {
    std::string tipo, scaduto;
    long totale = 0, nonUtilizzate = 0;
};

std::multimap<std::string, GiornoContratto> GiorniContratto(int16_t hotel, long blocco, const std::string& dal,
                                                            const std::string& al) {
    std::multimap<std::string, GiornoContratto> out;
    if (!db::FileExists("Allotments.mdb")) return out;
    db::Database d = db::OpenDatabase("Allotments.mdb");
    db::Recordset rs = d.OpenRecordset(
        "SELECT * FROM Riserva WHERE NumeroHotel = ? AND NumeroPrenotazione = ? AND DataAllotments >= ? "
        "AND DataAllotments < ?",
        {hotel, blocco, dal, al});
    for (; !rs.Eof(); rs.MoveNext())
        out.emplace(Trim(rs["DataAllotments"].AsString()),
                    GiornoContratto{Trim(rs["TipoCamere"].AsString()), Trim(rs["Scaduto"].AsString()),
                                    rs["TotaleCamere"].AsLong(), rs["CamereNonUtilizzate"].AsLong()});
    return out;
}

void Somma(std::string& campo, int giorno, long quanto, bool& modificato) {
    if (quanto == 0) return;
    campo = ScriviGiorno(campo, 5, giorno, FormatoContatore(LeggiContatore(LeggiGiorno(campo, 5, giorno)) + quanto));
    modificato = true;
}

std::string Aaaammgg(int anno, int mese, int giorno) {
    return std::to_string(anno) + (mese < 10 ? "0" : "") + std::to_string(mese) + (giorno < 10 ? "0" : "") +
           std::to_string(giorno);
}

// What one room row does to the counters, worked out before anything is written.
struct PianoContatori {
    const Riga* riga = nullptr;
    std::string tipo, tipoAllotment, primaNotte;
};

void ScriviContatori(db::Database& disp, int16_t hotel, int32_t n, const Testata& t, const PianoContatori& p,
                     int segno) {
    const Riga& r = *p.riga;
    const long q = r.quantita;
    const std::string& stato = t.stato;
    std::multimap<std::string, GiornoContratto> contratto;
    if (stato == "R") contratto = GiorniContratto(hotel, n, p.primaNotte, r.partenza);
    if (stato == "D") contratto = GiorniContratto(hotel, t.codiceAllotment, p.primaNotte, r.partenza);
    const bool dueTipi = !text::EqualsNoCase(p.tipoAllotment, p.tipo);

    const Giorno dal = DaTestoArchivio(p.primaNotte), al = GiornoPrima(DaTestoArchivio(r.partenza));
    PercorriMesi(dal, al, [&](int anno, int mese, int primo, int ultimo) {
        std::optional<MeseTipi> altro;
        if (dueTipi) altro = ApriMeseTipi(disp, hotel, anno, mese, p.tipoAllotment);
        MeseTipi m = ApriMeseTipi(disp, hotel, anno, mese, p.tipo);
        MeseTipi& allot = dueTipi ? *altro : m;
        for (int d = primo; d <= ultimo; ++d) {
            if (stato == "C") {
                Somma(m.Libere, d, -segno * q, m.modificato);
                Somma(m.Confermate, d, segno * q, m.modificato);
            } else if (stato == "O" || stato == "T") {
                Somma(m.Libere, d, -segno * q, m.modificato);
                Somma(m.Opzionate, d, segno * q, m.modificato);
            } else if (stato == "R") {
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
            } else if (stato == "D") {
                const std::string giorno = Aaaammgg(anno, mese, d);
                const auto it = contratto.lower_bound(giorno);  // the first of the day, any type
                if (it != contratto.end() && it->first == giorno && it->second.scaduto != "S") {
                    Somma(allot.Allotment, d, -segno * q, allot.modificato);
                } else {
                    Somma(m.Libere, d, -segno * q, m.modificato);
                }
                Somma(m.Confermate, d, segno * q, m.modificato);
            } else {
                Somma(m.Libere, d, -segno * q, m.modificato);
            }
        }
        if (m.modificato) m.Registra();
        if (altro && altro->modificato) altro->Registra();
    });
}

}  // namespace

void AggiornaDisponibilita(const std::string& tipo, int32_t n, int16_t segno) {
    if (tipo != "P") return;
    const int16_t hotel = core::G().NumeroHotel;
    const std::optional<Testata> testata = LeggiTestata(hotel, n);
    if (!testata) return;
    const Testata& t = *testata;
    const std::vector<Riga> righe = LeggiRighe(hotel, n);
    const std::optional<Aspetto> aspetto = AspettoDi(t.stato);

    // Checks first: a bad date posts nothing at all.
    std::vector<PianoContatori> piani;
    for (const Riga& r : righe) {
        if (aspetto && !DateValide(r.arrivo, r.partenza)) return Errore(n);
        PianoContatori p{&r, Trim(r.tipoCamera), Trim(r.tipoCamera), r.arrivo};
        if (t.stato == "R" && !t.scadenza.empty() && t.scadenza > r.arrivo &&
            core::CtrlData(std::string_view(DataVideo(t.scadenza))))
            p.primaNotte = t.scadenza;
        if (!DateValide(p.primaNotte, r.partenza)) {
            if (t.stato != "R") return Errore(n);
            continue;  // counting starts after the departure: nothing for this row
        }
        piani.push_back(std::move(p));
    }

    // Names and allotment types are read outside the write transaction.
    const std::string numero = TestoNumero(n);
    const bool tabellone = aspetto && !numero.empty();
    ValoriCella valori;
    std::vector<std::string> nomiOspite(righe.size());
    const bool nomeOspite = core::LeggiParametro(52) == "N";
    if (tabellone) {
        valori = {aspetto->lettera, numero, ColoreDi(t, aspetto->categoria, true, hotel)};
        if (nomeOspite) {
            db::Database ospiti = db::OpenDatabase("ListaClienti_Prenotazione.mdb");
            for (size_t i = 0; i < righe.size(); ++i) {
                db::Recordset rs = ospiti.OpenRecordset(
                    "SELECT NomeCliente FROM ListaClienti_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ? "
                    "AND NumeroCamera = ?",
                    {hotel, n, righe[i].camera});
                if (!rs.Eof()) nomiOspite[i] = rs["NomeCliente"].AsString();
            }
        }
    }
    for (PianoContatori& p : piani) {
        if (p.riga->stato != "D") continue;
        db::Database rif = db::OpenDatabase("RifAllot_Prenotazione.mdb");
        db::Recordset rs = rif.OpenRecordset(
            "SELECT TipoCameraAll FROM RifAllot_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ? "
            "AND NumeroCamera = ?",
            {hotel, p.riga->prenotazione, Trim(p.riga->camera)});
        if (!rs.Eof() && !Trim(rs["TipoCameraAll"].AsString()).empty()) p.tipoAllotment = Trim(rs["TipoCameraAll"].AsString());
    }

    const int verso = segno != 0 ? 1 : -1;
    const bool usoAllotment = Opzione('*') && db::FileExists("Allotments.mdb") &&
                              std::any_of(piani.begin(), piani.end(), [](const PianoContatori& p) { return p.riga->stato == "D"; });
    try {
        // The usage counters are held too, so that they change only with the posting.
        std::optional<db::Database> allotments;
        std::optional<db::Transaction> trAllotments;
        if (usoAllotment) {
            allotments = db::OpenDatabase("Allotments.mdb");
            trAllotments.emplace(*allotments);
        }
        db::Database disp = db::OpenDatabase("Disponibilita.mdb");
        db::Transaction tr(disp);
        if (tabellone) {
            for (size_t i = 0; i < righe.size(); ++i) {
                const Riga& r = righe[i];
                if (Trim(r.camera).empty()) continue;  // a line by room type has no place on the board
                const bool daOspite = nomeOspite && !nomiOspite[i].empty();
                const std::string nomeRiga = daOspite ? nomiOspite[i] : t.nome;
                std::string fonte = nomeRiga;
                if (Opzione('1') && !Trim(t.ditta).empty()) fonte = t.ditta;
                if (Opzione('2') && !Trim(t.agenzia).empty()) fonte = t.agenzia;
                NomeTabellone nome(" " + Trim(fonte));
                const Giorno partenza = DaTestoArchivio(r.partenza);
                ScriviNotti(disp, hotel, r.camera, r.arrivo, r.partenza, segno != 0, valori, nome,
                            [&](int anno, int mese) {
                                if (anno == partenza.anno && mese == partenza.mese) return " " + Trim(nomeRiga);
                                return "  " + Trim(t.nome);
                            });
            }
        }
        for (const PianoContatori& p : piani) {
            if (p.riga->stato == "D" && Opzione('*')) {
                const bool agenzia = t.operatore == "A";
                AggiornaUsoAllotment(agenzia ? t.codiceAgenzia : t.codiceDitta, agenzia ? "A" : "D", p.riga->arrivo,
                                     p.riga->partenza, p.tipoAllotment, p.riga->camera, verso * p.riga->quantita);
            }
            ScriviContatori(disp, hotel, n, t, p, verso);
        }
        tr.Commit();
        if (trAllotments) trAllotments->Commit();
    } catch (const FuoriScala&) {
        Errore(n);
    }
}

void RegistraMonitor(const std::string& tipo, int32_t n, int16_t segno, const std::string& camera) {
    if (tipo != "P" || Trim(camera).empty()) return;
    const int16_t hotel = core::G().NumeroHotel;
    const std::optional<Testata> testata = LeggiTestata(hotel, n);
    if (!testata) return;
    const Testata& t = *testata;
    // Status T is moved like the posting shows it: "P" in the ATCAP colour.
    const std::optional<Aspetto> aspetto = AspettoDi(t.stato);
    const std::string numero = TestoNumero(n);
    if (!aspetto || numero.empty()) return;
    const std::vector<Riga> righe = LeggiRighe(hotel, n, &camera);
    for (const Riga& r : righe)
        if (!DateValide(r.arrivo, r.partenza)) return Errore(r.prenotazione);

    const ValoriCella valori{aspetto->lettera, numero, ColoreDi(t, aspetto->categoria, false, hotel)};
    std::string fonte = t.nome;
    if (Opzione('1') && !Trim(t.ditta).empty()) fonte = t.ditta;
    if (Opzione('2') && !Trim(t.agenzia).empty()) fonte = t.agenzia;

    db::Database disp = db::OpenDatabase("Disponibilita.mdb");
    db::Transaction tr(disp);
    for (const Riga& r : righe) {
        NomeTabellone nome("  " + Trim(fonte));
        ScriviNotti(disp, hotel, r.camera, r.arrivo, r.partenza, segno != 0, valori, nome,
                    [&](int, int) { return "  " + Trim(t.nome); });
    }
    tr.Commit();
}

void RegistraMonitorAllot(const std::string& camera, const std::string& primo, const std::string& ultimo,
                          const std::string& nome, int16_t segno, int16_t hotel, int32_t titolare) {
    if (Trim(camera).empty() || !core::CtrlData(std::string_view(DataVideo(primo))) ||
        !core::CtrlData(std::string_view(DataVideo(ultimo))))
        return;
    const Colore colore = ColoreCella("ALLOT", "D", titolare, hotel);
    const bool scrivi = segno != 0;
    NomeTabellone pezzi("  " + nome);

    db::Database disp = db::OpenDatabase("Disponibilita.mdb");
    db::Transaction tr(disp);
    PercorriMesi(DaTestoArchivio(primo), DaTestoArchivio(ultimo), [&](int anno, int mese, int dal, int al) {
        std::optional<MeseMonitor> m = ApriMeseMonitor(disp, hotel, anno, mese, camera, scrivi);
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
    tr.Commit();
}

}  // namespace occupancy
