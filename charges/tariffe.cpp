#include "charges/tariffe.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <vector>

#include "charges/arrangiamento.h"
#include "charges/conto_camera.h"
#include "charges/letture_soggiorno.h"
#include "core/righe_stagione.h"
#include "core/avvio.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/testo.h"
#include "platform/db/db.h"
#include "platform/text/text.h"

namespace charges {
namespace {

using text::Currency;
using text::Mid;
using text::Trim;

// "DD/MM/YYYY" -> "YYYYMMDD" and back, by character positions.
std::string Archivio(std::string_view d) { return core::DataArchivio(d); }
std::string Video(std::string_view d) { return core::DataVideo(d); }

// Calendar day number of "DD/MM/YYYY".
long Giorno(std::string_view d) {
    using namespace std::chrono;
    const year_month_day ymd{year{static_cast<int>(text::Val(Mid(d, 7, 4)))},
                             month{static_cast<unsigned>(text::Val(Mid(d, 4, 2)))},
                             day{static_cast<unsigned>(text::Val(Mid(d, 1, 2)))}};
    return static_cast<long>(sys_days{ymd}.time_since_epoch().count());
}
long Differenza(std::string_view da, std::string_view a) { return Giorno(a) - Giorno(da); }

std::string PiuGiorni(std::string_view d, long n) {
    using namespace std::chrono;
    const year_month_day ymd{sys_days{days{Giorno(d) + n}}};
    return text::ZeroFill(static_cast<unsigned>(ymd.day()), 2) + "/" +
           text::ZeroFill(static_cast<unsigned>(ymd.month()), 2) + "/" +
           text::ZeroFill(static_cast<int>(ymd.year()), 4);
}

bool Vuoto(std::string_view s) { return Trim(s).empty(); }

// Half a cent away from zero, as the format "0.00" rounds.
Currency DueDecimali(Currency c) {
    const int64_t r = c.Raw(), mezzo = r < 0 ? -50 : 50;
    return Currency::FromRaw((r + mezzo) / 100 * 100);
}

bool Reparto(std::string_view reparto) { return text::EqualsNoCase(Trim(reparto), "ARR"); }

// A reduction item (kind "D") lowers the amount whatever sign its price is stored with.
bool Riduzione(std::string_view tipoVoce) { return Trim(tipoVoce) == "D"; }
Currency Segno(bool riduzione, Currency prezzo) { return riduzione && prezzo > 0 ? -prezzo : prezzo; }

// Whether an item charged every n days falls due on day `giorno` of its
// period; n < 0 charges on day -n of each month, 0 every day.
bool Dovuto(long n, long giorno, std::string_view dataRif) {
    if (n > 0) return giorno % n == 0;
    if (n < 0) return static_cast<long>(text::Val(text::Left(dataRif, 2))) == -n;
    return true;
}

}  // namespace

bool OffertaNormale(int16_t hotel, const std::string& offerta) {
    const std::string sigla = Trim(offerta);
    if (sigla.empty() || sigla == "<STAND") return true;
    return !db::OpenDatabase("OfferteSpeciali.mdb")
                .OpenRecordset("SELECT * FROM OfferteSpeciali WHERE NumeroHotel = ? AND Sigla = ? AND Standard = 1",
                               {hotel, sigla})
                .Eof();
}

bool StessaOfferta(int16_t hotel, const std::string& una, const std::string& altra) {
    const std::string a = text::UCase(Trim(una)), b = text::UCase(Trim(altra));
    return a == b || (OffertaNormale(hotel, una) && OffertaNormale(hotel, altra));
}

namespace {

// One night of a stay's pricing; what it reads comes through the stay's reads.
struct Listini {
    LettureSoggiorno& letture;
    std::string data;  // YYYYMMDD
    std::string offertaListino;
    // A pricing for the sheet's own totals leaves the offer shared value alone.
    bool passaOfferta = true;

    std::optional<Currency> Prezzo(const std::string& listino, long voce) { return letture.Prezzo(listino, voce); }
    // An offer at the standard rate: none, the standard entry, or an offer
    // the hotel flags as its standard one. Any other is an offer the clerk
    // (or the quote the booking was made from) picked on purpose.
    bool Normale(const std::string& offerta) { return letture.Normale(Trim(offerta)); }
    // The offer a price list is linked to becomes the call's (and the sheet's)
    // offer where the call's own is at the standard rate: an offer picked for
    // the room stays the one it is priced with.
    bool offertaScelta = false;
    void OffertaCollegata(const std::string& listino) {
        if (offertaScelta) return;
        const auto collegata = letture.OffertaCollegata(listino);
        if (!collegata) return;
        offertaListino = *collegata;
        if (passaOfferta) core::G().OffertaArrangiamento = offertaListino;
    }
    // The price list in force: the calendar's for the day, else `listino`.
    std::string ListinoDelGiorno(const std::string& calendario, std::string listino) {
        if (!Vuoto(calendario)) {
            if (auto delCalendario = letture.ListinoCalendario(Trim(calendario), data)) {
                listino = std::move(*delCalendario);
                OffertaCollegata(listino);
            }
        }
        return listino;
    }
    Currency PrezzoDelGiorno(const std::string& listino, long voce, Currency altrimenti) {
        if (Vuoto(listino)) return altrimenti;
        OffertaCollegata(listino);
        return Prezzo(Trim(listino), voce).value_or(altrimenti);
    }
    // The offer a charge line's board night is discounted by: the line's
    // own, as a room without lines takes its own; a line at the standard
    // rate takes the one linked to the night's price list instead, as such
    // a room does, so that building the lines changes nothing.
    std::string OffertaDellaNotte(const std::string& listino, const std::string& propria) {
        if (Vuoto(listino)) return propria;
        const auto collegata = letture.OffertaCollegata(Trim(listino));
        const std::string sigla = collegata.value_or(std::string());
        return !Vuoto(sigla) && Normale(propria) ? sigla : propria;
    }

    // The special offer `codice` on one item: its price list and its
    // discount window. Components discount one day more in the first window.
    void Offerta(std::string codice, long voce, Currency& prezzo, std::string_view primoGiorno, long durata,
                 long giorno, bool componente) {
        codice = Trim(codice);
        if (codice == "<STAND") {
            const LettureSoggiorno::OffertaSpeciale* standard = letture.Offerta("", data);
            codice = standard ? Trim(standard->sigla) : "";
        }
        if (codice.empty()) return;
        const LettureSoggiorno::OffertaSpeciale* o = letture.Offerta(codice, data);
        if (!o) return;
        const LettureSoggiorno::OffertaSpeciale& r = *o;
        if (r.attivaGGSettimana == 1) {
            const int w = core::GiornoSettimana(primoGiorno);
            if (Mid(r.ggSettimana, w + 1, 1) == "0") return;
        }
        const long minimo = static_cast<long>(r.soggiornoMinimo);
        const long minimo2 = static_cast<long>(r.soggiornoMinimo2);
        if (minimo > 0 && durata != minimo) return;
        if (minimo2 > 0 && durata < minimo2) return;
        if (!Vuoto(r.applTarif))
            if (auto p = Prezzo(Trim(r.applTarif), voce)) prezzo = *p;
        const long dopo = static_cast<long>(r.dopoTotGiorni);
        const long ciclo = dopo + static_cast<long>(r.perNumeroGiorni);
        long d = giorno;
        bool scontato = false;
        if (componente ? d <= ciclo : d < ciclo) {
            scontato = d >= dopo;
        } else if (r.ripetere == 1 && ciclo > 0) {
            d -= (d / ciclo) * ciclo;
            scontato = dopo <= d && d < ciclo;
        }
        if (!scontato) return;
        const double sconto = r.scontoApplicato;
        prezzo = DueDecimali(prezzo * ((100.0 - sconto) / 100.0));
        // A discount above 100 percent would pay the guest: the day is free.
        if (prezzo < 0) prezzo = 0;
    }
};

// A charge line's board night discounted as the room's stay total discounts
// it: the offer's minimum stay, weekday and window are the room's stay's
// (arrival and departure DD/MM/YYYY), so that one-night lines and lines over
// the whole stay come to what the room costs without lines. Without a known
// stay they are the line's own period.
void OffertaSulSoggiorno(Listini& l, const std::string& offerta, long voce, Currency& prezzo,
                         const std::string& arrivo, const std::string& partenza, const std::string& dal,
                         const std::string& al, const std::string& notte) {
    const bool soggiorno = core::CtrlData(std::string_view(arrivo)) && core::CtrlData(std::string_view(partenza)) &&
                           Differenza(arrivo, partenza) > 0;
    const std::string primo = soggiorno ? arrivo : dal;
    l.Offerta(offerta, voce, prezzo, primo, Differenza(primo, soggiorno ? partenza : al), Differenza(primo, notte),
              soggiorno);
}

// One night of a stay, through the stay's reads: CalcolaImportoGiorno.
Currency ImportoGiorno(LettureSoggiorno& letture, const std::string& CodiceCalendario,
                       const std::string& CodiceTariffario, const std::string& CodiceArrangiamento,
                       const std::string& CodiceOfferta, int32_t NumeroPrenotazione, const std::string& DataRif,
                       const std::string& DataArrivo, const std::string& DataPartenza, int16_t& GiorniTariffa,
                       const std::string& ChiaveCamera, Currency& PrezzoVoce) {
    Listini l{letture, Archivio(DataRif), CodiceOfferta};
    l.offertaScelta = !l.Normale(CodiceOfferta);
    const std::string camera = "*" + ChiaveCamera;
    Currency totale = 0;

    // A blank key is a room line with no lines of its own.
    std::vector<const LettureSoggiorno::RigaChiave*> dellaChiave;
    if (!Trim(ChiaveCamera).empty()) dellaChiave = letture.RigheDellaChiave(NumeroPrenotazione, camera, l.data);
    if (!dellaChiave.empty()) {
        for (const LettureSoggiorno::RigaChiave* riga : dellaChiave) {
            const long voce = static_cast<long>(riga->voce);
            // The item's department is the one of this hotel's item.
            const LettureSoggiorno::Voce* v = letture.VoceFattura(voce);
            const std::string reparto = v ? v->reparto : "";
            const bool riduzione = v && Riduzione(v->tipoVoce);
            const std::string primo = Video(riga->dataInizio);
            const long giorno = Differenza(primo, DataRif);
            if (!Dovuto(static_cast<long>(riga->pacchetto), giorno, DataRif)) continue;
            // A percentage line holds its share of the board, counted with the room's lines.
            if (PercentualeRiga(riga->tipoArran)) {
                totale += riga->unitario * riga->quantita;
                continue;
            }
            const std::string listino = l.ListinoDelGiorno(riga->calendario, riga->tariffario);
            Currency prezzo = l.PrezzoDelGiorno(listino, voce, riga->unitario);
            if (Reparto(reparto))
                OffertaSulSoggiorno(l, l.OffertaDellaNotte(listino, riga->offerta), voce, prezzo, DataArrivo,
                                    DataPartenza, primo, Video(riga->dataFine), DataRif);
            totale += Segno(riduzione, prezzo) * riga->quantita;
        }
        return totale;
    }
    // A night that no line of the key covers is priced as a room without
    // lines prices it, whether or not other nights of the stay have lines:
    // the key may be shared with another room line (the room again on other
    // dates, another line of the type) whose lines cover other nights only.
    const long giorno = Differenza(DataArrivo, DataRif);
    const long durata = Differenza(DataArrivo, DataPartenza);
    std::vector<long> pensione;
    for (const LettureSoggiorno::Componente& componente : letture.Componenti(Trim(CodiceArrangiamento))) {
        const long voce = static_cast<long>(componente.voce);
        pensione.push_back(voce);
        PrezzoVoce = 0;
        std::string reparto;
        if (const LettureSoggiorno::Voce* v = letture.VoceFattura(voce)) {
            PrezzoVoce = v->importo;
            reparto = v->reparto;
        }
        if (GiorniTariffa == 0) GiorniTariffa = 1;
        if (!Dovuto(GiorniTariffa, giorno, DataRif)) continue;
        const std::string listino = l.ListinoDelGiorno(CodiceCalendario, CodiceTariffario);
        Currency prezzo = l.PrezzoDelGiorno(listino, voce, PrezzoVoce);
        if (!Vuoto(l.offertaListino) && Reparto(reparto))
            l.Offerta(l.offertaListino, voce, prezzo, DataArrivo, durata, giorno, true);
        totale += prezzo * componente.quantita;
    }
    // The supplements registered for the room and its company, as a build
    // writes them beside the board: one of each a night, at the night's list
    // price (else the item's own), a reduction lowering the night. An item
    // of the board is charged once, as the board's; a room with no board
    // known is charged nothing. The key names a room
    // when the hotel has a room of that number; a line by type has none.
    if (GiorniTariffa == 0) GiorniTariffa = 1;
    if (pensione.empty() || !Dovuto(GiorniTariffa, giorno, DataRif)) return totale;
    const bool stanza = !Trim(ChiaveCamera).empty() && letture.Stanza(Trim(ChiaveCamera));
    for (const long voce : letture.Supplementi(stanza ? Trim(ChiaveCamera) : std::string())) {
        if (std::find(pensione.begin(), pensione.end(), voce) != pensione.end()) continue;
        const LettureSoggiorno::Voce* v = letture.VoceFattura(voce);
        const Currency proprio = v ? v->importo : Currency{};
        const std::string listino = l.ListinoDelGiorno(CodiceCalendario, CodiceTariffario);
        Currency prezzo = l.PrezzoDelGiorno(listino, voce, proprio);
        if (v && !Vuoto(l.offertaListino) && Reparto(v->reparto))
            l.Offerta(l.offertaListino, voce, prezzo, DataArrivo, durata, giorno, true);
        totale += Segno(v && Riduzione(v->tipoVoce), prezzo);
    }
    return totale;
}

}  // namespace

Currency CalcolaImportoGiorno(const std::string& CodiceCalendario, const std::string& CodiceTariffario,
                              const std::string& CodiceArrangiamento, const std::string& CodiceOfferta,
                              int32_t NumeroPrenotazione, const std::string& DataRif, const std::string& DataArrivo,
                              const std::string& DataPartenza, int16_t& GiorniTariffa, const std::string& ChiaveCamera,
                              Currency& PrezzoVoce) {
    const std::string notte = Archivio(DataRif);
    LettureSoggiorno letture(core::G().NumeroHotel, notte, notte);
    return ImportoGiorno(letture, CodiceCalendario, CodiceTariffario, CodiceArrangiamento, CodiceOfferta,
                         NumeroPrenotazione, DataRif, DataArrivo, DataPartenza, GiorniTariffa, ChiaveCamera,
                         PrezzoVoce);
}

Currency CalcolaTotaleSoggiorno(const std::string& CodiceCalendario, const std::string& CodiceTariffario,
                                const std::string& CodiceArrangiamento, const std::string& CodiceOfferta,
                                int32_t NumeroPrenotazione, const std::string& DataArrivo,
                                const std::string& DataPartenza, int16_t& GiorniTariffa,
                                const std::string& ChiaveCamera, Currency& PrezzoVoce) {
    Currency totale = 0;
    // A blank or broken date would be read as year 0 and walked day by day
    // up to the departure: such a stay has no price.
    if (!core::CtrlData(std::string_view(DataArrivo)) || !core::CtrlData(std::string_view(DataPartenza))) return totale;
    // Every night of the stay is priced on what is read once for all of them.
    LettureSoggiorno letture(core::G().NumeroHotel, Archivio(DataArrivo), Archivio(PiuGiorni(DataPartenza, -1)));
    for (std::string giorno = DataArrivo; Differenza(giorno, DataPartenza) > 0;) {
        totale += ImportoGiorno(letture, CodiceCalendario, CodiceTariffario, CodiceArrangiamento, CodiceOfferta,
                                NumeroPrenotazione, giorno, DataArrivo, DataPartenza, GiorniTariffa, ChiaveCamera,
                                PrezzoVoce);
        giorno = PiuGiorni(giorno, std::max<long>(GiorniTariffa, 1));
    }
    return totale;
}

long PassoSoggiorno(long giorniTariffa) { return std::max<long>(giorniTariffa, 1); }

bool NottePrezzata(std::string_view arrivo, long passo, std::string_view notte) {
    if (passo <= 1) return true;
    const std::string da = Video(arrivo), a = Video(notte);
    if (!core::CtrlData(std::string_view(da)) || !core::CtrlData(std::string_view(a))) return true;
    const long giorno = Differenza(da, a);
    return giorno >= 0 && giorno % passo == 0;
}

std::vector<Currency> ImportiNotti(const RigaDaPrezzare& r) {
    std::vector<Currency> notti;
    const std::string dal = Video(r.dataInizio), al = Video(r.dataFine);
    if (!core::CtrlData(std::string_view(dal)) || !core::CtrlData(std::string_view(al))) return notti;
    const bool riduzione = Riduzione(r.tipoVoce);
    // The line's offer discounts a board item's nights as the stay total does.
    db::Recordset v = db::OpenDatabase("VociFattura.mdb")
                          .OpenRecordset("SELECT * FROM VociFattura WHERE NumeroHotel = ? AND Codice = ?",
                                         {core::G().NumeroHotel, r.voce});
    const bool pensione = !v.Eof() && Reparto(v["Reparto"].AsString());
    const long quante = Differenza(dal, al);
    if (quante <= 0) return notti;
    LettureSoggiorno letture(core::G().NumeroHotel, Archivio(dal), Archivio(PiuGiorni(al, -1)));
    for (long giorno = 0; giorno < quante; ++giorno) {
        Currency& notte = notti.emplace_back();
        const std::string data = PiuGiorni(dal, giorno);
        if (!Dovuto(r.pacchetto, giorno, data)) continue;
        // Between the package's nights the stay total prices nothing.
        if (!NottePrezzata(r.arrivo, r.passo, Archivio(data))) continue;
        Listini l{letture, Archivio(data), ""};
        l.passaOfferta = false;
        const std::string listino = l.ListinoDelGiorno(r.calendario, r.tariffario);
        Currency prezzo = l.PrezzoDelGiorno(listino, r.voce, r.unitario);
        if (pensione)
            OffertaSulSoggiorno(l, l.OffertaDellaNotte(listino, r.offerta), r.voce, prezzo,
                                Video(r.arrivo), Video(r.partenza), dal, al, data);
        notte = Segno(riduzione, prezzo) * r.quantita;
    }
    return notti;
}

Currency TotaleRiga(const RigaDaPrezzare& r) {
    Currency totale = 0;
    for (const Currency notte : ImportiNotti(r)) totale += notte;
    return totale;
}

std::optional<Currency> PrezzoDiListino(const std::string& calendario, const std::string& tariffario, long voce,
                                        const std::string& notte) {
    LettureSoggiorno letture(core::G().NumeroHotel, notte, notte);
    Listini l{letture, notte, ""};
    l.passaOfferta = false;
    const std::string listino = l.ListinoDelGiorno(calendario, tariffario);
    if (Vuoto(listino)) return std::nullopt;
    return l.Prezzo(Trim(listino), voce);
}

RigaDaPrezzare RigaArchiviata(db::Recordset& rs, const std::string& tipoVoce, const std::string& arrivo,
                              const std::string& partenza, long passo) {
    RigaDaPrezzare r;
    r.calendario = rs["Calendario"].AsString();
    r.tariffario = rs["Tariffario"].AsString();
    r.voce = static_cast<long>(rs["VoceAddebito"].AsLong());
    r.tipoVoce = tipoVoce;
    r.unitario = rs["ImportoUnitario"].AsCurrency();
    r.quantita = rs["Quantità"].AsDouble();
    r.pacchetto = static_cast<long>(rs["Pacchetto"].AsLong());
    r.dataInizio = rs["DataInizio"].AsString();
    r.dataFine = rs["DataFine"].AsString();
    r.offerta = rs["OffertaS"].AsString();
    r.arrivo = arrivo;
    r.partenza = partenza;
    r.passo = passo;
    return r;
}

Currency SommaImportiArrangiamento(int32_t NumeroPrenotazione, Currency Percentuale, std::string_view NumeroCamera,
                                   std::string_view TipoCamera, std::string_view Righe) {
    const int16_t hotel = core::G().NumeroHotel;
    std::vector<long long> pensione;
    for (db::Recordset v = db::OpenDatabase("VociFattura.mdb")
                               .OpenRecordset("SELECT * FROM VociFattura WHERE NumeroHotel = ? AND Reparto = 'ARR'", {hotel});
         !v.Eof(); v.MoveNext())
        pensione.push_back(v["Codice"].AsLong());
    Currency totale = 0;
    for (db::Recordset rs = db::OpenDatabase(core::FileArrangiamento())
                                .OpenRecordset("SELECT * FROM Arrangiamento WHERE NumeroHotel = ? AND CodiceCliente = ? "
                                               "AND NumeroCamera = ? AND NumeroConto = 1",
                                               {hotel, NumeroPrenotazione, CameraRighe(NumeroCamera, TipoCamera, Righe)});
         !rs.Eof(); rs.MoveNext())
        if (std::find(pensione.begin(), pensione.end(), rs["VoceAddebito"].AsLong()) != pensione.end())
            totale += rs["ImportoTotale"].AsCurrency();
    return QuotaPercentuale(totale, Percentuale);
}

std::vector<long> SupplementiRegistrati(std::string_view numero) {
    const core::Globals& g = core::G();
    std::vector<long> voci;
    db::Database suppl = db::OpenDatabase("SupplCamere.mdb");
    for (const std::string& chi : {std::to_string(g.CodiceDittaPreno), Trim(numero)}) {
        if (chi.empty()) continue;
        for (db::Recordset s = suppl.OpenRecordset("SELECT * FROM SupplCamere WHERE NumeroHotel = ? AND NumeroCamera = ?",
                                                   {g.NumeroHotel, chi});
             !s.Eof(); s.MoveNext()) {
            const long voce = static_cast<long>(s["Codice"].AsLong());
            if (std::find(voci.begin(), voci.end(), voce) == voci.end()) voci.push_back(voce);
        }
    }
    return voci;
}

VociDellaCostruzione::VociDellaCostruzione(std::string_view numero) : supplementi_(SupplementiRegistrati(numero)) {}

bool VociDellaCostruzione::Contiene(const std::string& codice, long voce) {
    if (std::find(supplementi_.begin(), supplementi_.end(), voce) != supplementi_.end()) return true;
    const std::string chiave = text::UCase(Trim(codice));
    auto it = std::find_if(pensioni_.begin(), pensioni_.end(), [&](const auto& p) { return p.first == chiave; });
    if (it == pensioni_.end()) {
        std::vector<long> voci;
        for (db::Recordset a = db::OpenDatabase("Arrangiamenti.mdb")
                                   .OpenRecordset("SELECT * FROM Arrangiamenti WHERE NumeroHotel = ? AND Sigla = ?",
                                                  {core::G().NumeroHotel, Trim(codice)});
             !a.Eof(); a.MoveNext())
            voci.push_back(static_cast<long>(a["CodiceVoce"].AsLong()));
        it = pensioni_.insert(pensioni_.end(), {chiave, std::move(voci)});
    }
    return std::find(it->second.begin(), it->second.end(), voce) != it->second.end();
}

bool VociDellaCostruzione::DellaPensione(db::Recordset& rs) {
    if (rs["TipoArran"].IsNull()) return true;
    const std::string sua = Trim(rs["Arrangiamento"].AsString());
    return !PercentualeRiga(rs["TipoArran"].AsString()) && !sua.empty() &&
           Contiene(sua, static_cast<long>(rs["VoceAddebito"].AsLong()));
}

std::string ListinoDellaNotte(const std::string& calendario, const std::string& listino, const std::string& notte) {
    if (!Vuoto(calendario)) {
        db::Recordset c = db::OpenDatabase("Calendari.mdb")
                              .OpenRecordset("SELECT * FROM Calendari WHERE NumeroHotel = ? AND Sigla = ? AND Data = ?",
                                             {core::G().NumeroHotel, Trim(calendario), notte});
        if (!c.Eof() && !c["SiglaTariffario"].IsNull()) return text::UCase(Trim(c["SiglaTariffario"].AsString()));
    }
    return text::UCase(Trim(listino));
}

std::string CercaArrangiamentoCamera(std::string_view NumeroCamera) {
    const int16_t hotel = core::G().NumeroHotel;
    db::Recordset camera =
        db::OpenDatabase("NumeriCamere.mdb")
            .OpenRecordset("SELECT * FROM NumeriCamere WHERE NumeroHotel = ? AND NumeroCamera = ?", {hotel, NumeroCamera});
    const std::string tipo = camera.Eof() ? " " : camera["TipoCamera"].AsString();
    if (Vuoto(tipo)) return " ";
    db::Recordset arr = db::OpenDatabase("Arrangiamenti.mdb")
                            .OpenRecordset("SELECT * FROM ArrPerTipoCamera WHERE NumeroHotel = ? AND TipoCamera = ?",
                                           {hotel, tipo});
    return arr.Eof() ? " " : arr["SiglaArr"].AsString();
}

EsitoArrangiamento RicostruisciArrangiamento(const DatiArrangiamento& dati) {
    auto& g = core::G();
    const int16_t hotel = g.NumeroHotel;
    const int32_t preno = g.NumeroPrenotazione;
    const std::string camera = CameraRighe(dati.camera, dati.tipoCamera, dati.righe);
    const std::string calendario = CodiceRiga(dati.calendario), tariffario = CodiceRiga(dati.tariffario);
    const std::string codice = CodiceRiga(dati.arrangiamento);
    db::Database arr = db::OpenDatabase(core::FileArrangiamento());
    // The room's lines: the key's lines with a night in the room's stay,
    // when it is known (the key's other lines are another room line's, the
    // room again on other dates or another line of the type).
    const bool nelSoggiorno = !dati.arrivo.empty() && dati.arrivo < dati.partenza;
    const std::string righeCamera = std::string("NumeroHotel = ? AND CodiceCliente = ? AND NumeroCamera = ?") +
                                    (nelSoggiorno ? " AND DataInizio < ? AND DataFine > ?" : "");
    const db::Params chiave = nelSoggiorno ? db::Params{hotel, preno, camera, dati.partenza, dati.arrivo}
                                           : db::Params{hotel, preno, camera};

    if (Vuoto(codice)) {
        arr.Execute("DELETE FROM Arrangiamento WHERE " + righeCamera, chiave);
        return EsitoArrangiamento::Cancellate;
    }
    // An unknown code writes nothing: supplement lines under a code that does
    // not exist would only be priced instead of the arrangement.
    db::Database arrangiamenti = db::OpenDatabase("Arrangiamenti.mdb");
    if (arrangiamenti.OpenRecordset("SELECT * FROM NomiArrangiamenti WHERE NumeroHotel = ? AND Sigla = ?", {hotel, codice})
            .Eof())
        return EsitoArrangiamento::CodiceSconosciuto;

    enum class Passo { Supplemento, Voce, Personale, VoceRiserva };
    db::Database voci = db::OpenDatabase("VociFattura.mdb");
    db::Recordset righe = arr.OpenRecordset("SELECT * FROM Arrangiamento WHERE " + righeCamera, chiave);
    const int16_t pacchettoSheet =
        static_cast<int16_t>(std::clamp(text::Val(dati.pacchetto), -32768.0, 32767.0));

    constexpr const char* kStessaVoce = "Calendario = ? and Tariffario = ? and Arrangiamento = ? and VoceAddebito = ?";
    const std::string dal = Archivio(dati.dal), al = Archivio(dati.al);
    const auto aggiorna = [&](Passo passo, long voce, double quantita, Currency importo) {
        const bool supplemento = passo == Passo::Supplemento;
        const bool daArrangiamento = passo == Passo::Voce || passo == Passo::VoceRiserva;
        const db::Params stessa{calendario, tariffario, codice, voce};
        // The nights of the period that no line of the item covers yet: a key
        // shared with another room line may hold the item on some of them
        // only, and each night carries one room's lines.
        std::vector<std::pair<std::string, std::string>> scoperti;
        const bool trovata = righe.FindFirst(kStessaVoce, stessa);
        if (trovata) {
            std::vector<std::pair<std::string, std::string>> coperti;
            do coperti.emplace_back(righe["DataInizio"].AsString(), righe["DataFine"].AsString());
            while (righe.FindNext(kStessaVoce, stessa));
            std::sort(coperti.begin(), coperti.end());
            std::string da = dal;
            for (const auto& [inizio, fine] : coperti) {
                if (fine <= da) continue;
                if (inizio > da) scoperti.emplace_back(da, std::min(inizio, al));
                da = std::max(da, fine);
                if (da >= al) break;
            }
            if (da < al) scoperti.emplace_back(da, al);
            std::erase_if(scoperti, [](const auto& p) { return !(p.first < p.second); });
            righe.FindFirst(kStessaVoce, stessa);
            righe.Edit();
        } else {
            righe.AddNew();
            righe["DataInizio"] = dal;
            righe["DataFine"] = al;
        }
        const auto scrivi = [&](bool nuova) {
            if (nuova) {
                righe["Quantità"] = supplemento ? 1.0 : quantita;
                const Currency prezzo = daArrangiamento ? importo : Currency(0);
                righe["ImportoUnitario"] = prezzo;
                righe["ImportoTotale"] = prezzo * quantita;
                righe["Pacchetto"] = passo == Passo::Voce ? pacchettoSheet : int16_t{1};
                righe["NumeroConto"] = 1;
                righe["OffertaS"] = OffertaRiga(Trim(text::Left(dati.offerta, 6)));
            }
            righe["NumeroHotel"] = hotel;
            righe["CodiceCliente"] = preno;
            righe["Calendario"] = calendario;
            righe["Tariffario"] = tariffario;
            righe["Arrangiamento"] = codice;
            righe["VoceAddebito"] = voce;
            righe["NumeroCamera"] = camera;
            if (righe["Quantità"].AsDouble() <= 0) righe["Quantità"] = 1.0;
            if (righe["NumeroConto"].AsLong() <= 0) righe["NumeroConto"] = 1;
            db::Recordset v =
                voci.OpenRecordset("SELECT * FROM VociFattura WHERE NumeroHotel = ? AND Codice = ?", {hotel, voce});
            Currency riserva = importo;  // the price an empty one takes
            bool riempi = daArrangiamento;
            if (!v.Eof()) {
                righe["Descrizione"] = v["Descrizione"].Get();
                if (supplemento) {
                    riserva = v["Importo"].AsCurrency();
                    riempi = true;
                }
                const long pacchettoVoce = static_cast<long>(v["Pacchetto"].AsLong());
                if (passo == Passo::Voce && pacchettoVoce > 0) righe["Pacchetto"] = pacchettoVoce;
            }
            if (riempi && righe["ImportoUnitario"].AsCurrency() <= 0) righe["ImportoUnitario"] = riserva;
            righe.Update();
        };
        scrivi(!trovata);
        for (const auto& [inizio, fine] : scoperti) {
            righe.AddNew();
            righe["DataInizio"] = inizio;
            righe["DataFine"] = fine;
            scrivi(true);
        }
    };

    const auto voceArrangiamento = [&](Passo passo) {
        for (db::Recordset a = arrangiamenti.OpenRecordset("SELECT * FROM Arrangiamenti WHERE NumeroHotel = ? AND Sigla = ?",
                                                           {hotel, codice});
             !a.Eof(); a.MoveNext())
            aggiorna(passo, static_cast<long>(a["CodiceVoce"].AsLong()), a["Quantita"].AsDouble(), a["Importo"].AsCurrency());
    };

    // The company's and the room's supplements are charged on every build,
    // whatever the board is made of. A room without a number has none of
    // its own.
    for (const long voce : SupplementiRegistrati(dati.camera)) aggiorna(Passo::Supplemento, voce, 1.0, 0);
    if (core::Opzione('M') && preno > 0) {
        bool trovate = false;
        // The booking's own composition: the file is every season's.
        db::Params chiave;
        const std::string criterio = core::LeggiMarca(hotel, preno, core::G().PrefissoStagione)
                                         .Criterio("ArrangiamentoPersonale", "NumeroPrenotazione", chiave);
        for (db::Recordset p = db::OpenDatabase("ArrangiamentoPersonale.mdb")
                                   .OpenRecordset("SELECT * FROM ArrangiamentoPersonale WHERE " + criterio, chiave);
             !p.Eof(); p.MoveNext()) {
            trovate = true;
            aggiorna(Passo::Personale, static_cast<long>(p["CodiceVoce"].AsLong()), p["Quantita"].AsDouble(), 0);
        }
        if (!trovate) voceArrangiamento(Passo::VoceRiserva);
    } else {
        voceArrangiamento(Passo::Voce);
    }
    // The lines run over the whole stay: each amount is every night the line
    // falls due, counted as the booking's stay total counts it.
    RicontaRigheCamera(camera, SoggiornoCamera{dati.arrivo, dati.partenza, dati.passo, true});
    return EsitoArrangiamento::Ricostruite;
}

}  // namespace charges
