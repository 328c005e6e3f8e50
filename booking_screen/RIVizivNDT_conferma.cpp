// Room confirmation: "Co&nferma camere" turns the room line typed in the
// room fields into a line of the booked-rooms list List1(2), or puts back a
// line picked from it for a change.
#include <algorithm>
#include <set>
#include <functional>
#include <string>

#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/camere_comuni.h"
#include "booking_screen/camere_stessa_chiave.h"
#include "booking_screen/riga_camera_preno.h"
#include "charges/arrangiamento.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/modifica.h"
#include "core/registrazione.h"
#include "core/testo.h"
#include "occupancy/camere_preno.h"
#include "occupancy/occupancy.h"
#include "platform/db/db.h"
#include "platform/text/text.h"

namespace booking_screen {

using camere::CrLf;
using core::G;
using text::Trim;

namespace {

// Arrival and departure of every line whose room is `camera`, but line
// `salta`, against the period: the changeover day is no overlap.
bool Sovrapposta(const forms::Control& lista, const std::string& camera, const std::string& arrivo,
                 const std::string& partenza, int salta) {
    const std::string dal = occupancy::DataArchivio(arrivo), al = occupancy::DataArchivio(partenza);
    const std::string cercata = Trim(camera);
    for (int i = 0; i < lista.ListCount(); ++i) {
        if (i == salta) continue;
        const RigaCameraPreno r = RigaCameraPreno::Parse(lista.List(i));
        if (r.NumeroCamera == cercata && occupancy::DataArchivio(r.Arrivo) < al &&
            occupancy::DataArchivio(r.Partenza) > dal)
            return true;
    }
    return false;
}

// A date field normalised as text and completed ("100524" -> "10/05/2024").
std::string NormalizzaData(forms::Control& campo) {
    std::string d = core::FormattaCampo(campo.Text(), 0);
    core::CompletaData(d);
    campo.SetText(d);
    return d;
}

bool Valida(const std::string& data) { return core::CtrlData(std::string_view(data)); }

// A date typed and not confirmed by Enter that is no day of the calendar is
// said, not passed over: the line would otherwise be refused without a word.
bool DataEsistente(const std::string& data, std::string_view quale) {
    if (Trim(data).empty() || Valida(data)) return true;
    forms::MsgBox(core::DataInesistente(quale, data), forms::vbExclamation, "Data errata");
    return false;
}

}  // namespace

std::string RIVizivNDT::MarcaRiga() const {
    if (!Trim(Text1(18).Text()).empty()) return {};
    const std::string tipo = Trim(Text1(19).Text());
    // A picked line keeps its mark, and with it its rows, unless another line
    // of its mark holds any of the nights it is given now: two lines of one
    // key on the same nights would share their rows.
    if (!Trim(RigheScelta).empty() &&
        text::EqualsNoCase(charges::ChiaveCamera("", Trim(TipoRigheScelta)), charges::ChiaveCamera("", tipo)) &&
        !MarcaTenuta(tipo, Trim(RigheScelta), Trim(Text1(15).Text()), Trim(Text1(16).Text())))
        return Trim(RigheScelta);
    if (!RigaSceltaInSospeso)
        if (std::string lasciata = MarcaLasciata(tipo, Trim(Text1(15).Text()), Trim(Text1(16).Text()));
            !lasciata.empty())
            return lasciata;
    return MarcaLinea(tipo, camere::Numero(Text1(17).Text()), Trim(Text1(15).Text()), Trim(Text1(16).Text()));
}

bool RIVizivNDT::MarcaTenuta(const std::string& tipoLinea, const std::string& righe, const std::string& arrivoLinea,
                             const std::string& partenzaLinea, int salta) const {
    const std::string tipo = charges::ChiaveCamera("", Trim(tipoLinea));
    const std::string dal = occupancy::DataArchivio(Trim(arrivoLinea));
    const std::string al = occupancy::DataArchivio(Trim(partenzaLinea));
    for (int i = 0; i < List1(2).ListCount(); ++i) {
        const RigaCameraPreno r = RigaCameraPreno::Parse(List1(2).List(i));
        if (i == salta || !r.NumeroCamera.empty() ||
            !text::EqualsNoCase(charges::ChiaveCamera("", r.TipoCamera), tipo) ||
            !text::EqualsNoCase(Trim(r.Righe), Trim(righe)))
            continue;
        if (occupancy::DataArchivio(r.Arrivo) < al && dal < occupancy::DataArchivio(r.Partenza)) return true;
    }
    return false;
}

std::string RIVizivNDT::MarcaLasciata(const std::string& tipoLinea, const std::string& arrivoLinea,
                                      const std::string& partenzaLinea) const {
    const core::Globals& g = G();
    const std::string tipo = charges::ChiaveCamera("", Trim(tipoLinea));
    const std::string dal = occupancy::DataArchivio(Trim(arrivoLinea));
    const std::string al = occupancy::DataArchivio(Trim(partenzaLinea));
    if (g.NumeroPrenotazione <= 0 || tipo.empty() || dal.empty() || !(dal < al)) return {};
    // The marks whose lines of the list hold any of these nights cannot be
    // given: two lines of one key on the same nights would share their rows.
    std::set<std::string> tenute;
    for (int i = 0; i < List1(2).ListCount(); ++i) {
        const RigaCameraPreno r = RigaCameraPreno::Parse(List1(2).List(i));
        if (!r.NumeroCamera.empty() || !text::EqualsNoCase(charges::ChiaveCamera("", r.TipoCamera), tipo)) continue;
        if (occupancy::DataArchivio(r.Arrivo) < al && dal < occupancy::DataArchivio(r.Partenza))
            tenute.insert(text::UCase(Trim(r.Righe)));
    }
    db::Database d = db::OpenDatabase(g.PrefissoStagione + "camere_prenotazione.mdb");
    db::Recordset rs = d.OpenRecordset(
        "SELECT TipoCamera, RigheCamera, DataArrivo, DataPartenza FROM Camere_Prenotazione "
        "WHERE NumeroHotel = ? AND NumeroPrenotazione = ? AND NumeroCamera = ? ORDER BY DataArrivo",
        {g.NumeroHotel, g.NumeroPrenotazione, std::string()});
    for (; !rs.Eof(); rs.MoveNext()) {
        const std::string righe = Trim(rs["RigheCamera"].AsString());
        if (righe.empty() || tenute.count(text::UCase(righe)) ||
            !text::EqualsNoCase(charges::ChiaveCamera("", Trim(rs["TipoCamera"].AsString())), tipo))
            continue;
        if (rs["DataArrivo"].AsString() < al && dal < rs["DataPartenza"].AsString()) return righe;
    }
    return {};
}

std::string RIVizivNDT::MarcaLinea(const std::string& tipoLinea, long quantita, const std::string& arrivoLinea,
                                   const std::string& partenzaLinea, int salta) const {
    const std::string tipo = charges::ChiaveCamera("", Trim(tipoLinea));
    const std::string dal = occupancy::DataArchivio(Trim(arrivoLinea));
    const std::string al = occupancy::DataArchivio(Trim(partenzaLinea));
    std::set<std::string> usate;
    bool condivisa = false;
    for (int i = 0; i < List1(2).ListCount(); ++i) {
        if (i == salta) continue;
        const RigaCameraPreno r = RigaCameraPreno::Parse(List1(2).List(i));
        if (!r.NumeroCamera.empty() || !text::EqualsNoCase(charges::ChiaveCamera("", r.TipoCamera), tipo)) continue;
        usate.insert(text::UCase(r.Righe));
        const std::string arrivo = occupancy::DataArchivio(r.Arrivo), partenza = occupancy::DataArchivio(r.Partenza);
        // The line of the same row is joined by this one, and its lines stand for both.
        if (arrivo == dal && camere::Numero(r.Quantita) == quantita) continue;
        if (r.Righe.empty() && arrivo < al && dal < partenza) condivisa = true;
    }
    if (!condivisa) return {};
    for (int n = 2;; ++n)
        if (!usate.count(std::to_string(n))) return std::to_string(n);
}

void RIVizivNDT::CambiaMarca(const std::string& tipo, const std::string& prima, const std::string& dopo,
                             const std::string& arrivo, const std::string& partenza, const std::string& tipoNuovo,
                             long quantita) {
    const int32_t n = G().NumeroPrenotazione;
    if (n > 0) {
        RinumeraCamera("", tipo, "", arrivo, partenza, prima, dopo, tipoNuovo, quantita);
        return;
    }
    occupancy::CameraRinumerata m;
    m.tipo = Trim(tipo);
    m.righe = Trim(prima);
    m.righeNuove = Trim(dopo);
    m.tipoNuovo = Trim(tipoNuovo);
    m.arrivo = occupancy::DataArchivio(Trim(arrivo));
    m.partenza = occupancy::DataArchivio(Trim(partenza));
    const std::string chiave = charges::ChiaveCamera("", m.tipo, m.righe);
    for (int i = 0; i < List1(2).ListCount(); ++i) {
        const RigaCameraPreno r = RigaCameraPreno::Parse(List1(2).List(i));
        if (!r.NumeroCamera.empty() || !text::EqualsNoCase(charges::ChiaveCamera("", r.TipoCamera, r.Righe), chiave))
            continue;
        m.restano.emplace_back(occupancy::DataArchivio(r.Arrivo), occupancy::DataArchivio(r.Partenza));
    }
    occupancy::RinumeraRiferimenti(n, {m});
}

int RIVizivNDT::CtrlPreno(const std::string& Camera, const std::string& Arrivo, const std::string& Partenza,
                          const forms::Control& Lista) const {
    return Sovrapposta(Lista, Camera, Arrivo, Partenza, -1) ? 1 : 0;
}

void RIVizivNDT::RinumeraCamera(const std::string& Vecchia, const std::string& Tipo, const std::string& Nuova,
                               const std::string& Arrivo, const std::string& Partenza, const std::string& Righe,
                               const std::string& RigheNuove, const std::string& TipoNuovo, long Quantita) {
    const std::string da = Trim(Vecchia), a = Trim(Nuova), tipo = Trim(Tipo);
    const std::string righe = da.empty() ? Trim(Righe) : "", segno = a.empty() ? Trim(RigheNuove) : "";
    const std::string tipoNuovo = a.empty() ? Trim(TipoNuovo) : "";
    // A line given no number keeps its rows under its old key until a
    // number is given again; a line by type, until it is given a mark or
    // another type.
    if ((a.empty() && ((segno.empty() && tipoNuovo.empty()) || !da.empty())) || (da.empty() && tipo.empty())) return;
    const std::string chiaveDa = charges::ChiaveCamera(da, tipo, righe);
    const std::string chiaveA = charges::ChiaveCamera(a, tipoNuovo.empty() ? tipo : tipoNuovo, segno);
    if (text::EqualsNoCase(chiaveDa, chiaveA)) return;
    // A line renumbered again carries the first key's rows to the last
    // key: the entry of the room whose stay meets this line's, else the
    // room's first.
    auto k = CamereRinumerate.end();
    for (auto i = CamereRinumerate.begin(); i != CamereRinumerate.end(); ++i) {
        const std::string tipoI = i->tipoNuovo.empty() ? i->tipo : i->tipoNuovo;
        if (!text::EqualsNoCase(charges::ChiaveCamera(i->nuova, tipoI, i->righeNuove), chiaveDa)) continue;
        const bool incontra = occupancy::DataArchivio(i->arrivo) < occupancy::DataArchivio(Partenza) &&
                              occupancy::DataArchivio(Arrivo) < occupancy::DataArchivio(i->partenza);
        if (k == CamereRinumerate.end() || incontra) k = i;
        if (incontra) break;
    }
    if (k != CamereRinumerate.end()) {
        if (text::EqualsNoCase(charges::ChiaveCamera(k->vecchia, k->tipo, k->righe), chiaveA)) {
            CamereRinumerate.erase(k);
        } else {
            k->nuova = a;
            k->righeNuove = segno;
            k->tipoNuovo = tipoNuovo;
        }
        return;
    }
    CamereRinumerate.push_back(
        {da, da.empty() ? tipo : "", a, Trim(Arrivo), Trim(Partenza), righe, segno, tipoNuovo, Quantita});
}

int RIVizivNDT::ContatoreCamere() const { return camere::Numero(Label1(35).Caption()); }

void RIVizivNDT::MostraContatoreCamere(int Numero) {
    std::string n = std::to_string(Numero);
    if (n.size() < 3) n.insert(0, 3 - n.size(), ' ');
    Label1(35).SetCaption(n);
}

void RIVizivNDT::CambiaArrangiamento(std::string& Camera, const std::string& ArrivoVecchio,
                                     const std::string& PartenzaVecchia, std::int32_t Prenotazione) {
    const std::string dal = Trim(Text1(15).Text()), al = Trim(Text1(16).Text());
    Camera = Trim(Camera);
    // Side rows follow only a real period: a pick with its old dates, a new
    // stay of two valid dates in order.
    if (!Valida(ArrivoVecchio) || !Valida(PartenzaVecchia) || !Valida(dal) || !Valida(al) ||
        !core::ConfrontaDate(std::string_view(dal), std::string_view(al)))
        return;
    SeguiPeriodo(Camera, ArrivoVecchio, PartenzaVecchia, Prenotazione, dal, al);
}

void RIVizivNDT::SeguiPeriodo(std::string& Camera, const std::string& ArrivoVecchio, const std::string& PartenzaVecchia,
                             std::int32_t Prenotazione, const std::string& Arrivo, const std::string& Partenza) {
    // A stored booking's lines are shared with every workstation: they move
    // with its save, under its lock and in its change, so that a card left
    // unsaved leaves them as stored. A booking not saved yet has them alone.
    if (Prenotazione > 0) {
        occupancy::TipoListaClienti(Camera, Prenotazione);
        return;
    }
    occupancy::CambiaArrangiamento(Camera, TipoCameraScelta, ArrivoVecchio, PartenzaVecchia, Prenotazione, Arrivo,
                                   Partenza, RigheScelta);
}

void RIVizivNDT::ConfermaCamere() {
    // The line's counts and price as typed, before anything below cleans them.
    for (int casella : {17, 20, 28, 22})
        if (!CasellaNumericaAccettata(casella)) return;
    core::Globals& g = G();
    int contatore = ContatoreCamere();
    bool accettata = true;

    const std::string dal = NormalizzaData(Text1(15));
    const bool dalValida = Valida(dal);
    if (!DataEsistente(dal, "di arrivo")) accettata = false;
    if (dalValida && !core::ConfrontaDate(std::string_view(camere::Oggi()), std::string_view(dal)) &&
        forms::MsgBox("La data è inferiore ad oggi!" + CrLf + "Continuo?",
                      forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2, "Data errata") != forms::vbYes)
        accettata = false;

    // The room type first booked must be a type of the hotel's rooms.
    if (!Trim(Text1(43).Text()).empty()) {
        db::Database registro = db::OpenDatabase("NumeriCamere.mdb");
        db::Recordset rs = registro.OpenRecordset("NumeriCamere");
        if (!rs.FindFirst("NumeroHotel = ? and TipoCamera = ?", {g.NumeroHotel, Text1(43).Text()})) accettata = false;
    }
    if (!dalValida) accettata = false;
    const std::string al = NormalizzaData(Text1(16));
    const bool alValida = Valida(al);
    if (!DataEsistente(al, "di partenza")) accettata = false;
    if (!alValida) accettata = false;

    if (dalValida && alValida && dal == al) {
        forms::MsgBox("Il periodo non può essere inferiore a un giorno!", forms::vbExclamation, "Data errata");
        accettata = false;
    }
    if (dalValida && alValida && core::ConfrontaDate(std::string_view(dal), std::string_view(al))) {
        const std::string camera = Trim(Text1(18).Text());
        if (!camera.empty()) {
            if (!CameraLibera(camera, dal, al)) {
                const std::string testo = "La camera non è disponibile!" + CrLf + g.TestoAppoggio;
                if (g.PrenotazioneTrovata > 0) {  // an allotment block's room may be drawn from
                    if (forms::MsgBox(testo + CrLf + "Continuo?",
                                      forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2,
                                      "Disponibilità") != forms::vbYes)
                        accettata = false;
                } else {
                    forms::MsgBox(testo, forms::vbExclamation, "Disponibilità");
                    accettata = false;
                }
            } else if (CtrlPreno(camera, dal, al, List1(2)) == 1) {
                forms::MsgBox("La camera è già stata assegnata!", forms::vbExclamation, "Prenotazioni");
                accettata = false;
            }
        }
    } else {
        accettata = false;
    }

    auto normalizza = [this](int i, int modo) {
        Text1(i).SetText(core::FormattaCampo(Text1(i).Text(), modo));
        return Text1(i).Text();
    };
    if (camere::Numero(normalizza(17, 1)) < 1) {
        forms::MsgBox("Manca la quantità delle camere (Qnt)!", forms::vbExclamation, "Prenotazioni");
        accettata = false;
    }
    normalizza(18, 0);
    normalizza(19, 0);
    if (camere::Numero(normalizza(20, 1)) < 1) accettata = false;
    normalizza(21, 0);
    normalizza(22, 2);
    normalizza(28, 1);
    normalizza(23, 0);

    if (Trim(g.OffertaCamera).empty() && !Trim(g.OffertaArrangiamento).empty()) g.OffertaCamera = g.OffertaArrangiamento;
    RigaCameraPreno riga = RigaCameraPreno::FromScreen(*this, g.OffertaCamera);
    if (g.CodiceTitolareAllotment < 1) riga.TipoAllotment.clear();
    riga.Righe = MarcaRiga();
    if (const auto prezzo = camere::PrezzoInColonna(Text1(22).Text())) {
        riga.Prezzo = *prezzo;
    } else {
        forms::MsgBox("Il prezzo della camera non può superare 99.999,99!", forms::vbExclamation, "Prenotazioni");
        accettata = false;
    }
    const std::string linea = riga.Build();
    if (Trim(linea).size() < 10) accettata = false;

    // The list as it would be with the line: one of the key of a listed
    // line joins it, or is refused.
    std::vector<RigaCameraPreno> conLaRiga = camere::RigheDellaLista(List1(2));
    conLaRiga.push_back(riga);
    bool unita = false;
    if (accettata) {
        if (const auto scontro = camere::UnisciStessaChiave(conLaRiga)) {
            camere::AvvisoStessaChiave(*scontro);
            accettata = false;
        } else {
            unita = static_cast<int>(conLaRiga.size()) <= List1(2).ListCount();
        }
    }

    // Once the line is listed the pick is over, whatever a later step (the
    // period offered to every room, which writes) meets: a pick left standing
    // would ask again about a line already confirmed, and "Sì" would put it
    // back beside itself.
    struct FineScelta {
        RIVizivNDT& schermo;
        bool elencata = false;
        ~FineScelta() {
            if (elencata) schermo.DimenticaSceltaCamera();
        }
    } fineScelta{*this};
    // What every confirmed line ends with, joined to a listed one or listed
    // on its own (`elenca`): the count, the room fields emptied for the next
    // line and, when the stay's dates were changed, the period offered to
    // every room.
    const auto RigaConfermata = [&](int& conta, const std::function<void()>& elenca) {
        conta += camere::Numero(Text1(17).Text());
        MostraContatoreCamere(conta);
        elenca();
        fineScelta.elencata = true;
        for (int i : {17, 18, 19, 20, 21, 22, 23, 28, 35, 43}) Text1(i).SetText("");
        g.OffertaCamera.clear();
        if (Valida(ArrivoPrecedente) && Valida(PartenzaPrecedente) &&
            (Text1(15).Text() != ArrivoPrecedente || Text1(16).Text() != PartenzaPrecedente) &&
            List1(2).ListCount() > 1)
            CambioPeriodoTutte();
    };
    if (accettata && unita) {
        // The line joined stands for the picked one: the picked line's
        // charge lines leave its old stay, and its side rows follow no key.
        if (RigaSceltaInSospeso)
            camere::TogliRigheUnita(List1(2), CameraScelta, TipoCameraScelta, RigheScelta, ArrivoCameraScelta,
                                    PartenzaCameraScelta, g.NumeroPrenotazione);
        RigaConfermata(contatore, [&] { camere::ScriviLista(List1(2), conLaRiga); });
    } else if (accettata) {
        // The key the picked line had, for its split of persons by age.
        const std::string tipoScelto = TipoCameraScelta, cameraScelta = CameraScelta;
        const std::string chiavePrima = charges::CameraRighe(Trim(CameraScelta), Trim(TipoCameraScelta), Trim(RigheScelta));
        // A picked line by type that stays by type and is given another key
        // now (a mark, its nights meeting an unmarked line's of its type; or
        // another type) takes its rows to the new key.
        const bool marcata =
            RigaSceltaInSospeso && Trim(CameraScelta).empty() && riga.NumeroCamera.empty() &&
            !text::EqualsNoCase(charges::ChiaveCamera("", Trim(TipoCameraScelta), Trim(RigheScelta)),
                                charges::ChiaveCamera("", riga.TipoCamera, riga.Righe));
        // A reconfirmed pick whose room, period or mark changed takes its side rows along.
        const bool cambiata = RigaSceltaInSospeso &&
                              (Trim(CameraScelta) != Trim(Text1(18).Text()) || PartenzaCameraScelta != Trim(al) ||
                               ArrivoCameraScelta != Trim(dal) || marcata);
        if (cambiata) {
            if (marcata) {
                CambiaMarca(TipoCameraScelta, RigheScelta, riga.Righe, ArrivoCameraScelta, PartenzaCameraScelta,
                            riga.TipoCamera, camere::Numero(riga.Quantita));
                RigheScelta = riga.Righe;
                TipoRigheScelta = riga.TipoCamera;
                TipoCameraScelta = riga.TipoCamera;
            }
            std::string camera = CameraScelta;
            CambiaArrangiamento(camera, ArrivoCameraScelta, PartenzaCameraScelta, g.NumeroPrenotazione);
            // A stored booking's rows lie on the stay the line was picked
            // with; an unsaved one's have just followed it to the new one.
            const bool registrata = g.NumeroPrenotazione > 0;
            RinumeraCamera(CameraScelta, TipoCameraScelta, Text1(18).Text(), registrata ? ArrivoCameraScelta : dal,
                           registrata ? PartenzaCameraScelta : al, RigheScelta, "", "", camere::Numero(riga.Quantita));
        }
        if (RigaSceltaInSospeso) SpostaPersoneEta(tipoScelto, cameraScelta, riga.TipoCamera, riga.NumeroCamera);
        SeguiPensione(chiavePrima, riga);
        RigaConfermata(contatore, [&] { List1(2).AddItem(linea); });
    }

    // A refused change of a picked line leaves the list as it was before the
    // pick: the line back as it was, at its old period, nothing held out of
    // the list for a save to lose. A new line refused stays in the fields.
    ConfermaRifiutata = !accettata;
    if (!accettata && RigaSceltaInSospeso)
        RimettiRigaScelta();
    else
        DimenticaSceltaCamera();
    Combo7(0).SetText(" ");
    Text1(15).SetFocus();
}

void RIVizivNDT::SeguiPensione(const std::string& chiavePrima, const RigaCameraPreno& riga) {
    if (!RigaSceltaInSospeso) return;
    const std::string chiave = charges::CameraRighe(riga.NumeroCamera, riga.TipoCamera, riga.Righe);
    const bool cambiata = !text::EqualsNoCase(Trim(PensioneRigaScelta.arrangiamento), Trim(riga.Arrangiamento)) ||
                          !text::EqualsNoCase(Trim(PensioneRigaScelta.tipo), Trim(riga.TipoCamera)) ||
                          PensioneRigaScelta.persone != riga.Persone;
    for (std::string& k : PensioniCambiate)
        if (text::EqualsNoCase(k, chiavePrima)) {
            k = chiave;
            return;
        }
    if (cambiata) PensioniCambiate.push_back(chiave);
}

bool RIVizivNDT::PensioneCambiata(const std::string& chiave) const {
    for (const std::string& k : PensioniCambiate)
        if (text::EqualsNoCase(k, chiave)) return true;
    return false;
}

// Whether the room may take the line for the period, by the card's status:
// a waiting-list booking, an enquiry or a cancelled one holds no room and
// passes over other bookings' nights (its lines stay on rooms taken since,
// as its save keeps them), but a room out of service or with a guest in
// house is nobody's to give. "N.Cam." and "Co&nferma camere" ask here.
// The booking's own stored changes hold their rooms against its other
// lines; those of the line being typed are its own guests': the changes
// that hang off it as stored, under its room and under the numbers it had
// before it was given another in "N.Cam." (they follow it at the save).
bool RIVizivNDT::CameraLibera(const std::string& camera, const std::string& dal, const std::string& al) const {
    return RigaSceltaInSospeso ? CameraLibera(camera, dal, al, CameraScelta, ArrivoCameraScelta, PartenzaCameraScelta)
                               : CameraLibera(camera, dal, al, "", "", "");
}

bool RIVizivNDT::CameraLibera(const std::string& camera, const std::string& dal, const std::string& al,
                              const std::string& daCamera, const std::string& daArrivo,
                              const std::string& daPartenza) const {
    const core::Globals& g = G();
    std::vector<occupancy::CambioRegistrato> propri;
    if (g.NumeroPrenotazione > 0 && !Trim(daCamera).empty()) {
        const std::vector<occupancy::CambioRegistrato> cambi =
            occupancy::CambiDellaPrenotazione(g.NumeroHotel, g.NumeroPrenotazione);
        std::vector<std::pair<std::string, std::pair<std::string, std::string>>> righe{
            {Trim(daCamera), {daArrivo, daPartenza}}};
        for (size_t k = 0; k < righe.size(); ++k)
            for (const Rinumerata& r : CamereRinumerate)
                if (!r.vecchia.empty() && text::EqualsNoCase(r.nuova, righe[k].first) &&
                    std::none_of(righe.begin(), righe.end(),
                                 [&](const auto& x) { return text::EqualsNoCase(x.first, r.vecchia); }))
                    righe.push_back({r.vecchia, {r.arrivo, r.partenza}});
        for (const auto& [stanza, soggiorno] : righe)
            for (const occupancy::CambioRegistrato& c :
                 occupancy::CatenaDellaRiga(stanza, core::DataDaVideo(Trim(soggiorno.first)),
                                            core::DataDaVideo(Trim(soggiorno.second)), cambi))
                propri.push_back(c);
    }
    return occupancy::CtrlCameraDelloStato(text::Left(Combo1->Text(), 1), camera, dal, al, "P", NumeroEsclusione(),
                                           propri);
}

// The period just confirmed carried to every line of the booking. Each
// line's room is checked for the new period, against other bookings and the
// other lines; a refused date stays, and the line's side rows follow the
// period it ends with.
void RIVizivNDT::CambioPeriodoTutte() {
    const int domanda = forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2;
    if (forms::MsgBox("Cambio il periodo per tutte le camere di questa prenotazione?", domanda, "Prenotazioni") !=
        forms::vbYes)
        return;
    if (forms::MsgBox("ATTENZIONE!" + CrLf + "Confermando questa operazione tutte le camere di questa prenotazione" +
                          CrLf + "avranno lo stesso periodo di quella appena inserita!" + CrLf + "Continuo?",
                      domanda, "Prenotazioni") != forms::vbYes)
        return;
    core::Globals& g = G();
    const std::string dal = Text1(15).Text(), al = Text1(16).Text();
    int righe = List1(2).ListCount();
    for (int i = 0; i < righe; ++i) {
        RigaCameraPreno r = RigaCameraPreno::Parse(List1(2).List(i));
        const RigaCameraPreno prima = r;
        ArrivoCameraScelta = r.Arrivo;
        PartenzaCameraScelta = r.Partenza;
        const std::string camera = r.NumeroCamera;
        auto libera = [&] {
            if (camera.empty()) return true;
            std::string motivo;
            if (!CameraLibera(camera, dal, al, camera, prima.Arrivo, prima.Partenza))
                motivo = g.TestoAppoggio;
            else if (Sovrapposta(List1(2), camera, dal, al, i))
                motivo = "La camera è già stata assegnata!";
            else
                return true;
            forms::MsgBox("Attenzione! " + motivo, forms::vbExclamation, "Operazione non completa");
            return false;
        };
        if (dal != r.Arrivo && libera()) r.Arrivo = dal;
        if (al != r.Partenza && libera()) r.Partenza = al;
        // The lines above have their new period, and so have the lines below
        // that held it already (the line just confirmed): a line of the key
        // of one of them joins it, taking its rows, or keeps its own period.
        if (r.Arrivo != prima.Arrivo || r.Partenza != prima.Partenza) {
            const std::vector<RigaCameraPreno> elenco = camere::RigheDellaLista(List1(2));
            int compagna = -1;
            for (int k = 0; k < static_cast<int>(elenco.size()) && compagna < 0; ++k) {
                const RigaCameraPreno& e = elenco[static_cast<size_t>(k)];
                const bool fatta = k < i || (k > i && core::DataArchivio(e.Arrivo) == core::DataArchivio(dal) &&
                                                      core::DataArchivio(e.Partenza) == core::DataArchivio(al));
                if (fatta && camere::StessaChiave(e, r)) compagna = k;
            }
            std::vector<RigaCameraPreno> coppia;
            if (compagna >= 0) {
                coppia = {elenco[static_cast<size_t>(std::min(compagna, i))], elenco[static_cast<size_t>(std::max(compagna, i))]};
                coppia[compagna < i ? 1 : 0] = r;
            }
            if (const auto scontro = compagna >= 0 ? camere::UnisciStessaChiave(coppia) : std::nullopt) {
                camere::AvvisoStessaChiave(*scontro);
                r = prima;
            } else if (compagna >= 0) {
                // The line that held the new period keeps its rows for both.
                RigaCameraPreno unita = coppia.front();
                unita.Righe = elenco[static_cast<size_t>(compagna)].Righe;
                std::vector<RigaCameraPreno> tutte = elenco;
                tutte[static_cast<size_t>(std::min(compagna, i))] = unita;
                tutte.erase(tutte.begin() + std::max(compagna, i));
                camere::ScriviLista(List1(2), tutte);
                camere::TogliRigheUnita(List1(2), prima.NumeroCamera, prima.TipoCamera, prima.Righe, prima.Arrivo,
                                        prima.Partenza, g.NumeroPrenotazione);
                righe = List1(2).ListCount();
                if (compagna < i) --i;
                continue;
            }
            List1(2).SetList(i, r.Build());
        }
        CameraScelta = camera;
        TipoCameraScelta = r.TipoCamera;
        RigheScelta = r.Righe;
        TipoRigheScelta = r.TipoCamera;
        // A line by type moved onto nights an unmarked line of its type
        // holds is given a mark, as its confirmation would give it; a
        // marked one moved onto nights another line of its mark holds, too.
        if (camera.empty() && (r.Arrivo != ArrivoCameraScelta || r.Partenza != PartenzaCameraScelta) &&
            (r.Righe.empty() || MarcaTenuta(r.TipoCamera, r.Righe, r.Arrivo, r.Partenza, i))) {
            const std::string segno = MarcaLinea(r.TipoCamera, camere::Numero(r.Quantita), r.Arrivo, r.Partenza, i);
            if (!text::EqualsNoCase(segno, Trim(r.Righe))) {
                r.Righe = segno;
                List1(2).SetList(i, r.Build());
                CambiaMarca(r.TipoCamera, RigheScelta, r.Righe, ArrivoCameraScelta, PartenzaCameraScelta, "",
                            camere::Numero(r.Quantita));
                RigheScelta = r.Righe;
            }
        }
        if (r.Arrivo != ArrivoCameraScelta || r.Partenza != PartenzaCameraScelta) {
            core::FallisciSe("periodo-tutte");
            std::string c = CameraScelta;
            SeguiPeriodo(c, ArrivoCameraScelta, PartenzaCameraScelta, g.NumeroPrenotazione, r.Arrivo, r.Partenza);
        }
    }
}

}  // namespace booking_screen
