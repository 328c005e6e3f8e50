// "C&ambia Htl": the booking on the screen moves to another hotel of the
// installation under that hotel's next number, and is saved there from the
// screen. The table work is done as changes that are all or nothing
// (core/modifica.h), each under the data folder's booking lock: the move of
// the rows, the closing save (a change of its own), and, when that save does
// not take place, the way back to the hotel and number the booking had, as
// it was. Between them the lock is free for the save's questions and boxes,
// and the booking is whole in one hotel or the other; no box is shown while
// the lock is held.
//
// Occupancy: the booking is taken out of the source hotel's planning board
// and counters before its rows leave, and posted into the target hotel once
// they have arrived, so the closing save (which takes the stored state out
// before it posts the screen's) finds there exactly what it takes out.
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "booking_records/CambiaHotel.h"
#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/cambia_hotel_righe.h"
#include "booking_screen/canali_camere.h"
#include "booking_screen/nel_hotel.h"
#include "core/avvio.h"
#include "core/canali.h"
#include "core/caricamento.h"
#include "core/copia.h"
#include "core/dates.h"
#include "core/esito_scrittura.h"
#include "core/globals.h"
#include "core/modifica.h"
#include "core/righe_prenotazione.h"
#include "core/registrazione.h"
#include "core/stagione.h"
#include "core/storico.h"
#include "core/righe_stagione.h"
#include "core/testo.h"
#include "core/versione.h"
#include "occupancy/cambi.h"
#include "occupancy/occupancy.h"
#include "platform/db/collegamento.h"
#include "platform/db/db.h"
#include "platform/text/text.h"

namespace booking_screen {

using core::G;

namespace {

constexpr const char* Titolo = "Cambia Hotel";

// The move carries every table of the booking's rows (core/righe_prenotazione.h),
// in that order, each in the file its own writers use.
using TabellaSpostata = core::TabellaRighePrenotazione;
constexpr const auto& TabelleSpostate = core::TabelleRighePrenotazione;
constexpr size_t Camere = 1, Note = 5, Arrangiamento = 6;
static_assert(std::string_view(TabelleSpostate[Camere].tabella) == "Camere_Prenotazione" &&
              std::string_view(TabelleSpostate[Note].tabella) == "Note_Prenotazione" &&
              std::string_view(TabelleSpostate[Arrangiamento].tabella) == "Arrangiamento");

std::string File(const TabellaSpostata& t) { return (t.stagione ? G().PrefissoStagione : std::string()) + t.file; }
db::Database Apri(const TabellaSpostata& t) { return db::OpenDatabase(File(t)); }
// A side file never written holds no row of the booking: it is not created for the move.
bool Presente(size_t i) { return !TabelleSpostate[i].laterale || db::FileExists(File(TabelleSpostate[i])); }
// The booking's rows of the table under `marca`'s hotel and number: in a
// file every season shares, those its mark picks (core/righe_stagione.h).
std::string Criterio(const TabellaSpostata& t, const core::MarcaPrenotazione& marca, db::Params& valori) {
    return marca.Criterio(t.tabella, t.campoNumero, valori);
}

using cambia_hotel::Istantanea;
using cambia_hotel::Riga;
using cambia_hotel::PortaRighe;
using cambia_hotel::PrezziNotteNellaDestinazione;

Istantanea Fotografa(const core::MarcaPrenotazione& marca) {
    Istantanea foto;
    for (size_t i = 0; i < std::size(TabelleSpostate); ++i) {
        const TabellaSpostata& t = TabelleSpostate[i];
        std::vector<Riga>& righe = foto.righe.emplace_back();
        if (!Presente(i)) continue;
        db::Params p;
        const std::string criterio = Criterio(t, marca, p);
        db::Recordset rs = Apri(t).OpenRecordset(std::string("SELECT * FROM ") + t.tabella + " WHERE " + criterio, p);
        if (rs.Eof()) continue;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            Riga& r = righe.emplace_back();
            for (const std::string& nome : rs.Fields()) r.emplace_back(nome, rs[nome].Get());
        }
    }
    return foto;
}

// Puts the booking back as the snapshot holds it: whatever lies under the
// target hotel and the new number, or still under the source and the old
// one, is replaced by the rows taken before the move. The other tables a
// save writes hold nothing under the new number but what a broken save left.
// `marca`: the booking's, under the source hotel and the old number.
void Ripristina(const Istantanea& foto, const core::MarcaPrenotazione& marca, int16_t destinazione, int32_t nuovo) {
    const core::MarcaPrenotazione arrivata = marca.Altrove(destinazione, nuovo);
    for (size_t i = 0; i < std::size(TabelleSpostate); ++i) {
        const TabellaSpostata& t = TabelleSpostate[i];
        if (!Presente(i) && foto.righe[i].empty()) continue;
        db::Database d = Apri(t);
        db::Transaction tr(d);
        const auto cancella = [&](const core::MarcaPrenotazione& m) {
            db::Params p;
            const std::string criterio = Criterio(t, m, p);
            d.Execute(std::string("DELETE FROM ") + t.tabella + " WHERE " + criterio, p);
        };
        if (nuovo != 0) cancella(arrivata);
        cancella(marca);
        db::Params p;
        const std::string criterio = Criterio(t, marca, p);
        db::Recordset rs = d.OpenRecordset(std::string("SELECT * FROM ") + t.tabella + " WHERE " + criterio, p);
        for (const Riga& r : foto.righe[i]) {
            rs.AddNew();
            for (const auto& [nome, valore] : r) rs[nome] = valore;
            rs.Update();
        }
        tr.Commit();
    }
    if (nuovo == 0) return;
    for (const core::TabellaPrenotazione& t : core::TabellePrenotazione) {
        db::Database d = db::OpenDatabase(core::FileTabellaPrenotazione(t));
        db::Params p;
        const std::string criterio = arrivata.Criterio(t.Tabella, "NumeroPrenotazione", p);
        d.Execute(std::string("DELETE FROM ") + t.Tabella + " WHERE " + criterio, p);
    }
}

// What the occupancy tables hold of a booking follows its stored status, as
// the save decides it; an archived season's booking holds nothing there.
// Whether it is posted says nothing of the rooms its rows hold: those are
// checked in every season (CamerePreseNelHotel).
bool Postata(int16_t hotel, int32_t numero) {
    if (!core::StagioneCorrente()) return false;
    const std::string stato = core::StatoRegistrato(hotel, numero);
    return occupancy::TieneCamere(stato);
}

// The rooms of the booking's rows `foto` and of its room changes `cambi`
// that hotel `hotel`, in the season open, already gives to someone else on
// their nights, each with the check's reason: the rows written there would
// give those rooms twice. A row or a change is asked exactly when the room
// check would count it as a holder once written (a status that holds its
// rooms, guests in it), whatever the season and whether or not the booking
// is posted on a board: an archived season's rooms are sold once too.
// `numero`: the booking's number there (0 for none yet), whose own rows are
// no conflict; `propri`: its own changes, none a party come into its rooms.
struct CameraPresa {
    std::string camera, chi;
};
std::vector<CameraPresa> CamerePreseNelHotel(const Istantanea& foto,
                                             const std::vector<std::pair<occupancy::CambioRegistrato,
                                                                         std::optional<occupancy::NottiCambio>>>& cambi,
                                             int16_t hotel, int32_t numero,
                                             const std::vector<occupancy::CambioRegistrato>& propri = {}) {
    NelHotel nelHotel(hotel);
    std::vector<CameraPresa> prese;
    const auto controlla = [&](const std::string& camera, const std::string& arrivo, const std::string& partenza) {
        if (!occupancy::CtrlCameraOccupata(camera, core::DataDaArchivio(arrivo), core::DataDaArchivio(partenza), "P",
                                           numero, 0, propri))
            prese.push_back({camera, G().TestoAppoggio});
    };
    for (const Riga& camera : foto.righe[Camere]) {
        std::string numeroCamera, arrivo, partenza, stato;
        long persone = 0;
        for (const auto& [nome, valore] : camera) {
            if (text::EqualsNoCase(nome, "NumeroCamera")) numeroCamera = text::Trim(valore.AsString());
            if (text::EqualsNoCase(nome, "DataArrivo")) arrivo = text::Trim(valore.AsString());
            if (text::EqualsNoCase(nome, "DataPartenza")) partenza = text::Trim(valore.AsString());
            if (text::EqualsNoCase(nome, "TipoPrenotazione")) stato = text::Trim(valore.AsString());
            if (text::EqualsNoCase(nome, "NumeroPersone") && !valore.IsNull()) persone = static_cast<long>(valore.AsLong());
        }
        if (numeroCamera.empty() || arrivo.size() != 8 || partenza.size() != 8 || persone <= 0 ||
            !occupancy::TieneCamere(stato))
            continue;
        controlla(numeroCamera, arrivo, partenza);
    }
    for (const auto& [cambio, notti] : cambi)
        if (notti && notti->persone && occupancy::TieneCamere(notti->stato)) controlla(cambio.presa, notti->dal, notti->al);
    return prese;
}

void Posta(int16_t hotel, int32_t numero, int16_t segno) {
    G().NumeroHotel = hotel;
    occupancy::AggiornaDisponibilita("P", numero, segno);
}

std::string Numero(long long n) { return std::to_string(n); }

// The line the move adds to the booking's note: where it came from, then
// the kind of change and its note when one was picked.
std::string RigaNota(int16_t sorgente, const std::string& messaggio, const std::string& nota) {
    std::string riga = "Prenotazione spostata dall'hotel n. " + Numero(sorgente);
    if (messaggio > " ") {
        riga += "\r\n" + messaggio;
        if (nota > " ") riga += " : " + nota;
    }
    return riga;
}

// Both keys of the booking in every table the move carries, in the files it
// writes them in, and the days of its stay in both hotels: what a change of
// the move may touch besides the booking's own tables.
void AmbitiSpostamento(core::ModificaPrenotazione& modifica, const Istantanea& foto, const core::MarcaPrenotazione& marca,
                       int16_t destinazione, int32_t nuovo) {
    const int16_t sorgente = marca.hotel;
    // Every row under both keys: the copy put back on a failure holds
    // another season's rows as they are.
    for (const TabellaSpostata& t : TabelleSpostate) {
        const std::string file = File(t), criterio = std::string("NumeroHotel = ? AND ") + t.campoNumero + " = ?";
        modifica.Ambito(file, t.tabella, criterio, {sorgente, marca.numero});
        modifica.Ambito(file, t.tabella, criterio, {destinazione, nuovo});
    }
    for (const Riga& camera : foto.righe[1]) {
        std::string arrivo, partenza;
        for (const auto& [nome, valore] : camera) {
            if (text::EqualsNoCase(nome, "DataArrivo")) arrivo = text::Trim(valore.AsString());
            if (text::EqualsNoCase(nome, "DataPartenza")) partenza = text::Trim(valore.AsString());
        }
        modifica.Periodo(sorgente, arrivo, partenza);
        modifica.Periodo(destinazione, arrivo, partenza);
    }
}

struct Spostamento {
    // What tells the booking's rows apart in the files every season shares,
    // under the source hotel and the old number.
    core::MarcaPrenotazione marca;
    Istantanea foto;  // the booking's rows before the move, for the way back
    int32_t nuovo = 0;
    // The booking's rooms as the source hotel held them, and what its
    // channels hear of them leaving, as from a deletion there: read with the
    // booking out of its counters, written once the move is stored.
    std::vector<CameraCanale> camere;
    Uscite canali;
};

// The screen's copy is not the stored booking any more: moving it would
// carry the rows as they are and then save the old copy over them.
struct CopiaSuperata {};

// The move of the rows, under the booking lock, as one change: out of the
// source hotel's occupancy, the number drawn, the rows carried, into the
// target hotel's occupancy. A failure undoes it all, the number included,
// and passes on.
Spostamento SpostaRighe(int16_t sorgente, int32_t vecchio, int16_t destinazione, const std::string& rigaNota) {
    if (!core::CaricamentoAttuale(sorgente, vecchio)) throw CopiaSuperata{};
    Spostamento s;
    s.marca = core::MarcaDi(sorgente, vecchio);
    s.foto = Fotografa(s.marca);
    if (s.foto.righe[0].empty()) throw db::Error(3021, "Prenotazione non trovata");
    core::ModificaPrenotazione modifica("CambiaHotel");
    modifica.Prenotazione(sorgente, vecchio);
    const int32_t nuovo = s.nuovo = core::NuovoNumeroPrenotazione(destinazione);
    modifica.NumeroNuovo(destinazione, nuovo);
    AmbitiSpostamento(modifica, s.foto, s.marca, destinazione, nuovo);
    modifica.Inizia();
    const core::MarcaPrenotazione giunta = s.marca.Altrove(destinazione, nuovo);

    // Rows already under the new number belong to no booking of this move:
    // they are neither mixed with the booking's nor removed.
    for (size_t i = 0; i < std::size(TabelleSpostate); ++i) {
        const TabellaSpostata& t = TabelleSpostate[i];
        if (!Presente(i)) continue;
        db::Params p;
        const std::string criterio = Criterio(t, giunta, p);
        db::Recordset rs = Apri(t).OpenRecordset(std::string("SELECT * FROM ") + t.tabella + " WHERE " + criterio, p);
        if (!rs.Eof())
            throw db::Error(3022, "la prenotazione n. " + Numero(nuovo) + " esiste già nell'hotel n. " + Numero(destinazione));
    }
    const bool postata = Postata(sorgente, vecchio);
    // A room the target hotel has taken for those days stops the move: there
    // the booking would hold another booking's nights, on the board too when
    // it is posted, and the closing save would leave it without its room. The
    // booking's room changes go with it, and take their rooms there too.
    {
        const std::vector<CameraPresa> prese = CamerePreseNelHotel(
            s.foto, occupancy::NottiDeiCambi(sorgente, vecchio, File(TabelleSpostate[Camere])), destinazione, 0);
        if (!prese.empty())
            throw db::Error(3197, "la camera n. " + prese.front().camera + " non è disponibile nell'hotel n. " +
                                      Numero(destinazione) + " in quei giorni");
    }
    {
        db::Database camere = Apri(TabelleSpostate[Camere]);
        s.camere = CamereCanale(camere, sorgente, vecchio);
    }
    if (postata) Posta(sorgente, vecchio, 0);
    CanaliCamereUscite(s.canali, sorgente, vecchio, s.camere, true, true);
    AlteaCamere(s.canali, s.camere, 1);  // the same rows, now the target hotel's
    core::FallisciSe("sposta-tolta");
    for (size_t i = 0; i < std::size(TabelleSpostate); ++i) {
        const TabellaSpostata& t = TabelleSpostate[i];
        if (s.foto.righe[i].empty() && i != Note) continue;
        db::Database d = Apri(t);
        db::Transaction tr(d);
        const db::Params vecchiaChiave{sorgente, vecchio};
        if (i == Note) {
            db::Recordset rs = d.OpenRecordset("SELECT * FROM Note_Prenotazione WHERE NumeroPrenotazione = ?", {vecchio});
            if (rs.FindFirst("NumeroHotel = ? AND NumeroPrenotazione = ?", vecchiaChiave)) {
                rs.Edit();
                rs["Notes"] = rs["Notes"].AsString() + "\r\n" + rigaNota;
            } else {
                rs.AddNew();
                rs["Notes"] = rigaNota;
            }
            rs["NumeroHotel"] = destinazione;
            rs["NumeroPrenotazione"] = nuovo;
            rs.Update();
        } else if (i == Arrangiamento) {
            PortaRighe(d, s.foto, sorgente, vecchio, destinazione, nuovo);
        } else if (!t.stagione && !s.marca.gemella.empty()) {
            // A season archived as a copy of today's files holds this same
            // booking, whose rows in the files every season shares are its
            // rows too: the copy keeps them, and the booking takes its own
            // copy of them, with its mark, under its new hotel and number.
            db::Params p;
            db::Recordset rs = d.OpenRecordset(std::string("SELECT * FROM ") + t.tabella + " WHERE " +
                                                   Criterio(t, giunta, p),
                                               p);
            for (const Riga& r : s.foto.righe[i]) {
                rs.AddNew();
                for (const auto& [nome, valore] : r) rs[nome] = valore;
                rs["NumeroHotel"] = destinazione;
                rs[t.campoNumero] = nuovo;
                rs[core::CampoMarca] = s.marca.Valore();
                rs.Update();
            }
        } else {
            // In a file every season shares the rows carry the booking's
            // mark with them, those stored before it included.
            const bool marcata = core::TabellaConMarca(t.tabella);
            db::Params p{destinazione, nuovo};
            if (marcata) p.emplace_back(s.marca.Valore());
            const std::string criterio = Criterio(t, s.marca, p);
            d.Execute(std::string("UPDATE ") + t.tabella + " SET NumeroHotel = ?, " + t.campoNumero + " = ?" +
                          (marcata ? std::string(", ") + core::CampoMarca + " = ?" : std::string()) + " WHERE " + criterio,
                      p);
        }
        tr.Commit();
        if (i == 0) core::FallisciSe("sposta-righe");
    }
    if (postata) Posta(destinazione, nuovo, 1);
    core::FallisciSe("sposta-postata");
    // The screen's copy goes with the booking: its closing save is the save
    // of the booking it loaded.
    core::LetturaPrenotazione lasciata{sorgente, vecchio, true, {}}, arrivata{destinazione, nuovo, true, {}};
    modifica.Segui(lasciata);
    modifica.Segui(arrivata);
    modifica.Conferma();
    core::SpostaCaricamento(lasciata, arrivata);
    return s;
}

// The source hotel's rooms another workstation took while the booking was
// away: the way back would give each of them to two bookings.
struct CamereNonRiportate {
    std::vector<std::string> camere;  // each with what holds it
};

// The booking back under its number in the source hotel, in the way back's
// change: each of its room lines and room changes checked there as a save
// checks them, or the way back is refused naming what holds them.
void RiportabileNellaSorgente(const Istantanea& foto, int16_t sorgente, int32_t vecchio) {
    const auto cambi = occupancy::NottiDeiCambi(sorgente, vecchio, File(TabelleSpostate[Camere]));
    // The booking comes back as it was: none of its own changes is a party
    // come into its rooms since.
    std::vector<occupancy::CambioRegistrato> propri;
    for (const auto& c : cambi) propri.push_back(c.first);
    CamereNonRiportate occupate;
    for (const CameraPresa& c : CamerePreseNelHotel(foto, cambi, sorgente, vecchio, propri))
        occupate.camere.push_back("la camera n. " + c.camera + " (" + c.chi + ")");
    if (!occupate.camere.empty()) throw occupate;
}

// The booking under the new number back to its hotel and number, as the
// snapshot holds it, under the booking lock, as one change; what the target
// hotel's occupancy holds of it goes. Returns what the source hotel's
// channels hear of the rooms back, for once the lock is free. A failure
// leaves the booking whole under the new number, and passes on.
Uscite AnnullaSpostamento(const Spostamento& fatto, int16_t sorgente, int32_t vecchio, int16_t destinazione) {
    const Istantanea& foto = fatto.foto;
    const int32_t nuovo = fatto.nuovo;
    core::ModificaPrenotazione modifica("AnnullaCambiaHotel");
    modifica.Prenotazione(sorgente, vecchio);
    modifica.Prenotazione(destinazione, nuovo);
    AmbitiSpostamento(modifica, foto, fatto.marca, destinazione, nuovo);
    for (const core::TabellaPrenotazione& t : core::TabellePrenotazione)
        modifica.Ambito(core::FileTabellaPrenotazione(t), t.Tabella, "NumeroHotel = ? and NumeroPrenotazione = ?",
                        {destinazione, nuovo});
    modifica.Inizia();
    if (Postata(destinazione, nuovo)) Posta(destinazione, nuovo, 0);
    Ripristina(foto, fatto.marca, destinazione, nuovo);
    core::FallisciSe("annulla-sposta");
    RiportabileNellaSorgente(foto, sorgente, vecchio);
    if (Postata(sorgente, vecchio)) Posta(sorgente, vecchio, 1);
    Uscite canali;
    AlteaCamere(canali, fatto.camere, -1);  // out of the target hotel's tables
    CanaliCamereTornate(canali, sorgente, vecchio, fatto.camere);
    core::LetturaPrenotazione lasciata{destinazione, nuovo, true, {}}, tornata{sorgente, vecchio, true, {}};
    modifica.Segui(lasciata);
    modifica.Segui(tornata);
    modifica.Conferma();
    core::SpostaCaricamento(lasciata, tornata);
    return canali;
}

// The channel files of a stored move or of its undoing: a file that cannot
// be written is told, the booking stays as stored.
void ScriviCanali(const Uscite& canali) {
    ScriviUscite(canali, [](const db::Error& e) {
        forms::MsgBox("Errore " + Numero(e.Number()) + " - " + e.Description(), forms::vbExclamation, Titolo);
    });
}

void ErroreSpostamento(const db::Error& e, int16_t sorgente) {
    if (e.Number() == db::kEsitoIgnoto) {
        forms::MsgBox("Trasferimento interrotto (errore " + Numero(e.Number()) + " - " + e.Description() +
                          ").\r\nRicaricare la prenotazione per vedere in quale hotel si trova.",
                      forms::vbExclamation, Titolo);
        return;
    }
    forms::MsgBox("Trasferimento non riuscito (errore " + Numero(e.Number()) + " - " + e.Description() +
                      ").\r\nLa prenotazione è rimasta nell'hotel n. " + Numero(sorgente) + ".",
                  forms::vbExclamation, Titolo);
}

}  // namespace

void RIVizivNDT::CambiaHotelPreno() {
    auto& g = G();
    CollegamentoPersoDetto = false;
    const int16_t sorgente = g.NumeroHotel;
    const int32_t vecchio = g.NumeroPrenotazione;

    // Only a booking stored in this hotel can move: an unsaved one has no
    // rows of its own to carry, only the workstation's working rows.
    std::optional<std::string> stato, titolare;
    int32_t allotment = 0;
    if (vecchio > 0) try {
        db::Recordset rs = db::OpenDatabase(g.PrefissoStagione + "Scheda_Prenotazione.mdb")
                               .OpenRecordset("SELECT * FROM Scheda_Prenotazione WHERE NumeroPrenotazione = ?", {vecchio});
        if (rs.FindFirst("NumeroHotel = ? AND NumeroPrenotazione = ?", {sorgente, vecchio})) {
            stato = text::Trim(rs["TipoPrenotazione"].AsString());
            titolare = text::Trim(rs["Operatore"].AsString());
            allotment = static_cast<int32_t>(rs["CodiceAllotment"].AsLong());
        }
    } catch (const db::Error& e) {
        return ErroreSpostamento(e, sorgente);
    }
    if (!stato) {
        forms::MsgBox("Nessuna prenotazione attiva!", forms::vbExclamation, Titolo);
        return;
    }
    // An allotment and its sales are counted in their own hotel's contract.
    if (*stato == "D" || *stato == "R" || *titolare == "A" || *titolare == "D" || allotment > 0) {
        forms::MsgBox("Una prenotazione legata ad un allotment non può essere trasferita ad un altro hotel!",
                      forms::vbExclamation, Titolo);
        return;
    }
    const std::string cliente = core::FormattaCampo(text::Left(Text1(0).Text(), 30), 0);

    int16_t destinazione = 0;
    std::string messaggio = " ", nota = " ";
    try {
        auto& dialogo = forms::App().Get<booking_records::CambiaHotel>();
        dialogo.MessaggioCambioHotel = dialogo.NotaCambioHotel = " ";
        dialogo.Show(forms::vbModal);
        destinazione = g.NumeroHotel;
        messaggio = dialogo.MessaggioCambioHotel;
        nota = dialogo.NotaCambioHotel;
    } catch (const db::Error& e) {
        g.NumeroHotel = sorgente;
        return ErroreSpostamento(e, sorgente);
    } catch (...) {
        g.NumeroHotel = sorgente;
        throw;
    }

    // From here to the end the current hotel is the target one, so that the
    // closing save looks everything up there; in every case it is the source
    // hotel again at the end.
    bool spostata = false, nuovaScheda = false;
    const std::string voceStorico = "Trasferita prenotazione n. " + Numero(vecchio) + " (" + cliente + ") dall'hotel " +
                                    Numero(sorgente) + " all'hotel " + Numero(destinazione);
    // Once the move is stored, a lost connection met by the steps that
    // finish it is said once, as what came after a stored change, and the
    // step runs again on the connection taken up again; false when the
    // server does not answer yet.
    const auto DopoLoSpostamento = [&](const std::function<void()>& passo) {
        for (int volta = 0;; ++volta) {
            try {
                passo();
                return true;
            } catch (const db::Error& e) {
                if (!db::CollegamentoPerso(e)) throw;
                if (!CollegamentoPersoDetto && !db::PerditaRipetuta(e))
                    forms::MsgBox(core::TestoErrore(e), forms::vbExclamation, Titolo);
                CollegamentoPersoDetto = true;
                if (volta > 0) return false;
            }
        }
    };
    try {
        if (destinazione != 0 && destinazione != sorgente) {
            std::optional<Spostamento> fatto;
            std::optional<db::Error> errore;
            bool occupato = false, superata = false;
            {
                // One move or save at a time in the data folder.
                core::BloccoPrenotazioni blocco;
                try {
                    if (!blocco.Prendi(30000))
                        occupato = true;
                    else
                        fatto = SpostaRighe(sorgente, vecchio, destinazione, RigaNota(sorgente, messaggio, nota));
                } catch (const CopiaSuperata&) {
                    superata = true;
                } catch (const db::Error& e) {
                    errore = e;
                }
                g.NumeroHotel = destinazione;
            }
            if (occupato)
                forms::MsgBox("Un'altra postazione sta registrando una prenotazione.\r\nRiprovare fra qualche istante.",
                              forms::vbExclamation, Titolo);
            else if (superata)
                forms::MsgBox(core::MessaggioCaricamentoSuperato(vecchio), forms::vbExclamation, Titolo);
            else if (errore) {
                if (db::CollegamentoPerso(*errore)) CollegamentoPersoDetto = true;
                ErroreSpostamento(*errore, sorgente);
            }
            if (fatto) {
                const int32_t nuovo = fatto->nuovo;
                // The move is stored: every channel of the source hotel
                // hears of the rooms it got back, as from a deletion there.
                ScriviCanali(fatto->canali);
                if (!DopoLoSpostamento([&] {
                        core::ApriDisponibilitaDellaSessione(destinazione);
                        g.NumeroPrenotazione = nuovo;
                        PrezziNotteNellaDestinazione(*this);
                    })) {
                    // The server does not answer: the booking stays where the
                    // move stored it, and the clerk finishes it from there.
                    // The log row waits for that save on this screen.
                    SpostamentoInSospeso = SpostamentoDaChiudere{sorgente, destinazione, nuovo, voceStorico};
                    forms::MsgBox("La prenotazione è stata trasferita: ora è la n. " + Numero(nuovo) + " dell'hotel n. " +
                                      Numero(destinazione) + ".\r\nIl server dei dati non risponde: la registrazione "
                                      "nell'hotel n. " + Numero(destinazione) +
                                      " e la riga dello storico del trasferimento non sono state fatte. Quando il "
                                      "server risponde di nuovo, richiamare la prenotazione e registrarla da questa "
                                      "postazione: la registrazione scrive anche la riga dello storico.",
                                  forms::vbExclamation, Titolo);
                    nuovaScheda = true;
                    fatto.reset();
                }
            }
            if (fatto) {
                const int32_t nuovo = fatto->nuovo;
                {
                    ChiusuraSpostamento = true;
                    struct Fine {
                        bool& chiusura;
                        ~Fine() { chiusura = false; }
                    } fine{ChiusuraSpostamento};
                    Tasto_Click(0);
                }
                g.NumeroHotel = destinazione;
                // A save that took place leaves a new booking on the screen.
                spostata = g.NumeroPrenotazione != nuovo;
                if (!spostata) {
                    errore.reset();
                    std::vector<std::string> prese;
                    Uscite canali;
                    {
                        core::BloccoPrenotazioni blocco;
                        try {
                            if (!blocco.Prendi(30000))
                                throw db::Error(3260, "archivio prenotazioni bloccato da un'altra postazione");
                            canali = AnnullaSpostamento(*fatto, sorgente, vecchio, destinazione);
                        } catch (const db::Error& e) {
                            errore = e;
                        } catch (const CamereNonRiportate& e) {
                            prese = e.camere;
                        }
                        g.NumeroHotel = destinazione;
                    }
                    if (!prese.empty()) {
                        // Kept where the move stored it: the rooms it had are another booking's now.
                        std::string elenco;
                        for (const std::string& c : prese) elenco += "\r\n" + c;
                        forms::MsgBox("La prenotazione non è stata registrata e non può tornare nell'hotel n. " +
                                          Numero(sorgente) + ": nel frattempo vi sono state occupate" + elenco +
                                          ".\r\nLa prenotazione resta registrata come n. " + Numero(nuovo) +
                                          " dell'hotel n. " + Numero(destinazione) + ".",
                                      forms::vbExclamation, Titolo);
                        nuovaScheda = true;
                    } else if (!errore) {
                        // The channels that heard of the move hear of its undoing.
                        ScriviCanali(canali);
                        g.NumeroPrenotazione = vecchio;
                        forms::MsgBox("La prenotazione non è stata registrata e rimane nell'hotel n. " + Numero(sorgente) +
                                          ".",
                                      forms::vbExclamation, Titolo);
                    } else {
                        if (db::CollegamentoPerso(*errore)) CollegamentoPersoDetto = true;
                        forms::MsgBox("Impossibile riportare la prenotazione nell'hotel n. " + Numero(sorgente) +
                                          " (errore " + Numero(errore->Number()) + " - " + errore->Description() +
                                          ").\r\nLa prenotazione è registrata come n. " + Numero(nuovo) +
                                          " dell'hotel n. " + Numero(destinazione) + ".",
                                      forms::vbCritical, Titolo);
                        // The booking now lives as the target hotel's: a card
                        // keeping its number in this hotel would be saved over
                        // this hotel's booking of that number.
                        nuovaScheda = true;
                    }
                }
            }
        }
    } catch (...) {
        g.NumeroHotel = sorgente;
        try {
            core::ApriDisponibilitaDellaSessione(sorgente);
        } catch (const db::Error&) {
        }
        throw;
    }
    // The last steps are all tried, whatever fails. A lost connection meets
    // each of them, and is said once: not at all when a box of the closing
    // save or of the way back has said it, otherwise by the event that ran
    // the move, as any lost connection is, once the steps are done.
    std::exception_ptr perdita;
    const auto avvisa = [&](const db::Error& e) {
        if (db::CollegamentoPerso(e)) {
            if (!CollegamentoPersoDetto && !perdita) perdita = std::current_exception();
            return;
        }
        forms::MsgBox("Errore " + Numero(e.Number()) + " - " + e.Description(), forms::vbExclamation, Titolo);
    };
    g.NumeroHotel = sorgente;
    // The log names who saved the moved booking, under the source hotel.
    if (spostata) try {
            core::ScriviStorico("PR", g.OperatoreCorrente.empty() ? std::string(" ") : g.OperatoreCorrente, voceStorico);
        } catch (const db::Error& e) {
            avvisa(e);
        }
    try {
        // A moved booking left a new card, which is the workstation's own
        // hotel's, and so does one that could not be brought back; otherwise
        // the booking stays on the card, in its hotel.
        if (nuovaScheda)
            AzzeraPrenotazione();
        else if (spostata)
            NuovaSchedaNellHotelIniziale();
        core::ApriDisponibilitaDellaSessione(g.NumeroHotel);
    } catch (const db::Error& e) {
        avvisa(e);
    }
    if (perdita) std::rethrow_exception(perdita);
}

}  // namespace booking_screen
