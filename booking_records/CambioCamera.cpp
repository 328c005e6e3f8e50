#include "booking_records/CambioCamera.h"

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include "booking_records/cambi_camera.h"
#include "core/campi.h"
#include "core/canali.h"
#include "core/copia_programma.h"
#include "core/caricamento.h"
#include "core/dates.h"
#include "core/esito_scrittura.h"
#include "core/globals.h"
#include "core/righe_stagione.h"
#include "core/modifica.h"
#include "core/testo.h"
#include "core/versione.h"
#include "occupancy/occupancy.h"
#include "occupancy/spostamenti.h"
#include "platform/db/db.h"
#include "platform/text/text.h"

namespace booking_records {

namespace {

constexpr int Invio = 13;
constexpr const char* File = "Cambio_Prenotazione.mdb";  // one file for every season

// Characters 7-10, 4-5 and 1-2, as the button takes them: unchecked.
std::string DataArchivio(const std::string& d) {
    auto parte = [&](size_t da, size_t n) { return da < d.size() ? d.substr(da, n) : std::string(); };
    return parte(6, 4) + parte(3, 2) + parte(0, 2);
}

// The departure of the nights the change puts the guests in the room taken,
// as the free-room check reads a stored change: to the end of the stay it
// falls in, or to the booking's next change out of that room; with no stay
// to hold it (a card with no room line yet) the change's night alone, as
// DD/MM/YYYY.
std::string PartenzaDelCambio(int16_t hotel, int32_t n, const std::vector<SoggiornoCambio>& soggiorni,
                              const std::string& lasciata, const std::string& presa, const std::string& data) {
    const occupancy::CambioRegistrato cambio{n, data, text::Trim(lasciata), text::Trim(presa)};
    if (const auto notti = occupancy::NottiDelCambio(cambio, soggiorni, occupancy::CambiDellaPrenotazione(hotel, n)))
        return core::DataDaArchivio(notti->al);
    return core::SommaGiorni(core::DataDaArchivio(data), 1);
}

// The party of the booking that goes into the room asked: the guests of the
// change being stored or, for a change deleted, of the line they go back to
// (`riga`; none when no stored line's chain holds the change). Neither the
// change nor that line's chain holds the room against them.
struct Partita {
    occupancy::CambioRegistrato cambio;
    std::optional<SoggiornoCambio> riga{};
};

// What the free-room check every road reads finds in room `presa` on the
// nights a change from `lasciata` on `data` puts the guests in it (it falls
// in one of `soggiorni`, the stays of the booking's lines `righe` it can
// fall in): out of service, a guest in house, another booking's line or
// stored change of a status that holds its rooms and the booking's own
// other lines and changes (another party of it: `partita` is the one
// asking). Asked by the status of the stay the change falls in, as the
// line's own room is: a stay that holds no room passes over bookings. A
// booking with no stay yet is checked as one that holds its rooms.
struct Esame {
    std::string dal, al;        // DD/MM/YYYY, `al` excluded
    std::string ragione;        // what was found, as the clerk reads it; "" free
    std::set<std::string> chi;  // every holder found, as the clerk reads it
};

Esame EsaminaCamera(int16_t hotel, int32_t n, const std::vector<SoggiornoCambio>& righe,
                    const std::vector<SoggiornoCambio>& soggiorni, const std::string& lasciata, const std::string& presa,
                    const std::string& data, const Partita& partita) {
    auto& g = core::G();
    Esame e{core::DataDaArchivio(data), PartenzaDelCambio(hotel, n, soggiorni, lasciata, presa, data), {}, {}};
    const std::vector<occupancy::CambioRegistrato> cambi = occupancy::CambiDellaPrenotazione(hotel, n);
    std::vector<occupancy::CambioRegistrato> propri{partita.cambio};
    if (partita.riga)
        for (const occupancy::CambioRegistrato& c :
             occupancy::CatenaDellaRiga(partita.riga->camera, partita.riga->arrivo, partita.riga->partenza, cambi))
            propri.push_back(c);
    // The check leaves its finding in the shared values the booking screen
    // reads after its own checks: they are put back as they were.
    const std::string testo = g.TestoAppoggio;
    const int32_t trovata = g.PrenotazioneTrovata;
    const SoggiornoCambio* soggiorno = SoggiornoDellaNotte(soggiorni, data);
    const bool prenotazioni = !soggiorno || occupancy::TieneCamere(soggiorno->stato);
    if (!(prenotazioni ? occupancy::CtrlCameraOccupata(presa, e.dal, e.al, "", n, 0, propri)
                       : occupancy::CtrlCameraSenzaPrenotazioni(presa, e.dal, e.al, "", n))) {
        e.ragione = g.TestoAppoggio;
        e.chi = occupancy::OccupantiCamera(presa, e.dal, e.al, "", n, prenotazioni, propri);
    }
    g.TestoAppoggio = testo;
    g.PrenotazioneTrovata = trovata;
    // The booking's own lines hold the room too, and a card not yet saved
    // has its lines, and the nights of its changes, only on the screen: its
    // own holders are read here from `righe`.
    if (prenotazioni)
        for (const std::string& propria :
             occupancy::TenutaDallaPrenotazione(text::Trim(presa), data, DataArchivio(e.al), righe, cambi, partita.cambio,
                                                partita.riga ? &*partita.riga : nullptr)) {
            if (e.ragione.empty()) e.ragione = propria;
            e.chi.insert(propria);
        }
    return e;
}

// Whether the guests may be put in room `presa` from `data` on: free on the
// nights they would hold it (EsaminaCamera), or taken and the clerk goes on
// all the same (`domanda`). `accettati` gets who held the room then (empty
// when free): the write, under the booking lock, asks the room again and
// goes on only while nobody else holds it. A change stored puts the guests
// in the room it takes; a change deleted puts them back in the room it left.
bool CameraAccettata(int16_t hotel, int32_t n, const std::vector<SoggiornoCambio>& righe,
                     const std::vector<SoggiornoCambio>& soggiorni, const std::string& lasciata,
                     const std::string& presa, const std::string& data, const Partita& partita,
                     const std::string& domanda, std::set<std::string>& accettati, Esame* esame = nullptr) {
    const Esame e = EsaminaCamera(hotel, n, righe, soggiorni, lasciata, presa, data, partita);
    if (esame) *esame = e;
    accettati = e.chi;
    if (e.chi.empty()) return true;
    return forms::MsgBox("La camera " + text::Trim(presa) + " non è libera dal " + e.dal + " al " + e.al + ":\r\n" +
                             e.ragione + ".\r\n" + domanda,
                         forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2, "Cambio Camera") == forms::vbYes;
}

// The room check made again under the booking lock, before anything is
// written: another workstation may have stored a booking on the room since
// the clerk was asked. Its refusal, as the window tells it once the lock is free.
struct CameraNonPiuLibera {
    std::string testo;
};
struct Ricontrollo {
    int16_t hotel = 0;
    int32_t n = 0;
    std::vector<SoggiornoCambio> righe, soggiorni;
    std::string lasciata, presa, data;
    Partita partita;
    std::set<std::string> accettati;
    const char* esito = "";  // "registrato" or "cancellato"

    void operator()() const {
        const Esame e = EsaminaCamera(hotel, n, righe, soggiorni, lasciata, presa, data, partita);
        // Named by what was not there when the clerk was asked.
        std::string nuovi;
        for (const std::string& c : e.chi)
            if (!accettati.count(c)) nuovi += c + ".\r\n";
        if (nuovi.empty()) return;
        throw CameraNonPiuLibera{"La camera " + text::Trim(presa) + " non è libera dal " + e.dal + " al " + e.al +
                                 ":\r\n" + nuovi + "Il cambio camera non è stato " + esito + "."};
    }
};

// Whether the stored change of the room left on the date may go: the room
// it left is given back to the guests from that date, to the end of the
// stay or the booking's next change out of it, and is checked as a room
// taken is (`ricontrollo`, when there is one, is that check for the write).
// A change on no night of the stay (the stay moved since) gives back nothing.
bool CancellazioneAccettata(int16_t hotel, int32_t n, const std::vector<SoggiornoCambio>& righe,
                            const std::string& lasciata, const std::string& data, std::optional<Ricontrollo>& ricontrollo) {
    const std::vector<SoggiornoCambio> soggiorni = occupancy::SoggiorniDellaCamera(righe, lasciata);
    if (!soggiorni.empty() && !SoggiornoDellaNotte(soggiorni, data)) return true;
    const std::vector<occupancy::CambioRegistrato> cambi = occupancy::CambiDellaPrenotazione(hotel, n);
    for (const occupancy::CambioRegistrato& c : cambi)
        if (c.data == data && text::EqualsNoCase(c.lasciata, text::Trim(lasciata))) {
            // The guests go back to the room they left: the booking's other
            // parties there on those nights are asked as another booking's.
            Partita partita{c};
            if (const SoggiornoCambio* riga = occupancy::RigaDellaCatena(righe, cambi, c)) partita.riga = *riga;
            ricontrollo = Ricontrollo{hotel, n, righe, soggiorni, c.presa, c.lasciata, data, partita, {}, "cancellato"};
            return CameraAccettata(hotel, n, righe, soggiorni, c.presa, c.lasciata, data, partita,
                                   "Cancello comunque il cambio?", ricontrollo->accettati);
        }
    return true;  // nothing stored to delete
}

// The later changes the deletion of the change of room `lasciata` on `data`
// leaves moving nobody (a chain's later links): named to the clerk, who may
// delete them with it. Those that moved nobody before are not its doing.
std::vector<occupancy::CambioCheNonSposta> LasciatiSenzaOspiti(int16_t hotel, int32_t n,
                                                               const std::vector<SoggiornoCambio>& righe,
                                                               const std::string& lasciata, const std::string& data) {
    const std::vector<occupancy::CambioRegistrato> cambi = occupancy::CambiDellaPrenotazione(hotel, n);
    std::vector<occupancy::CambioRegistrato> restano;
    for (const occupancy::CambioRegistrato& c : cambi)
        if (!(c.data == data && text::EqualsNoCase(c.lasciata, text::Trim(lasciata)))) restano.push_back(c);
    if (restano.size() == cambi.size()) return {};
    const std::vector<occupancy::CambioCheNonSposta> prima = occupancy::CambiCheNonSpostano(righe, cambi);
    std::vector<occupancy::CambioCheNonSposta> dopo = occupancy::CambiCheNonSpostano(righe, restano);
    std::erase_if(dopo, [&](const occupancy::CambioCheNonSposta& d) {
        return std::any_of(prima.begin(), prima.end(), [&](const occupancy::CambioCheNonSposta& p) {
            return p.cambio.data == d.cambio.data && text::EqualsNoCase(p.cambio.lasciata, d.cambio.lasciata);
        });
    });
    return dopo;
}

// Records (or, registra false, removes) the change of the room left on the
// date, under the booking lock, as a change of the booking that is all or
// nothing; a removal takes `ancheTolti` (changes it leaves moving nobody)
// with it. The room is asked again first (`ricontrollo`).
void ScriviCambio(bool registra, int16_t hotel, int32_t n, const std::string& data, const std::string& lasciata,
                  const std::string& presa, core::LetturaPrenotazione& letta, const std::optional<Ricontrollo>& ricontrollo,
                  const std::vector<occupancy::CambioCheNonSposta>& ancheTolti) {
    if (const std::string motivo = core::MotivoLetturaSuperata(letta); !motivo.empty())
        throw core::PrenotazioneSuperata(motivo);
    if (ricontrollo) (*ricontrollo)();
    db::Database d = db::OpenDatabase(File);
    // The booking's own changes: the number may be another season's too.
    const core::MarcaPrenotazione marca = core::MarcaDi(hotel, n);
    db::Params valori;
    const std::string propri = marca.Criterio("Cambio_Prenotazione", "NumeroPrenotazione", valori);
    valori.emplace_back(lasciata);
    valori.emplace_back(data);
    db::Recordset rs = d.OpenRecordset(
        "SELECT * FROM Cambio_Prenotazione WHERE " + propri + " and NumeroCameraP = ? and DataCambio = ?", valori);
    const bool trovato = !rs.Eof();
    if (!registra && !trovato) return;
    core::ModificaPrenotazione modifica("CambioCamera");
    modifica.Ambito(File, "Cambio_Prenotazione", "NumeroHotel = ? and NumeroPrenotazione = ?", {hotel, n});
    modifica.Rinnova(hotel, n);
    modifica.Segui(letta);
    modifica.Inizia();
    if (!registra) {
        rs.Delete();
        for (const occupancy::CambioCheNonSposta& c : ancheTolti) {
            db::Params p;
            const std::string suoi = marca.Criterio("Cambio_Prenotazione", "NumeroPrenotazione", p);
            p.emplace_back(c.cambio.lasciata);
            p.emplace_back(c.cambio.data);
            d.Execute("DELETE FROM Cambio_Prenotazione WHERE " + suoi + " and NumeroCameraP = ? and DataCambio = ?", p);
        }
    } else {
        if (!trovato) {
            rs.AddNew();
            rs["NumeroHotel"] = hotel;
            rs["CodiceCliente"] = 0;
            rs["DataCambio"] = data;
            rs["NumeroPrenotazione"] = n;
            rs["NumeroCameraP"] = lasciata;
            rs[core::CampoMarca] = marca.Valore();
        } else {
            rs.Edit();
        }
        rs["NumeroCameraD"] = presa;
        rs.Update();
    }
    core::FallisciSe("cambio-camera");
    modifica.Conferma();
}

}  // namespace

void CambioCamera::Form_Load() {
    SetCaption("Inserimento/Modifica Cambio Camera Pren. " + std::to_string(core::G().NumeroPrenotazione));
    Text1(0).SetText(DataSchermo);
    Text1(1).SetText(CameraSchermo);
    Text1(2).SetText("");
    letta_ = {};
    AggiornaLista();
}

void CambioCamera::AggiornaLista() {
    const auto& g = core::G();
    core::RileggiPrenotazione(letta_, g.NumeroHotel, g.NumeroPrenotazione);
    List1->Clear();
    db::Params chiave;
    const std::string propri = core::LeggiMarca(g.NumeroHotel, g.NumeroPrenotazione, g.PrefissoStagione)
                                   .Criterio("Cambio_Prenotazione", "NumeroPrenotazione", chiave);
    db::Recordset rs = db::OpenDatabase(File).OpenRecordset(
        "SELECT * FROM Cambio_Prenotazione WHERE " + propri + " ORDER BY DataCambio;", chiave);
    for (; !rs.Eof(); rs.MoveNext())
        List1->AddItem(core::DataDaArchivio(rs["DataCambio"].AsString()) + " " +
                       text::PadRight(rs["NumeroCameraP"].AsString(), 6) + " --> " +
                       text::PadRight(rs["NumeroCameraD"].AsString(), 6));
}

void CambioCamera::List1_Click() {
    const int i = List1->ListIndex();
    if (i < 0) return;
    const std::string riga = List1->List(i);
    if (text::Trim(riga).empty()) return;
    auto parte = [&](size_t da, size_t n) { return da < riga.size() ? riga.substr(da, n) : std::string(); };
    Text1(0).SetText(parte(0, 10));
    Text1(1).SetText(text::Trim(parte(11, 6)));
    Text1(2).SetText(text::Trim(parte(22, 6)));
    Text1(0).SetFocus();
}

void CambioCamera::Text1_GotFocus(int Index) {
    core::SelezionaTesto(Text1(Index));
}

void CambioCamera::Text1_KeyPress(int Index, int& KeyAscii) {
    if (KeyAscii != Invio) return;
    KeyAscii = 0;
    std::string t = core::FormattaCampo(std::string_view(Text1(Index).Text()), 0);
    if (Index == 0) {
        core::CompletaData(t);
        Text1(0).SetText(t);
        if (core::CtrlData(std::string_view(t)))
            Text1(1).SetFocus();
        else
            Text1(0).SetText("");
        return;
    }
    Text1(Index).SetText(t);
    if (Index == 1)
        Text1(2).SetFocus();
    else
        T(0).SetFocus();
}

void CambioCamera::T_Click(int Index) {
    const auto& g = core::G();
    if (Index == 2) {
        Unload();
        return;
    }
    // A card not yet saved: its changes are this copy's while its slot is,
    // asked before any question and before anything is written.
    if (g.NumeroPrenotazione <= 0 &&
        !core::ScritturaFinestra("Cambio Camera", [&] { core::ControllaNumeroDiLavoro(g.NumeroPrenotazione); }))
        return;
    const std::string data = DataArchivio(text::Trim(Text1(0).Text()));
    // The room left as it is stored: a room typed with an apostrophe or
    // leading blanks finds its row again instead of adding a second one.
    const std::string lasciata = core::FormattaCampo(std::string_view(Text1(1).Text()), 0);
    const std::string presa = core::FormattaCampo(std::string_view(Text1(2).Text()), 0);
    // A change names the room the guests leave: a row without one would
    // record a move from nowhere.
    if (Index == 0 && text::Trim(lasciata).empty()) {
        forms::MsgBox("Manca la camera di provenienza!\r\nSelezionare la camera nella scheda prenotazione "
                      "o scriverla in \"Camera prov.\".",
                      forms::vbExclamation, "Dati Mancanti");
        Text1(1).SetFocus();
        return;
    }
    std::optional<occupancy::CambioForzato> forzato;
    std::optional<Ricontrollo> ricontrollo;
    std::vector<occupancy::CambioCheNonSposta> ancheTolti;
    const std::vector<SoggiornoCambio> righe = RigheDelCambio(g.NumeroHotel, g.NumeroPrenotazione, SoggiorniSchermo);
    if (Index == 0) {
        // A change without its date or the room taken would say nothing of
        // where the guests sleep: refused, the fields kept to be completed.
        std::string giorno = text::Trim(Text1(0).Text());
        if (!core::CtrlData(giorno)) {
            forms::MsgBox("Manca la data del cambio!\r\nScriverla in \"Data del cambio\" come gg/mm/aaaa.",
                          forms::vbExclamation, "Dati Mancanti");
            Text1(0).SetFocus();
            return;
        }
        // A change on no night of the stay moves nobody: refused, naming
        // the stay. A card not yet saved is held to the stay on its screen.
        const std::vector<SoggiornoCambio> soggiorni = occupancy::SoggiorniDellaCamera(righe, lasciata);
        if (!soggiorni.empty() && !SoggiornoDellaNotte(soggiorni, data)) {
            forms::MsgBox("La data del cambio non è una notte del soggiorno (" + DescriviSoggiorni(soggiorni) +
                              ")!\r\nScrivere un giorno dall'arrivo a quello prima della partenza.",
                          forms::vbExclamation, "Dati Errati");
            Text1(0).SetFocus();
            return;
        }
        if (text::Trim(presa).empty()) {
            forms::MsgBox("Manca la camera di destinazione!\r\nScriverla in \"Camera dest.\".", forms::vbExclamation,
                          "Dati Mancanti");
            Text1(2).SetFocus();
            return;
        }
        const occupancy::CambioRegistrato cambio{g.NumeroPrenotazione, data, text::Trim(lasciata), text::Trim(presa)};
        ricontrollo = Ricontrollo{g.NumeroHotel, g.NumeroPrenotazione, righe, soggiorni, lasciata, presa, data,
                                  Partita{cambio}, {}, "registrato"};
        Esame esame;
        if (!CameraAccettata(g.NumeroHotel, g.NumeroPrenotazione, righe, soggiorni, lasciata, presa, data, Partita{cambio},
                             "Registro comunque il cambio?", ricontrollo->accettati, &esame)) {
            Text1(2).SetFocus();
            return;
        }
        if (!esame.chi.empty())
            forzato = occupancy::CambioForzato{cambio, DataArchivio(esame.dal), DataArchivio(esame.al), esame.chi};
    } else {
        if (!CancellazioneAccettata(g.NumeroHotel, g.NumeroPrenotazione, righe, lasciata, data, ricontrollo)) return;
        // The later links of a chain this one leaves moving nobody: the clerk
        // is told, and they go with it only when the clerk says so (the next
        // save of the booking drops those still moving nobody, naming them).
        ancheTolti = LasciatiSenzaOspiti(g.NumeroHotel, g.NumeroPrenotazione, righe, lasciata, data);
        if (!ancheTolti.empty()) {
            std::string elenco;
            for (const occupancy::CambioCheNonSposta& c : ancheTolti) elenco += "\r\n" + occupancy::DescriviCambioTolto(c);
            if (forms::MsgBox("Senza il cambio del " + core::DataDaArchivio(data) +
                                  " questi cambi non spostano più nessuno:" + elenco +
                                  "\r\nLa prossima registrazione della prenotazione li toglie.\r\nLi cancello ora "
                                  "insieme al cambio?",
                              forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2, "Cambio Camera") != forms::vbYes)
                ancheTolti.clear();
        }
    }
    // What the channels heard of the change stored on that date out of that
    // room, read before it is replaced or deleted.
    const bool canale = core::LeggiParametro(core::ParametroDisponibilitaCanale) == "S";
    std::optional<core::DisponibilitaCanale> diCanale;
    if (canale)
        for (const occupancy::CambioRegistrato& c : occupancy::CambiDellaPrenotazione(g.NumeroHotel, g.NumeroPrenotazione))
            if (c.data == data && text::EqualsNoCase(c.lasciata, text::Trim(lasciata)))
                diCanale = occupancy::DisponibilitaDeiCambi(g.NumeroPrenotazione, {c});
    bool occupato = false;
    std::optional<db::Error> errore;
    std::string superata, presaNelFrattempo, persa;
    {
        core::BloccoPrenotazioni blocco;
        try {
            if (!blocco.Prendi(30000))
                occupato = true;
            else
                ScriviCambio(Index == 0, g.NumeroHotel, g.NumeroPrenotazione, data, lasciata, presa, letta_, ricontrollo,
                             ancheTolti);
        } catch (const core::PostazionePersa& e) {
            // Nothing written: said as the save says it.
            persa = e.Description();
        } catch (const db::Error& e) {
            // Stored, or perhaps: said as such where every window says it.
            if (core::NonFallitaLaScrittura(e)) throw;
            errore = e;
        } catch (const core::PrenotazioneSuperata& e) {
            superata = e.what();
        } catch (const CameraNonPiuLibera& e) {
            presaNelFrattempo = e.testo;
        }
    }
    if (!persa.empty()) {
        forms::MsgBox(persa, forms::vbCritical, "Cambio Camera");
        return;
    }
    // Taken meanwhile by another workstation: nothing written, the fields
    // keep what was typed, to be asked again.
    if (!presaNelFrattempo.empty()) {
        forms::MsgBox(presaNelFrattempo, forms::vbExclamation, "Cambio Camera");
        AggiornaLista();
        return;
    }
    // The list as stored now; the fields keep what was typed.
    if (!superata.empty()) {
        forms::MsgBox(superata, forms::vbExclamation, "Cambio Camera");
        AggiornaLista();
        return;
    }
    // Told once the lock is free; the fields keep what was typed, to try again.
    if (occupato) {
        forms::MsgBox("Un'altra postazione sta registrando una prenotazione.\r\nRiprovare fra qualche istante.",
                      forms::vbExclamation, "Cambio Camera");
        return;
    }
    if (errore) {
        forms::MsgBox(std::string(Index == 0 ? "Il cambio camera non è stato registrato" : "Il cambio camera non è stato cancellato") +
                          ":\r\nerrore " + std::to_string(errore->Number()) + " - " + errore->Description(),
                      forms::vbExclamation, "Cambio Camera");
        return;
    }
    if (Index == 0) {
        for (int i = 0; i < 3; ++i) Text1(i).SetText("");
        // Forced on a card not yet saved: its first save is told.
        if (forzato && g.NumeroPrenotazione <= 0) Forzati.push_back(std::move(*forzato));
    }
    if (canale) AvvisaCanali(Index == 0, data, lasciata, presa, diCanale);
    AggiornaLista();
}

// The channels hear of the rooms of both types, the one left and the one
// taken, over the nights the change stored (or deleted) moves the guests:
// the free rooms they count changed with it. The change stays stored when the
// file cannot be written; the clerk is told.
void CambioCamera::AvvisaCanali(bool registrato, const std::string& data, const std::string& lasciata,
                                const std::string& presa, std::optional<core::DisponibilitaCanale> d) {
    const auto& g = core::G();
    try {
        if (registrato)
            core::UnisciDisponibilita(
                d, occupancy::DisponibilitaDeiCambi(g.NumeroPrenotazione, {{g.NumeroPrenotazione, data,
                                                                            text::Trim(lasciata), text::Trim(presa)}}));
        if (d) core::ScriviDisponibilitaCanale(*d);
    } catch (const db::Error& e) {
        forms::MsgBox(core::ErroreDopoRegistrazione(e, "del cambio camera"), forms::vbExclamation, "Cambio Camera");
    }
}

}  // namespace booking_records
