// The booking save ("&Registra"): checks, operator, number, header, room
// rows, posting, and the screen reset to a new booking.
// The table work runs under the data folder's booking lock as one change
// that is all or nothing (core/modifica.h), so the availability re-test of
// each room and the number drawn cannot cross another workstation's save,
// and a save that fails or dies half-way leaves the booking as it was. No
// box or dialog is shown while the lock is held: what the save has to say,
// and what it hands to other programs, comes once the change is done.
#include "booking_screen/RIVizivNDT_registra.h"
#include "booking_screen/nel_hotel.h"
#include "booking_screen/camere_comuni.h"
#include "booking_screen/camere_stessa_chiave.h"
#include "occupancy/cambi.h"

#include <utility>

#include "core/righe_stagione.h"
#include "core/rimozione.h"
#include "core/copia_programma.h"
#include "core/esito_scrittura.h"
#include "core/valori_digitati.h"
#include "platform/db/collegamento.h"

namespace booking_screen {

namespace {

// An hour as its box's check read it ("08" is 8); a blank box as it was
// always stored.
std::string OraLetta(const forms::Control& casella) {
    const std::optional<long long> ora = core::InteroLetto(casella);
    if (!ora || text::Trim(casella.Text()).empty()) return FormattaCampo(casella.Text(), 1);
    return std::to_string(*ora);
}

}  // namespace

std::optional<TestataPrima> LeggiTestataPrima(int16_t hotel, int32_t n, std::string* versione) {
    std::vector<db::DaAprire> letture{
        {db::OpenDatabase(G().PrefissoStagione + "scheda_prenotazione.mdb"),
         "SELECT CodiceAllotment, Prezzo, TipoPrenotazione, Calendario, Listino, "
         "CodScaCap FROM Scheda_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ?",
         {hotel, n}}};
    if (versione) letture.push_back(core::LetturaVersione(hotel, n));
    std::vector<db::Recordset> letti = db::OpenTogether(letture);
    if (versione) *versione = core::VersioneDa(letti[1]);
    db::Recordset& t = letti[0];
    if (t.Eof()) return std::nullopt;
    return TestataPrima{
        static_cast<int32_t>(t["CodiceAllotment"].AsLong()), t["Prezzo"].IsNull() ? text::Currency(0) : t["Prezzo"].AsCurrency(),
        Trim(t["TipoPrenotazione"].AsString()), t["Calendario"].Get(), t["Listino"].Get(), t["CodScaCap"].Get()};
}

void RIVizivNDT::RegistraPreno() {
    Registrazione r;
    // A new booking takes the rows typed under this copy's working number:
    // none once another copy holds the number, asked before any question.
    if (G().NumeroPrenotazione <= 0) {
        try {
            core::ControllaNumeroDiLavoro(occupancy::NumeroProvvisorio());
        } catch (const core::PostazionePersa& e) {
            forms::MsgBox(e.Description() + "\r\nLa prenotazione non è stata registrata.", forms::vbCritical, Titolo);
            return ChiudiRegistrazione(r);
        }
    }
    switch (CtrlPreno()) {
    case EsitoControllo::Valida:
        break;
    case EsitoControllo::Rifiutata:
        return;
    case EsitoControllo::RifiutataChiudi:
        return ChiudiRegistrazione(r);
    }
    // A booking "Da Allotment" is counted in its holder's usage, and given
    // back from it at its next save or cancellation: without a holder it
    // would take a room of the block that the block goes on showing free.
    // A holder found here for a save that does not take place goes: the
    // status box decides again at the next save.
    struct Titolare {
        RIVizivNDT& s;
        std::string tipo = s.TipoTitolareAllotment;
        int32_t codice = G().CodiceTitolareAllotment;
        bool registrata = false;
        ~Titolare() {
            if (registrata) return;
            s.TipoTitolareAllotment = tipo;
            G().CodiceTitolareAllotment = codice;
        }
    } titolare{*this};
    if (!TitolareDaStato()) return;
    core::IdentificaOperatore();
    r.iniziale = G().NumeroPrenotazione;
    if (G().OperatoreCorrente.empty()) return ChiudiRegistrazione(r);

    // What the save's steps write into the card as they go (the price
    // summed room by room, the normalised due date, the status an allotment
    // imposes, the room offer): a save undone puts it back, so that the card
    // stays as it stood when the clerk saved.
    struct Scheda {
        std::vector<std::pair<int, std::string>> testi;
        std::string stato, offertaCamera, tipoPrenotazione;
        int16_t food = 0, beverage = 0;
    };
    const auto fotografa = [&] {
        auto& g = G();
        Scheda f{{}, Combo1->Text(), g.OffertaCamera, g.TipoPrenotazioneCorrente, g.Food, g.Beverage};
        for (int i = 0; i <= 43; ++i)
            if (Text1.Exists(i)) f.testi.emplace_back(i, Text1(i).Text());
        return f;
    };
    const auto ripristina = [&](const Scheda& f) {
        auto& g = G();
        for (const auto& [i, testo] : f.testi) Text1(i).SetText(testo);
        Combo1->SetText(f.stato);
        g.OffertaCamera = f.offertaCamera;
        g.TipoPrenotazioneCorrente = f.tipoPrenotazione;
        g.Food = f.food;
        g.Beverage = f.beverage;
    };
    const Scheda scheda = fotografa();

    for (int tentativo = 0;; ++tentativo) {
        std::optional<db::Error> errore;
        std::string esaurito;  // the counter has no number the board can show
        bool superata = false;
        std::vector<std::string> occupate;  // rooms a stored booking cannot take or keep
        {
            // One change at a time in the data folder: a room tested free
            // must stay free until its row is written.
            core::BloccoPrenotazioni blocco;
            try {
                if (!blocco.Prendi(30000)) {
                    blocco.Rilascia();
                    forms::MsgBox("Un'altra postazione sta registrando una prenotazione.\r\nRiprovare fra qualche istante.",
                                  forms::vbExclamation, Titolo);
                    return ChiudiRegistrazione(r);
                }
                // Another workstation changed the booking since this screen
                // loaded it: writing the screen's copy would undo that change.
                // The header as stored, read once: whether the booking is
                // still stored as loaded, and what the save finds stored.
                r.testataPrima.reset();
                if (r.iniziale > 0 && !core::CaricataAltra(G().NumeroHotel, r.iniziale)) {
                    // The stamp stored is read with it.
                    std::string versione;
                    r.testataPrima = LeggiTestataPrima(G().NumeroHotel, r.iniziale, &versione);
                    superata = !core::CaricamentoAttuale(G().NumeroHotel, r.iniziale, r.testataPrima.has_value(),
                                                         versione);
                } else {
                    superata = r.iniziale > 0;
                }
                if (!superata) EseguiRegistrazione(r);
            } catch (const core::ContatoreEsaurito& e) {
                esaurito = e.Description();  // refused before anything was written
            } catch (const CamereNonDisponibili& e) {
                occupate = e.camere;
                try {
                    if (r.modifica) r.modifica->Annulla();
                } catch (const db::Error& x) {
                    // The undo failed: the failure road says so and leaves it to the next holder of the lock.
                    errore = x;
                    r.ripristinoRinviato = x.Description();
                }
            } catch (const db::Error& e) {
                errore = e;
                try {
                    if (r.modifica) r.modifica->Annulla();
                } catch (const db::Error& x) {
                    r.ripristinoRinviato = x.Description();
                }
            }
            r.modifica.reset();
        }
        if (!esaurito.empty()) {
            forms::MsgBox(esaurito + "\r\nLa prenotazione non è stata registrata.", forms::vbExclamation, Titolo);
            return ChiudiRegistrazione(r);
        }
        if (superata) {
            forms::MsgBox(core::MessaggioCaricamentoSuperato(r.iniziale), forms::vbExclamation, Titolo);
            return ChiudiRegistrazione(r);
        }
        if (!occupate.empty() && !errore) {
            // The card stays on the screen as typed, under its own number.
            ripristina(scheda);
            r.testata = db::Recordset();
            r.dbTestata.reset();
            r.uscite.clear();
            G().NumeroPrenotazione = r.iniziale;
            std::string testo;
            for (const std::string& camera : occupate) testo += "La camera n. " + camera + " non è disponibile!\r\n";
            forms::MsgBox(testo + "La prenotazione non è stata registrata.", forms::vbExclamation, Titolo);
            return ChiudiRegistrazione(r);
        }
        if (!errore) {
            titolare.registrata = true;
            CodiceClientePreno = r.cliente;
            return ConcludiRegistrazione(r);
        }
        ripristina(scheda);
        if (!RecuperaRegistrazione(r, *errore, tentativo)) return;
    }
}

void RIVizivNDT::EseguiRegistrazione(Registrazione& r) {
    auto& g = G();
    const int16_t hotel = g.NumeroHotel;
    r.camereRifiutate.clear();
    r.camereMantenute.clear();
    r.pianoPasti = {};
    r.personeEtaTolte.clear();
    r.personeEtaRipartite.clear();
    r.extraTolti.clear();
    r.cambiTolti.clear();
    r.residuoTolto = false;
    r.uscite.clear();
    r.testata = db::Recordset();
    r.dbTestata.reset();
    r.letture.reset();
    g.NumeroPrenotazione = r.iniziale;

    // What the change may touch, copied before anything is written: the
    // booking's own rows (or, for a new one, the working number's side rows
    // and the rows of the number drawn), the allotment block it draws from,
    // and the quote it comes from.
    r.modifica = std::make_unique<core::ModificaPrenotazione>("Registra");
    core::ModificaPrenotazione& modifica = *r.modifica;
    const bool nuova = r.iniziale <= 0;
    int32_t n = r.iniziale;
    if (nuova) {
        modifica.Prenotazione(hotel, occupancy::NumeroProvvisorio());
        // 7: a new booking draws its number, never one a stored booking has.
        n = core::NuovoNumeroPrenotazione(hotel);
        modifica.NumeroNuovo(hotel, n);
    } else {
        modifica.Prenotazione(hotel, n);
    }
    // A stored booking's header was read under the lock, before the save began.
    if (nuova) r.testataPrima.reset();
    IncludiCollegamenti(modifica, r);
    // The regular customer asked about before the save: its card is part of
    // this change, written only once the booking was found as loaded. A
    // copy, so that a save run again draws a new card's code again.
    std::optional<customers::RegistrazioneAbituale> abituale = AbitualeDaRegistrare;
    if (abituale) customers::PreparaAbituale(*abituale, modifica);
    modifica.Inizia();
    g.NumeroPrenotazione = n;
    // The stored state taken off the board and the new one posted edit the
    // same month records: read once, stored once before the change is done.
    occupancy::TabelloneDellaModifica tabellone;

    // 6: the stored state out of the occupancy tables. What was posted is
    // decided by the status stored, not by the one on the screen: a booking
    // turned from waiting list into confirmed had nothing posted.
    r.statoRegistrato.clear();
    if (r.testataPrima) r.prezzoPrima = r.testataPrima->prezzo;
    else r.prezzoPrima.reset();
    if (!nuova) {
        const std::string stato = r.testataPrima ? r.testataPrima->stato : std::string();
        r.statoRegistrato = stato;
        if (occupancy::TieneCamere(stato)) {
            occupancy::AggiornaDisponibilita("P", n, 0);
            if (core::LeggiParametro(core::ParametroDisponibilitaCanale) == "S") {
                if (auto d = core::DisponibilitaDaDire(n))
                    r.uscite.push_back([d = *d] { core::ScriviDisponibilitaCanale(d); });
            }
        }
    }
    core::FallisciSe("tolta");

    // 8, 9: history; the operations log is written once the change is done.
    core::RegStoPreno(hotel, n, nuova ? "I" : "M", g.OperatoreCorrente,
                      nuova ? "Registrata nuova prenotazione" : "Effettuata modifica");
    r.modificata = nuova ? 0 : 1;
    {
        const std::string operatore = g.OperatoreCorrente;
        const std::string voce = "Registrata/Aggiornata Prenotazione n. " + Numero(n) + " (" +
                                 FormattaCampo(text::Left(Text1(0).Text(), 30), 0) + ")";
        r.uscite.push_back([operatore, voce] { core::ScriviStorico("PR", operatore, voce); });
        // The save of a booking whose move was stored without its closing
        // save finishes the move: its log row, under the source hotel.
        if (SpostamentoInSospeso && SpostamentoInSospeso->destinazione == hotel && SpostamentoInSospeso->nuovo == n)
            r.uscite.push_back([this, operatore] {
                {
                    NelHotel nellaSorgente(SpostamentoInSospeso->sorgente);
                    core::ScriviStorico("PR", operatore.empty() ? std::string(" ") : operatore,
                                        SpostamentoInSospeso->voce);
                }
                SpostamentoInSospeso.reset();
            });
    }

    r.cliente = abituale ? customers::ScriviAbituale(*abituale) : CodiceClientePreno;

    // 10: the header row, stored once the rooms are written.
    const std::string oggi = files::TodayYYYYMMDD();
    r.dbTestata = db::OpenDatabase(g.PrefissoStagione + "scheda_prenotazione.mdb");
    r.testata = r.dbTestata->OpenRecordset("SELECT * FROM Scheda_Prenotazione WHERE NumeroPrenotazione = ?", {n});
    db::Recordset& t = r.testata;
    // The operator's personal code is a secret: the header keeps who saved
    // the booking by name.
    // The booking's rows in the files every season shares are told apart by
    // its registration: a stored one's own rows stored before the mark take
    // it now; a new one's rows take the registration its header will store.
    std::optional<core::RegistrazioneNuova> registrazione;
    if (t.FindFirst("NumeroHotel = ? and NumeroPrenotazione = ?", {hotel, n})) {
        t.Edit();
        if (t["IdUser"].IsNull() || VuotoTrim(t["IdUser"].AsString())) t["IdUser"] = FormattaCampo(g.OperatoreCorrente, 0);
        // The mark the header holds, taken from it once for every step of
        // the save that picks the booking's rows by it.
        const auto campo = [&](const char* nome) { return t[nome].IsNull() ? std::string() : t[nome].AsString(); };
        // An older file's header without one, beside another season's
        // booking of its number, takes its registration now as a new one
        // does: the rows it writes could not be told apart otherwise.
        if (VuotoTrim(campo("DataRegistrazione")) && core::RegistrazioneDaDare(hotel, n)) {
            t["DataRegistrazione"] = oggi;
            t["OraRegistrazione"] = files::NowHHMM();
        }
        if (!VuotoTrim(campo("DataRegistrazione")))
            registrazione.emplace(hotel, n, campo("DataRegistrazione"), campo("OraRegistrazione"));
        core::SegnaRighe(core::MarcaDi(hotel, n));
    } else {
        t.AddNew();
        t["IdUser"] = FormattaCampo(g.OperatoreCorrente, 0);
        t["DataRegistrazione"] = oggi;
        const std::string ora = files::NowHHMM();
        t["OraRegistrazione"] = ora;
        registrazione.emplace(hotel, n, oggi, ora);
    }
    // A booking drawn from an allotment holder's block is stored as "Da
    // Allotment" whatever the box shows: only that status cuts the block,
    // counts the holder's usage and gives it back at the next save.
    if (g.CodiceTitolareAllotment > 0 && Combo1->ListCount() > 3) Combo1->SetText(Combo1->List(3));
    const std::string lettera = text::Left(Combo1->Text(), 1);
    if (lettera == "D" && TipoTitolareAllotment != "D" && TipoTitolareAllotment != "A")
        TipoTitolareAllotment = g.CodiceDittaPreno > 0 ? "D" : "A";
    t["NumeroHotel"] = hotel;
    t["NumeroPrenotazione"] = n;
    t["DataModifica"] = oggi;
    t["Operatore"] = FormattaCampo(TipoTitolareAllotment, 0);
    t["NomeCliente"] = FormattaCampo(Text1(0).Text(), 0);
    t["CodiceCliente"] = r.cliente;
    t["Ditta"] = FormattaCampo(Text1(1).Text(), 0);
    t["CodiceDitta"] = g.CodiceDittaPreno;
    t["Agenzia"] = FormattaCampo(Text1(2).Text(), 0);
    t["CodiceAgenzia"] = CodiceAgenziaPreno;
    t["Agente"] = FormattaCampo(Text1(24).Text(), 0);
    t["CodiceAgente"] = CodiceAgenzia2Preno;
    t["Indirizzo"] = FormattaCampo(Text1(11).Text(), 0);
    t["CAP"] = FormattaCampo(Text1(12).Text(), 0);
    t["Località"] = FormattaCampo(Text1(13).Text(), 0);
    t["Provincia"] = FormattaCampo(Text1(14).Text(), 0);
    t["Telefono"] = FormattaCampo(Text1(3).Text(), 0);
    const auto& altri = g.AltriDatiPreno;
    t["Telefono2"] = FormattaCampo(altri.Telefono2, 0);
    t["CartaCredito"] = FormattaCampo(altri.CartaCredito, 0);
    t["Referente"] = FormattaCampo(altri.Referente, 0);
    t["EMail"] = text::LCase(FormattaCampo(Text1(42).Text(), 0));
    t["ContoExtra"] = FormattaCampo(Numero(g.ContoExtra), 1);
    const struct {
        const std::string& tipo;
        int32_t numero;
        const std::string& data;
        const std::string& importo;
    } documenti[] = {{altri.TipoDoc1, altri.NumeDoc1, altri.DataDoc1, altri.ImpoDoc1},
                     {altri.TipoDoc2, altri.NumeDoc2, altri.DataDoc2, altri.ImpoDoc2},
                     {altri.TipoDoc3, altri.NumeDoc3, altri.DataDoc3, altri.ImpoDoc3}};
    for (int i = 0; i < 3; ++i) {
        const std::string k = Numero(i + 1);
        t["TipoDoc" + k] = FormattaCampo(documenti[i].tipo, 0);
        t["NumeDoc" + k] = FormattaCampo(Numero(documenti[i].numero), 0);
        t["DataDoc" + k] = core::DataDaVideo(documenti[i].data);
        t["ImpoDoc" + k] = FormattaCampo(documenti[i].importo, 2);
    }
    t["Calendario"] = FormattaCampo(Text1(27).Text(), 0);
    t["Listino"] = FormattaCampo(Text1(6).Text(), 0);
    t["Trattamento"] = FormattaCampo(Text1(5).Text(), 0);
    t["NumeroPersone"] = FormattaCampo(Text1(4).Text(), 1);
    t["OraArrivo"] = OraLetta(Text1(8));
    t["TimeLimit"] = OraLetta(Text1(9));
    t["CodiceAllotment"] = g.CodiceAllotment;
    g.TipoPrenotazioneCorrente = text::Left(Combo1->Text(), 1);
    t["TipoPrenotazione"] = g.TipoPrenotazioneCorrente;
    t["Commento"] = FormattaCampo(Text1(25).Text(), 0);
    t["NVoucher"] = FormattaCampo(Text1(26).Text(), 0);
    t["Preventivo"] = FormattaCampo(Text1(29).Text(), 1);
    t["Stato"] = FormattaCampo(Text1(30).Text(), 0);
    t["Nazione"] = FormattaCampo(Text1(32).Text(), 0);
    t["OffertaS"] = FormattaCampo(g.OffertaArrangiamento, 0);
    t["TipoCliente"] = FormattaCampo(Text1(34).Text(), 0);
    t["Pagamento"] = text::Left(Combo5->Text(), 1) == "<" ? std::string(" ") : Combo5->Text();
    t["CodScaCap"] = FormattaCampo(Combo6->Text(), 0);
    if (g.Food == 0) g.Food = 1;
    if (g.Beverage == 0) g.Beverage = 1;
    std::string scadenza = core::CompletaData(std::string_view(Text1(10).Text()));
    if (!core::CtrlData(std::string_view(scadenza))) scadenza = " ";
    Text1(10).SetText(scadenza);
    t["DataScadenza"] = core::DataDaVideo(scadenza);

    // 11, 12: booking mode and quote link.
    core::ScriviModalitaPreno(hotel, n, Combo3->Text());
    const long long preventivo = PreventivoDigitato().value_or(0);
    if (preventivo > 0)
        core::CollegaPreventivo(hotel, static_cast<int32_t>(preventivo), occupancy::NumeroProvvisorio(), n);

    // Second half. 1: the side rows of a new booking to its number. A stored
    // booking keeps its side rows under its own number; rows a booking left
    // unsaved under the working number are not its own.
    if (r.iniziale <= 0) core::SpostaRigheProvvisorie(hotel, occupancy::NumeroProvvisorio(), n, &modifica);
    core::FallisciSe("righe");
    // The meal plan follows the stay the rooms are stored with, from the
    // stay it stands on: the one stored before, or the card's when the clerk
    // stored the plan from it.
    const std::string righeCamere = g.PrefissoStagione + "Camere_Prenotazione.mdb";
    LettureRegistrazione& letture = r.letture.emplace(hotel, n, righeCamere);
    // A stored booking's lines and changes as they stand before the save, read together.
    if (!nuova) letture.LeggiInsieme({}, true);
    const auto pianoSu = PianoPastiScritto ? PianoPastiScritto->soggiorno
                                           : nuova ? std::nullopt : guests::SoggiornoDelleRighe(letture.Righe());
    const CambiConNotti cambiPrima = nuova ? CambiConNotti{} : letture.NottiDeiCambi();
    const auto righePrima = cambiPrima.empty() ? std::vector<occupancy::SoggiornoCambio>{} : letture.Soggiorni();
    // The changes each dropped line's guests pass through go with the line, whole.
    const auto catene = nuova ? std::vector<occupancy::CatenaRiga>{}
                              : occupancy::CateneDelleCamere(hotel, n, CamereTolte, righeCamere);
    RegistraCamere(r);  // 2 to 6
    letture.RigheScritte();
    occupancy::TogliCatene(hotel, n, catene, righeCamere);
    if (!catene.empty()) letture.CambiCambiati();
    r.cambiTolti.clear();
    if (!letture.Cambi().empty()) {
        std::vector<occupancy::CambioRegistrato> tolti;
        r.cambiTolti = occupancy::TogliCambiCheNonSpostano(hotel, n, letture.Soggiorni(), letture.Cambi(), tolti);
        letture.CambiTolti(tolti);
    }
    ControllaCambi(n, cambiPrima, letture, nuova ? CambiForzati : std::vector<occupancy::CambioForzato>{}, righePrima);
    core::FallisciSe("camere");
    // The split of persons by age follows the lines as stored.
    {
        guests::EsitoPersoneEta eta = guests::AllineaPersoneEta(hotel, n, PersoneEtaSpostate, &letture.Righe());
        r.personeEtaTolte = std::move(eta.tolte);
        r.personeEtaRipartite = std::move(eta.ripartite);
    }
    r.pianoPasti = guests::SeguiSoggiorno(hotel, n, pianoSu, &letture.Righe());
    if (PianoPastiScritto) r.pianoPasti.AggiungiTolti(PianoPastiScritto->tolti);
    // 7, 8: voucher, header.
    const text::Currency prezzo = Importo(FormattaCampo(Text1(7).Text(), 2));
    core::RegistraVoucher(hotel, n, Text1(26).Text(), g.CodiceDittaPreno, CodiceAgenziaPreno, prezzo);
    t.Update();
    // The price as stored, for what is said against it once the change is done.
    r.prezzoDopo.reset();
    if (r.prezzoPrima) r.prezzoDopo = t["Prezzo"].IsNull() ? text::Currency(0) : t["Prezzo"].AsCurrency();
    core::FallisciSe("testata");
    // 9: deposit instalments on the booking price, unless nothing that
    // prices the booking changed: then they stay as the guest was told them.
    if (!r.caparreInvariate) deposits::RegistraCaparra(hotel, n, prezzo);
    core::FallisciSe("caparre");
    // 10, 11: posting the new state.
    r.testata = db::Recordset();
    r.dbTestata.reset();
    if (occupancy::TieneCamere(text::Left(Combo1->Text(), 1))) occupancy::AggiornaDisponibilita("P", n, 1);
    core::FallisciSe("postata");
    // 13, 14: print parameters and channel files, for once the change is done.
    UltimaPrenotazioneRegistrata = n;
    if (core::LeggiParametro(core::ParametroDisponibilitaCanale) == "S") {
        if (auto d = core::DisponibilitaDaDire(n))
            r.uscite.push_back([d = *d] { core::ScriviDisponibilitaCanale(d); });
    }
    if (core::LeggiParametro(core::ParametroCanaleTebaide) == "S") {
        // A booking moved in from another hotel is new to this hotel's
        // channel, which heard its rooms cancelled in the hotel it left.
        const std::string azione = r.modificata == 0 || r.senzaPreferenze || ChiusuraSpostamento ? "Add" : "Mod";
        // The rooms the booking no longer holds are kept for the channel
        // now, inside the change: told once it is done, whatever cuts it.
        r.uscite.push_back(core::CamereCanaleDopo(n, "P", azione));
    }
    // 15: charge lines of rooms the booking no longer has; guests and
    // sub-accounts of the rooms the clerk dropped.
    occupancy::PulisciArrangiamento(n, CamereTolte, &letture.Righe());
    core::FallisciSe("pulizia");

    // The web export's settings are read now: a missing one fails the save
    // while it can still be undone.
    if (core::EsportaWebAccesa()) {
        core::PercorsoAltea();
        core::LeggiCartellaWeb();
        core::LeggiContatoreWeb(1);
    }
    // The card is new once the booking is stored: what it leaves under the
    // working number goes with the change, under its lock, where it is put
    // back with the rest on undo (a new booking's working number is among
    // the change's rows; on a server the change holds every file). Left to
    // the new card otherwise, as when the number is no longer this copy's.
    if (nuova || db::AtomicAcrossFiles())
        r.residuoTolto = core::CancellaResiduoNelBlocco(occupancy::NumeroProvvisorio(), &modifica);
    tabellone.Scrivi();
    modifica.Conferma();
}

void RIVizivNDT::IncludiCollegamenti(core::ModificaPrenotazione& modifica, const Registrazione& r) {
    auto& g = G();
    const int16_t hotel = g.NumeroHotel;
    // The days of the stay, old and new, are recounted on undo.
    const int righe = List1(2).ListCount();
    for (int i = 0; i < righe; ++i) {
        const RigaCameraPreno riga = RigaCameraPreno::Parse(List1(2).List(i));
        modifica.Periodo(hotel, core::DataDaVideo(riga.Arrivo), core::DataDaVideo(riga.Partenza));
    }
    // The allotment blocks the booking drew from and draws from: their room
    // rows and reservations are cut for the stay.
    std::vector<int32_t> blocchi{g.CodiceAllotment};
    if (r.testataPrima) blocchi.push_back(r.testataPrima->codiceAllotment);
    for (int32_t blocco : blocchi) {
        if (blocco <= 0 || blocco == r.iniziale) continue;
        modifica.Prenotazione(hotel, blocco);
        modifica.Ambito("Generico1.mdb", "Camere_Riserva", "CodiceAllotments = ?", {blocco});
    }
    if (g.CodiceTitolareAllotment > 0 && (TipoTitolareAllotment == "A" || TipoTitolareAllotment == "D"))
        modifica.Ambito("Allotments.mdb", "Riserva", "NumeroHotel = ? and TipoDitta = ? and CodiceDitta = ?",
                        {hotel, TipoTitolareAllotment, g.CodiceTitolareAllotment});
    const long long preventivo = PreventivoDigitato().value_or(0);
    if (preventivo > 0) {
        modifica.Ambito("Preventivi.mdb", "NomiPreventivi", "NumeroHotel = ? and Progressivo = ?", {hotel, preventivo});
        modifica.Ambito("ArrangiamentoPersonale.mdb", "ArrangiamentoPersonale", "NumeroHotel = ? and Preventivo = ?",
                        {hotel, preventivo});
    }
}

void RIVizivNDT::ConcludiRegistrazione(Registrazione& r) {
    auto& g = G();
    const int32_t n = g.NumeroPrenotazione;
    core::FallisciSe("registrata");
    for (const std::string& camera : r.camereRifiutate)
        forms::MsgBox("La camera n. " + camera + " non è disponibile!", forms::vbExclamation, Titolo);
    for (const CameraMantenuta& c : r.camereMantenute)
        forms::MsgBox("La camera n. " + c.richiesta + " non è disponibile!", forms::vbExclamation, Titolo);
    if (!r.extraTolti.empty()) forms::MsgBox(AvvisoExtraTolti(r.extraTolti), forms::vbExclamation, Titolo);
    if (!r.cambiTolti.empty()) {
        std::string elenco;
        for (const std::string& c : r.cambiTolti) elenco += "\r\n" + c;
        forms::MsgBox("I cambi camera che non spostano più nessuno sono stati tolti:" + elenco, forms::vbExclamation,
                      "Cambio Camera");
    }
    DimenticaPersoneEta();
    PianoPastiPrima.reset();
    FogliPrima.reset();
    if (!r.pianoPasti.Vuoto())
        forms::MsgBox(guests::AvvisoPianoPasti(r.pianoPasti), forms::vbExclamation, "Piano Pasti");
    if (!r.personeEtaRipartite.empty())
        forms::MsgBox(guests::AvvisoPersoneEtaRipartite(r.personeEtaRipartite), forms::vbInformation, "Tipo Presenze");
    if (!r.personeEtaTolte.empty())
        forms::MsgBox(guests::AvvisoPersoneEta(r.personeEtaTolte), forms::vbExclamation, "Tipo Presenze");
    // The booking is stored whole: a file that cannot be written now is only
    // told, and the others are written all the same. A lost connection is
    // told once: what follows it meets the same.
    bool persa = false;
    const auto dopo = [&](const std::function<void()>& scrivi) {
        try {
            scrivi();
            return true;
        } catch (const db::Error& e) {
            if (db::CollegamentoPerso(e) && std::exchange(persa, true)) return false;
            if (db::CollegamentoPerso(e)) CollegamentoPersoDetto = true;
            forms::MsgBox(core::ErroreDopoRegistrazione(e, "della prenotazione"), forms::vbExclamation, Titolo);
            return false;
        }
    };
    if (r.prezzoPrima) dopo([&] { deposits::AvvisaRicevutoOltre(g.NumeroHotel, n, r.prezzoPrima, r.prezzoDopo); });
    // 13: without its parameters the report runner would print another booking.
    const bool parametriStampa = dopo([&] { core::ScriviParametriStampa(g.NumeroHotel, n); });
    for (const auto& uscita : r.uscite) dopo(uscita);
    r.uscite.clear();

    // 12: the guest list, when the booking has guests listed. A connection
    // lost here is said as what came after the save, and the number follows.
    bool ospiti = false;
    dopo([&] {
        ospiti = db::OpenDatabase("ListaClienti_Prenotazione.mdb")
                     .OpenRecordset("ListaClienti_Prenotazione")
                     .FindFirst("NumeroHotel = ? and NumeroPrenotazione = ?", {g.NumeroHotel, n});
    });
    if (ospiti) forms::App().Get<guests::ListaClientiPreno>().Show(forms::vbModal);

    // 16: the number; rooms left out are named, so a partial booking is never
    // reported as saved whole.
    std::string messaggio = "Numero assegnato : " + Numero(n);
    if (!r.camereRifiutate.empty()) {
        messaggio += "\r\nCamere non registrate:";
        for (const std::string& c : r.camereRifiutate) messaggio += " " + Trim(c);
    }
    for (const CameraMantenuta& c : r.camereMantenute) {
        const std::string vecchia = Trim(c.riga.NumeroCamera).empty() ? "una camera " + Trim(c.riga.TipoCamera)
                                                                      : "la camera " + Trim(c.riga.NumeroCamera);
        messaggio += "\r\nCamera " + Trim(c.richiesta) + " non registrata: resta " + vecchia + " dal " +
                     Trim(c.riga.Arrivo) + " al " + Trim(c.riga.Partenza);
    }
    forms::MsgBox(messaggio, forms::vbOKOnly, "Prenotazioni");

    // 17: a new booking on the screen; a new one stored without a room it
    // asked for stays on the screen as stored, for the clerk to give it one.
    const bool incompleta = r.iniziale <= 0 && !r.camereRifiutate.empty();
    const int16_t hotel = g.NumeroHotel;
    try {
        AzzeraPrenotazione(r.residuoTolto);
    } catch (const db::Error& e) {
        if (!db::CollegamentoPerso(e)) throw;
        // Left half-way (the workstation already back in its own hotel), the
        // card would keep the saved booking's number there, and a save would
        // store it over that hotel's booking of the number: it is a new card
        // all the same, and the lost connection goes on to be said once.
        NuovaScheda();
        throw;
    }
    if (incompleta) {
        g.NumeroPrenotazione = n;
        RecuperaPrenotazione(hotel);
        PrenotazioneCaricata = 1;
    }

    // 18: print offer.
    if (parametriStampa && files::Exists("StpPreno.st2")) {
        g.Risposta = forms::MsgBox("Stampo la scheda prenotazione?",
                                   forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2, "Prenotazioni");
        std::string errore;
        if (g.Risposta == forms::vbYes && !process::CurrentLauncher().StartProgram("Diduro2.exe", {}, errore))
            forms::MsgBox(errore, forms::vbExclamation, "Prenotazioni");
    }
    ChiudiRegistrazione(r);
}

bool RIVizivNDT::RecuperaRegistrazione(Registrazione& r, const db::Error& e, int tentativo) {
    auto& g = G();
    r.testata = db::Recordset();  // rows not stored stay unstored
    r.dbTestata.reset();
    r.uscite.clear();
    // The change was undone: the screen keeps the booking as typed, under the
    // number it had before the save.
    g.NumeroPrenotazione = r.iniziale;
    const std::string errore = "L'errore (" + Numero(e.Number()) + " - " + e.Description() + ")";
    if (db::CollegamentoPerso(e)) CollegamentoPersoDetto = true;
    if (!r.ripristinoRinviato.empty()) {
        // The rows could not be put back now; the record stays, and whoever
        // next takes the booking lock (this save's retry included) does it.
        forms::MsgBox(errore + "\r\nha interrotto la registrazione; il ripristino della situazione precedente non è "
                               "riuscito (" + r.ripristinoRinviato + ") e sarà completato al prossimo accesso all'archivio.",
                      forms::vbCritical, "Recupera Prenotazione");
        r.ripristinoRinviato.clear();
        ChiudiRegistrazione(r);
        return false;
    }
    if (e.Number() == db::kEsitoIgnoto) {
        // Perhaps stored: running it again could store a new booking twice.
        forms::MsgBox(errore + "\r\nha interrotto la registrazione: cercare la prenotazione prima di registrarla di nuovo.",
                      forms::vbExclamation, "Recupera Prenotazione");
        ChiudiRegistrazione(r);
        return false;
    }
    if (r.iniziale <= 0 && tentativo == 0) {
        // A new booking: the save runs once more from the start.
        forms::MsgBox(errore + "\r\nha interrotto la registrazione: nulla è stato registrato, riprovo.",
                      forms::vbExclamation, "Recupera Prenotazione");
        return true;
    }
    if (r.iniziale <= 0)
        forms::MsgBox("La registrazione non è riuscita:\r\nerrore " + Numero(e.Number()) + " - " + e.Description(),
                      forms::vbCritical, Titolo);
    else if (ChiusuraSpostamento)
        forms::MsgBox(errore + "\r\nha interrotto la registrazione.", forms::vbExclamation, "Recupera Prenotazione");
    else
        forms::MsgBox(errore + "\r\nha interrotto la registrazione: la prenotazione è rimasta come era prima.",
                      forms::vbExclamation, "Recupera Prenotazione");
    ChiudiRegistrazione(r);
    return false;
}

void RIVizivNDT::ChiudiRegistrazione(Registrazione& r) {
    auto& g = G();
    if (EsitoRicerca > " ") {
        g.TestoAppoggio = EsitoRicerca;
        CreaListaPrenotazioni();
        ModoListaCodici = 30;
    }
}

}  // namespace booking_screen
