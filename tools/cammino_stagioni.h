#pragma once
// The walk's actions on what two bookings of one number, or one booking's
// rows beside its card, must keep apart: a road on one season's booking
// beside the archived season's of the same number, a chain of two room
// changes before the stay moves, a receipt between a sheet and the card
// left unsaved, and a sheet emptied after the lists changed.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "booking_records/CambioCamera.h"
#include "core/avvio.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/righe_prenotazione.h"
#include "platform/db/db.h"
#include "platform/files/files.h"
#include "tools/cammino_cambi_riga.h"
#include "tools/cammino_tenute.h"

namespace cammino_prova {

class CamminoStagioni : public CamminoCambiRiga {
protected:
    // Stagione: road `a.via` on booking `a.n` of season `a.valore` (blank:
    // today's), on a screen started on that season; the other season's
    // booking of the number keeps every row it had, in every table of a
    // booking's rows.
    void Stagione(RIVizivNDT*& schermo, const Azione& a) {
        Archivia(schermo);
        const std::string altra = a.valore.empty() ? StagioneArchiviata : "";
        const std::vector<std::string> prima = RigheDellaStagione(altra, a.n);
        if (!a.valore.empty()) ApriStagione(schermo, a.valore);
        try {
            SullaStagione(schermo, a);
        } catch (...) {
            if (!a.valore.empty()) ChiudiStagione(schermo, true);
            throw;
        }
        if (!a.valore.empty()) ChiudiStagione(schermo, false);
        const std::vector<std::string> dopo = RigheDellaStagione(altra, a.n);
        if (dopo == prima) return;
        std::string diverse;
        for (const std::string& r : prima)
            if (!std::binary_search(dopo.begin(), dopo.end(), r)) diverse += "\n    gone: " + r;
        for (const std::string& r : dopo)
            if (!std::binary_search(prima.begin(), prima.end(), r)) diverse += "\n    new: " + r;
        intermedie_.push_back({a.n, "worked on in " + Stagioni(a.valore) + ", booking " + std::to_string(a.n) + " of " +
                                        Stagioni(altra) + " did not keep its rows:" + diverse});
    }

    // Catena: booking `a.n`'s line of room `a.camera` changed to `a.altro` on
    // night `a.dal` and from there to `a.voce` the night after, saved; then
    // the stay moved. Every change the save drops is named, and every change
    // it keeps moves the guests (they are in the room it leaves on its date).
    void Catena(RIVizivNDT*& schermo, const Azione& a) {
        RIVizivNDT& s = *schermo;
        Carica(s, a.n);
        const std::vector<std::string> lista = Lista(s), memorizzata = Memorizzata(a.n);
        if (!ScegliDisegnata(s, a)) throw Fermata("room " + a.camera + " is not among the booking's lines");
        const std::string arrivo = core::DataArchivio(text::Trim(s.Text1(15).Text()));
        const std::string partenza = core::DataArchivio(text::Trim(s.Text1(16).Text()));
        // Nights of the stay as it is now: a shorter replay may have left it fewer.
        const long notti = static_cast<long>((Giorno(partenza) - Giorno(arrivo)).count());
        const long primo = std::clamp<long>(a.dal, 0, std::max<long>(0, notti - 2));
        CambioCamera(s, demo::Ggmmaaaa(Giorno(arrivo) + days{primo}), a.camera, a.altro);
        CambioCamera(s, demo::Ggmmaaaa(Giorno(arrivo) + days{primo + 1}), a.altro, a.voce);
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        if (Rifiutata()) return DopoRifiuto(schermo, a, a.n, lista, memorizzata);
        Registra(s, a.n);
        const std::vector<CambioTenuto> prima = CambiDi(a.n);
        Carica(s, a.n);
        const size_t visti = ui.visti.size();
        if (!SoggiornoCambiato(schermo, a)) return;
        Registra(*schermo, a.n);
        const std::vector<CambioTenuto> dopo = CambiDi(a.n);
        const auto stesso = [](const CambioTenuto& x, const CambioTenuto& y) {
            return x.data == y.data && x.da == y.da && x.a == y.a;
        };
        for (const CambioTenuto& c : prima) {
            if (std::any_of(dopo.begin(), dopo.end(), [&](const CambioTenuto& d) { return stesso(c, d); })) continue;
            const std::string nome = "il cambio del " + core::DataVideo(c.data) + " verso la camera " + c.a;
            if (std::none_of(ui.visti.begin() + static_cast<long>(visti), ui.visti.end(),
                             [&](const std::string& v) { return v.find(text::ToUtf8(nome)) != std::string::npos; }))
                intermedie_.push_back({a.n, "the stay moved " + std::to_string(a.arrivo) + " days: the change of " +
                                                c.data + " " + c.da + " -> " + c.a + " was dropped unnamed"});
        }
        OspitiPrenotazione ospiti = Ospiti(a.n);
        for (const CambioTenuto& c : ospiti.cambi)
            if (!ospiti.Sposta(c))
                intermedie_.push_back({a.n, "the stay moved " + std::to_string(a.arrivo) + " days: the change of " +
                                                c.data + " " + c.da + " -> " + c.a +
                                                " moves nobody (the guests are not in room " + c.da +
                                                " that night), yet it is kept"});
    }

    // RicevutaLasciata: a garage night typed on the picked line's sheet, a
    // receipt on the card's deposit window, now and then the sheet again
    // (left as it was, or a second garage night), the card left unsaved.
    // The receipt stays; what the sheets wrote goes back: the booking's
    // charge lines, price and rooms' totals as stored, and what is still due
    // the price less what was received (the account's check after the
    // step). Where the put-back cannot be made, a box says what stays, and
    // the receipt is kept all the same.
    void RicevutaLasciata(RIVizivNDT*& schermo, const Azione& a) {
        RIVizivNDT& s = *schermo;
        Carica(s, a.n);
        const std::vector<std::string> voci = Voci(a.n), importi = SenzaCaparre(Importi(a.n));
        const std::pair<int, Currency> ricevute = Ricevute(a.n);
        if (!ScegliDisegnata(s, a)) throw Fermata("room " + a.camera + " is not among the booking's lines");
        const std::string arrivo = core::DataArchivio(s.Text1(15).Text());
        const std::string partenza = core::DataArchivio(s.Text1(16).Text());
        const std::string al = demo::Aaaammgg(Giorno(arrivo) + days{1});
        ApriFoglio(
            s,
            [&](forms::Form& f) {
                f["Text1"](12).SetText(core::DataVideo(arrivo));
                f["Text1"](13).SetText(core::DataVideo(al));
                Invio(f["Text1"](3), "11");
                for (int campo : {4, 5, 6}) f["Text1"](campo).pressEnter();
                AttendiFuoriSoggiorno(arrivo, al, arrivo, partenza);
                f["Tasto"](0).click();
                ui.verifyAllExpectationsMet();
            },
            false);
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        Currency parte{};
        schedaDetta_ = false;
        Caparre(s, [&](deposits::CaparrePreno& c) {
            const std::vector<int> aperte = Righe(c, false);
            if (aperte.empty()) return;
            const int riga = aperte[static_cast<size_t>(a.riga) % aperte.size()];
            c.List1->SetListIndex(riga);
            const Currency dovuto = Importo(c.Text1(0).Text());
            parte = Currency(static_cast<long long>(dovuto.ToDouble() * std::stoi(a.valore) / 100));
            if (parte <= Currency{}) return;
            Ricevi(c, riga, text::Replace(parte.ToString(), ".", ","));
        });
        // Now and then the sheet again after the receipt: opened and left,
        // or a second garage night typed the night after.
        const int foglioDopo = a.riga / 7 % 3;
        if (foglioDopo > 0) {
            if (!ScegliDisegnata(s, a)) throw Fermata("room " + a.camera + " is not among the booking's lines");
            const std::string dopoAl = demo::Aaaammgg(Giorno(al) + days{1});
            ApriFoglio(
                s,
                [&](forms::Form& f) {
                    if (foglioDopo == 1) return;
                    f["Text1"](12).SetText(core::DataVideo(al));
                    f["Text1"](13).SetText(core::DataVideo(dopoAl));
                    Invio(f["Text1"](3), "11");
                    for (int campo : {4, 5, 6}) f["Text1"](campo).pressEnter();
                    AttendiFuoriSoggiorno(al, dopoAl, arrivo, partenza);
                    f["Tasto"](0).click();
                    ui.verifyAllExpectationsMet();
                },
                false);
            s.Tasto(10).click();
            ui.verifyAllExpectationsMet();
        }
        const size_t visti = ui.visti.size();
        LasciaScheda(schermo);
        // A price put back under what was received says what is to be given
        // back; any other box says that what the sheets wrote stays.
        const bool detto = std::any_of(ui.visti.begin() + static_cast<long>(visti), ui.visti.end(),
                                       [](const std::string& v) { return v.rfind("Caparre: ", 0) != 0; });
        const std::pair<int, Currency> dopo = Ricevute(a.n);
        const bool ricevuta = parte > Currency{};
        if (dopo.first != ricevute.first + (ricevuta ? 1 : 0) || dopo.second != ricevute.second + parte)
            intermedie_.push_back({a.n, "a receipt of " + Euro(parte) + " between a garage night on room " + a.camera +
                                            "'s sheet and the card left unsaved: " +
                                            std::to_string(dopo.first - ricevute.first) + " receipts kept, " +
                                            Euro(dopo.second - ricevute.second) + " received"});
        if (detto) return;
        const std::vector<std::string> voci_ = Voci(a.n), importi_ = SenzaCaparre(Importi(a.n));
        if (voci_ != voci || importi_ != importi)
            intermedie_.push_back({a.n, "a receipt of " + Euro(parte) + " between a garage night on room " + a.camera +
                                            "'s sheet and the card left unsaved, no box: stored " + InFila(importi) +
                                            " with " + std::to_string(voci.size()) + " charge lines before, " +
                                            InFila(importi_) + " with " + std::to_string(voci_.size()) + " after"});
    }

    // FoglioSvuotato: the picked line's stored lines (built and saved
    // first, where it has none; with `voce`, that item typed on the stay's
    // first night and saved besides) deleted on its sheet after every price
    // list's items went up by 10,00, then "&Esci", "Co&nferma camere",
    // "&Registra": the room keeps its board and stay as stored, and so its
    // board's stored total: what the lines charged besides the board comes
    // off the room's total (and the price), nothing else changes.
    void FoglioSvuotato(RIVizivNDT*& schermo, const Azione& a) {
        RIVizivNDT& s = *schermo;
        Carica(s, a.n);
        if (!ScegliDisegnata(s, a)) throw Fermata("room " + a.camera + " is not among the booking's lines");
        const std::string chiave = charges::CameraRighe(a.camera, a.tipoRiga);
        if (NottiChiave(a.n, chiave.substr(1)).empty()) {
            ApriFoglio(s, [](forms::Form&) {});
            if (!ConfermaRegistra(s, a.n)) return;
            Carica(s, a.n);
            if (!ScegliDisegnata(s, a)) throw Fermata("room " + a.camera + " is not among the booking's lines");
        }
        if (!a.voce.empty()) {
            // An extra typed on the stay's first night and saved, to be
            // deleted with the board's lines.
            const std::string arrivo = core::DataArchivio(s.Text1(15).Text());
            const std::string partenza = core::DataArchivio(s.Text1(16).Text());
            const std::string al = demo::Aaaammgg(Giorno(arrivo) + days{1});
            ApriFoglio(
                s,
                [&](forms::Form& f) {
                    f["Text1"](12).SetText(core::DataVideo(arrivo));
                    f["Text1"](13).SetText(core::DataVideo(al));
                    Invio(f["Text1"](3), a.voce);
                    for (int campo : {4, 5, 6}) f["Text1"](campo).pressEnter();
                    AttendiFuoriSoggiorno(arrivo, al, arrivo, partenza);
                    f["Tasto"](0).click();
                    ui.verifyAllExpectationsMet();
                },
                false);
            if (!ConfermaRegistra(s, a.n)) return;
            Carica(s, a.n);
            if (!ScegliDisegnata(s, a)) throw Fermata("room " + a.camera + " is not among the booking's lines");
        }
        const std::vector<std::string> lista = Lista(s), memorizzata = Memorizzata(a.n);
        // What the room's lines charge besides its board comes off with them.
        const std::string arrivoRiga = core::DataArchivio(s.Text1(15).Text());
        const std::string partenzaRiga = core::DataArchivio(s.Text1(16).Text());
        const Currency extra = ExtraDellaStanza(a.n, chiave, a.camera, arrivoRiga, partenzaRiga) *
                               (a.camera.empty() ? static_cast<long long>(text::Val(s.Text1(17).Text())) : 1);
        const std::vector<std::string> prima = SenzaCaparre(Importi(a.n));
        const std::vector<std::string> attesa = extra == Currency{} ? prima : Senza(prima, a.camera, a.tipoRiga, arrivoRiga, extra);
        const auto alza = [&](int importo) {
            db::OpenDatabase("Tariffari.mdb")
                .Execute("Update Tariffari Set Importo = Importo + ? Where NumeroHotel = ?",
                         {db::Value(Currency(importo)), db::Value(static_cast<int32_t>(demo::Hotel))});
        };
        alza(10);
        try {
            ApriFoglio(
                s,
                [&](forms::Form& f) {
                    auto& righe = f["List1"](0);
                    if (righe.ListCount() == 0) return;
                    for (int i = 0; i < righe.ListCount(); ++i) righe.SetSelected(i, true);
                    ui.expectMsgBox("Sei sicuro?", "Cancella Arrangiamento", forms::vbYes,
                                    forms::vbQuestion | forms::vbDefaultButton2);
                    ui.expectDialog("Operatore",
                                    [](forms::Form& o) { static_cast<core::Operatore&>(o).Text1->type("anna\r"); });
                    f["Tasto"](1).click();
                    ui.verifyAllExpectationsMet();
                },
                false);
            s.Tasto(10).click();
            ui.verifyAllExpectationsMet();
            if (Rifiutata()) {
                DopoRifiuto(schermo, a, a.n, lista, memorizzata);
            } else {
                Registra(s, a.n);
            }
        } catch (...) {
            alza(-10);
            throw;
        }
        alza(-10);
        const std::vector<std::string> dopo = SenzaCaparre(Importi(a.n));
        // Kept at its stored total with no line to share it among, the room
        // stands for that total while the clerk leaves what prices it be.
        if (dopo == attesa && NottiChiave(a.n, chiave.substr(1)).empty())
            for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                     "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, a.n}))
                if (charges::CameraRighe(c["NumeroCamera"].AsString(), c["TipoCamera"].AsString()) == chiave)
                    totaliTenuti_.push_back(FirmaCamera(a.n, c));
        if (dopo != attesa && dopo != prima)
            intermedie_.push_back({a.n, "every line of room " + a.camera + "'s sheet deleted after the lists went up, "
                                        "saved: stored " + InFila(prima) + " before, " + InFila(dopo) + " after"});
        else if (dopo != attesa)
            intermedie_.push_back({a.n, "every line of room " + a.camera + "'s sheet deleted, saved: the " + Euro(extra) +
                                            " its extras charged are still charged: " + InFila(dopo)});
    }

    // What the lines of key `chiave` ("*" + the room key) inside the stay
    // `arrivo`-`partenza` (YYYYMMDD) of booking `n` charge besides the
    // room's board: lines typed of items the board code they carry does not
    // hold (nor a supplement registered for the room), and percentage lines.
    Currency ExtraDellaStanza(int32_t n, const std::string& chiave, const std::string& camera, const std::string& arrivo,
                              const std::string& partenza) {
        std::set<long long> supplementi;
        for (auto& r : data.rows("SupplCamere.mdb", "SupplCamere", "NumeroHotel = ?", {demo::Hotel})) {
            const std::string chi = text::Trim(r["NumeroCamera"].AsString());
            if (chi == "0" || (!camera.empty() && chi == camera)) supplementi.insert(r["Codice"].AsLong());
        }
        Currency extra{};
        for (auto& r : data.rows("Arrangiamento.mdb", "Arrangiamento",
                                 "NumeroHotel = ? and CodiceCliente = ? and NumeroCamera = ? and DataInizio >= ? and "
                                 "DataFine <= ?",
                                 {demo::Hotel, n, chiave, arrivo, partenza})) {
            if (r["TipoArran"].IsNull()) continue;
            const long long voce = r["VoceAddebito"].AsLong();
            bool pensione = text::Trim(r["TipoArran"].AsString()).rfind("%", 0) != 0 && supplementi.count(voce) > 0;
            if (!pensione && text::Trim(r["TipoArran"].AsString()).rfind("%", 0) != 0)
                for (auto& v : data.rows("Arrangiamenti.mdb", "Arrangiamenti", "NumeroHotel = ? and Sigla = ?",
                                         {demo::Hotel, text::Trim(r["Arrangiamento"].AsString())}))
                    pensione = pensione || v["CodiceVoce"].AsLong() == voce;
            if (!pensione) extra += r["ImportoTotale"].AsCurrency();
        }
        return extra;
    }
    // `importi` (Importi) with the stay total of booking `n`'s room line of
    // `camera` (blank: of type `tipo`) arriving on `arrivo` and the price
    // both less `meno`.
    static std::vector<std::string> Senza(std::vector<std::string> importi, const std::string& camera,
                                          const std::string& tipo, const std::string& arrivo, Currency meno) {
        const auto togli = [&](std::string& r, const std::string& dopo) {
            const size_t k = r.find(dopo);
            if (k == std::string::npos) return;
            const size_t inizio = k + dopo.size();
            size_t fine = r.find(' ', inizio);
            if (fine == std::string::npos) fine = r.size();
            const Currency v =
                Currency::Parse(text::Replace(r.substr(inizio, fine - inizio), ",", ".")).value_or(Currency{}) - meno;
            r = r.substr(0, inizio) + db::Value(v).AsString() + r.substr(fine);
        };
        // The price follows the rooms where arrangements are priced per booking.
        const bool prezzo = core::Opzione('M');
        const std::string stanza = "room " + camera + (camera.empty() ? tipo : "");
        for (std::string& r : importi) {
            if (prezzo && r.rfind("price ", 0) == 0) togli(r, "price ");
            if (r.rfind(stanza, 0) == 0 && r.find(" " + arrivo + " price ") != std::string::npos &&
                (camera.empty() || r.find(' ', stanza.size()) == r.find(" " + arrivo + " price ")))
                togli(r, " total ");
        }
        std::sort(importi.begin(), importi.end());
        return importi;
    }

    // The rooms whose stay totals stand as stored though no line shared
    // them (their lines deleted, the room left as stored): what the count
    // from the tables cannot price, while each is as it was then (a build
    // on it since restates that total, its lines then sharing it).
    std::vector<std::string> totaliTenuti_;
    template <typename Riga>
    static std::string FirmaCamera(int32_t n, Riga& c) {
        std::string f = std::to_string(n);
        for (const char* campo : {"NumeroCamera", "TipoCamera", "RigheCamera", "DataArrivo", "DataPartenza", "Trattamento",
                                  "NumeroPersone", "QuantitàCamere", "GiorniTariffa", "Totale", "TipoPrenotazione"})
            f += "|" + text::Trim(c[campo].AsString());
        return f;
    }
    // The rooms whose stay total is not their count from the tables, but
    // those standing for the total they were stored with.
    std::vector<Rottura> TotaliSbagliati() {
        std::set<std::string> ora;
        for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroHotel = ?", {demo::Hotel}))
            ora.insert(FirmaCamera(static_cast<int32_t>(c["NumeroPrenotazione"].AsLong()), c));
        std::vector<Rottura> rotte;
        for (const std::string& f : totaliTenuti_)
            if (!ora.contains(f)) TotaleTenutoCostruito(f);
        std::erase_if(totaliTenuti_, [&](const std::string& f) { return !ora.contains(f); });
        for (const conto_tabelle::Camera& c : conto_tabelle::Sbagliate(data, demo::Hotel, quote_)) {
            const std::string inizio = std::to_string(c.prenotazione) + "|" + c.numero + "|" + c.tipo + "|";
            if (std::any_of(totaliTenuti_.begin(), totaliTenuti_.end(), [&](const std::string& f) {
                    return f.rfind(inizio, 0) == 0 && f.find("|" + c.arrivo + "|" + c.partenza + "|") != std::string::npos;
                }))
                continue;
            rotte.push_back({c.prenotazione, conto_tabelle::Descrivi(c)});
        }
        return rotte;
    }

    // A room held at its stored total (`firma`, FirmaCamera) that lines
    // share since, its stay, board, persons, quantity and package days as
    // they were (a build on it, or the first line typed on it, which builds
    // its board first): the build restates what the room stood for, so its
    // board's lines come to the held total, one room's share each, and
    // stand for their shares from now on as any build's shares do; what
    // else its lines charge, and lines the action changed after the build,
    // are priced from the lists.
    void TotaleTenutoCostruito(const std::string& firma) {
        std::vector<std::string> campi;
        for (size_t da = 0;;) {
            const size_t a = firma.find('|', da);
            campi.push_back(firma.substr(da, a == std::string::npos ? std::string::npos : a - da));
            if (a == std::string::npos) break;
            da = a + 1;
        }
        if (campi.size() != 12) return;
        const auto n = static_cast<int32_t>(std::stol(campi[0]));
        const std::string &numero = campi[1], &tipo = campi[2], &arrivo = campi[4], &partenza = campi[5];
        const long quante = numero.empty() ? std::max(1L, std::stol(campi[8].empty() ? "1" : campi[8])) : 1;
        const Currency tenuto = Currency::Parse(text::Replace(campi[10], ",", ".")).value_or(Currency{});
        bool stessa = false;
        for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, n})) {
            const std::vector<std::string> ora = {text::Trim(c["NumeroCamera"].AsString()),
                                                  text::Trim(c["TipoCamera"].AsString()),
                                                  text::Trim(c["RigheCamera"].AsString()),
                                                  text::Trim(c["DataArrivo"].AsString()),
                                                  text::Trim(c["DataPartenza"].AsString()),
                                                  text::Trim(c["Trattamento"].AsString()),
                                                  text::Trim(c["NumeroPersone"].AsString()),
                                                  text::Trim(c["QuantitàCamere"].AsString()),
                                                  text::Trim(c["GiorniTariffa"].AsString())};
            stessa = stessa || std::equal(ora.begin(), ora.end(), campi.begin() + 1);
        }
        if (!stessa) return;
        const std::string chiave = charges::CameraRighe(numero, tipo);
        const std::string pensione = text::UCase(campi[6]);
        std::set<long long> dellaPensione;
        for (auto& v : data.rows("Arrangiamenti.mdb", "Arrangiamenti", "NumeroHotel = ? and Sigla = ?",
                                 {demo::Hotel, campi[6]}))
            dellaPensione.insert(v["CodiceVoce"].AsLong());
        for (auto& r : data.rows("SupplCamere.mdb", "SupplCamere", "NumeroHotel = ?", {demo::Hotel})) {
            const std::string chi = text::Trim(r["NumeroCamera"].AsString());
            if (chi == "0" || (!numero.empty() && chi == numero)) dellaPensione.insert(r["Codice"].AsLong());
        }
        // QuotaRiga::riga: key|board|item|quantity|package|offer|account|percentage|
        const auto campo = [](const std::string& riga, int k) {
            size_t da = 0;
            for (int i = 0; i < k; ++i) da = riga.find('|', da) + 1;
            return riga.substr(da, riga.find('|', da) - da);
        };
        conto_tabelle::Quote righe;
        Currency somma{};
        for (const conto_tabelle::QuotaRiga& q : conto_tabelle::QuoteDellaChiave(data, demo::Hotel, n, chiave)) {
            if (q.dal < arrivo || q.al > partenza) continue;
            if (!campo(q.riga, 7).empty() || text::UCase(campo(q.riga, 1)) != pensione ||
                !dellaPensione.contains(std::stoll("0" + campo(q.riga, 2))))
                continue;
            righe.insert(q);
            somma += q.importo;
        }
        // Lines the same action changed after the build (an offer given to
        // them) are priced anew: the count from the tables says whether so.
        if (!righe.empty() && somma * quante == tenuto) quote_.insert(righe.begin(), righe.end());
    }

    // The changes of booking `n` stored for today's season.
    std::vector<CambioTenuto> CambiDi(int32_t n) {
        std::vector<CambioTenuto> v;
        for (const CambioTenuto& c : CambiTenuti(data, demo::Hotel))
            if (c.n == n) v.push_back(c);
        return v;
    }
    // Where booking `n`'s guests are, by its lines and changes as stored.
    OspitiPrenotazione Ospiti(int32_t n) {
        OspitiPrenotazione o;
        for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, n}))
            o.linee.push_back({text::UCase(text::Trim(c["NumeroCamera"].AsString())), c["DataArrivo"].AsString(),
                               c["DataPartenza"].AsString(), Tiene(text::Trim(c["TipoPrenotazione"].AsString())),
                               c["NumeroPersone"].AsLong() > 0});
        o.cambi = CambiDi(n);
        return o;
    }

private:
    static std::string Stagioni(const std::string& stagione) {
        return stagione.empty() ? "today's season" : "season " + stagione;
    }
    static std::string Euro(Currency v) { return text::Replace(v.ToString(), ".", ","); }
    static std::vector<std::string> SenzaCaparre(std::vector<std::string> v) {
        std::erase_if(v, [](const std::string& r) { return r.rfind("deposit ", 0) == 0; });
        return v;
    }

    // "Cam&bio" on the loaded card: the guests of room `da` to room `a` from
    // `giorno` (DD/MM/YYYY). A room held on those nights is not forced.
    void CambioCamera(RIVizivNDT& s, const std::string& giorno, const std::string& da, const std::string& a) {
        ui.ammessi.push_back({forms::StartsWith("La camera " + a + " non è libera dal "), forms::vbNo});
        ui.expectDialog("CambioCamera", [&](forms::Form& f) {
            auto& w = static_cast<booking_records::CambioCamera&>(f);
            w.Text1(0).SetText(giorno);
            w.Text1(1).SetText(da);
            w.Text1(2).SetText(a);
            w.T(0).click();
            w.T(2).click();
        });
        s.Tasto(14).click();
        ui.verifyAllExpectationsMet();
        ui.ammessi.pop_back();
    }

    // The card left with "&Esci", whatever it asks answered Yes; the screen
    // again, unless it is an archived season's (which ChiudiStagione leaves).
    void LasciaScheda(RIVizivNDT*& schermo, bool riapri = true) {
        ui.ammessiSe.push_back({[](const std::string&, const std::string&) { return true; }, forms::vbYes});
        schermo->Tasto(4).click();
        ui.ammessiSe.pop_back();
        if (riapri) schermo = &ui.start<RIVizivNDT>();
    }

    void SullaStagione(RIVizivNDT*& schermo, const Azione& a) {
        RIVizivNDT& s = *schermo;
        const bool oggi = a.valore.empty();
        if (a.via == Via::Nuova) return NuovaNellaStagione(schermo, a);
        Carica(s, a.n);
        switch (a.via) {
        case Via::Nuova: return;
        case Via::Sposta: {
            if (!ScegliDisegnata(s, a)) throw Fermata("room " + a.camera + " is not among the booking's lines");
            Date(s, a);
            s.Tasto(10).click();
            ui.verifyAllExpectationsMet();
            if (Rifiutata()) return LasciaScheda(schermo, oggi);
            Registra(s, a.n);
            return;
        }
        case Via::Salva: Registra(s, a.n); return;
        case Via::Annulla: Annulla(s, a.n, a.cancellata); return;
        case Via::Cambio: {
            if (!ScegliDisegnata(s, a)) throw Fermata("room " + a.camera + " is not among the booking's lines");
            const std::string arrivo = core::DataArchivio(text::Trim(s.Text1(15).Text()));
            const std::string partenza = core::DataArchivio(text::Trim(s.Text1(16).Text()));
            const long notti = static_cast<long>((Giorno(partenza) - Giorno(arrivo)).count());
            const long dal = std::clamp<long>(a.dal, 0, std::max<long>(0, notti - 1));
            CambioCamera(s, demo::Ggmmaaaa(Giorno(arrivo) + days{dal}), a.camera, a.altro);
            s.Tasto(10).click();
            ui.verifyAllExpectationsMet();
            if (Rifiutata()) return LasciaScheda(schermo, oggi);
            Registra(s, a.n);
            return;
        }
        case Via::Foglio: {
            if (!ScegliDisegnata(s, a)) throw Fermata("room " + a.camera + " is not among the booking's lines");
            Azione foglio = a;
            foglio.sul = Sul::Manuale;
            foglio.valore = a.voce;
            Foglio(s, foglio);
            s.Tasto(10).click();
            ui.verifyAllExpectationsMet();
            if (!Rifiutata() && a.registra) {
                Registra(s, a.n);
                return;
            }
            return LasciaScheda(schermo, oggi);
        }
        }
    }

    // Via::Nuova: a new card typed on the screen of the season open, on
    // room `a.camera` over `a.notti` nights from `a.giorno` days after
    // today. Refused where a booking of that season holds the room on one
    // of those nights (its lines and changes), saved where none does:
    // whatever today's season holds then.
    void NuovaNellaStagione(RIVizivNDT*& schermo, const Azione& a) {
        const std::string dal = demo::Aaaammgg(demo::Oggi() + days{a.giorno});
        const std::string al = demo::Aaaammgg(demo::Oggi() + days{a.giorno + a.notti});
        std::string chi;
        for (const auto& [camera, tenute] : CamereTenute(data, demo::Hotel, true, a.valore))
            if (camera == text::UCase(a.camera))
                for (const Tenuta& t : tenute)
                    if (t.dal < al && dal < t.al && chi.empty()) chi = "booking " + std::to_string(t.n);
        RIVizivNDT& s = *schermo;
        Invio(s.Text1(0), a.nome);
        Invio(s.Text1(4), "2");
        Invio(s.Text1(27), demo::Calendario);
        s.Combo1->SetListIndex(0);
        Invio(s.Text1(15), demo::Ggmmaaaa(demo::Oggi() + days{a.giorno}));
        Invio(s.Text1(31), std::to_string(a.notti));
        Invio(s.Text1(17), "1");
        Invio(s.Text1(18), a.camera);
        Invio(s.Text1(20), "2");
        Invio(s.Text1(21), "BB");
        Invio(s.Text1(28), "1");
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        const std::string stanza = "room " + a.camera + " " + dal + "-" + al + " of " + Stagioni(a.valore);
        if (Rifiutata()) {
            if (chi.empty())
                intermedie_.push_back({a.n, stanza + ", which no booking of that season holds, refused to a new card"});
            return LasciaScheda(schermo, a.valore.empty());
        }
        if (!chi.empty()) {
            intermedie_.push_back({a.n, stanza + ", which " + chi + " of that season holds, taken by a new card"});
            return LasciaScheda(schermo, a.valore.empty());
        }
        if (!RegistraForse(s)) throw Fermata("the new card on " + stanza + " was not saved");
    }

    // The archived season, made the first time: a copy of today's season's
    // files (those a season keeps of its own), every date a year earlier, so
    // that its bookings have today's numbers on the nights of the year
    // before; the calendar given that year too. Made with no screen open.
    void Archivia(RIVizivNDT*& schermo) {
        const std::string stagione = StagioneArchiviata;
        if (db::FileExists(stagione + "Scheda_Prenotazione.mdb")) return;
        schermo->Tasto(4).click();  // "&Esci"
        db::CloseAll();
        std::set<std::string> copiati;
        for (const core::TabellaRighePrenotazione& t : core::TabelleRighePrenotazione)
            if (t.stagione && db::FileExists(t.file) && copiati.insert(t.file).second)
                db::CopyFile(t.file, stagione + t.file);
        for (const core::TabellaRighePrenotazione& t : core::TabelleRighePrenotazione)
            if (t.stagione && copiati.contains(t.file)) UnAnnoIndietro(stagione + t.file, t.tabella);
        const int anno = static_cast<int>(year_month_day{demo::Oggi()}.year()) - 1;
        if (data.count("Calendari.mdb", "Calendari", "NumeroHotel = ? and Sigla = ? and Data = ?",
                       {demo::Hotel, demo::Calendario, std::to_string(anno) + "0101"}) == 0) {
            db::Database d = db::OpenDatabase("Calendari.mdb");
            db::Transaction tr(d);
            db::Recordset rs = d.OpenRecordset("Calendari");
            for (sys_days g{year{anno} / January / 1}; g <= sys_days{year{anno} / December / 31}; g += days{1}) {
                const std::string giorno = demo::Aaaammgg(g);
                rs.AddNew();
                rs["NumeroHotel"] = db::Value(static_cast<int32_t>(demo::Hotel));
                rs["Sigla"] = db::Value(std::string(demo::Calendario));
                rs["Descrizione"] = db::Value(std::string("CALENDARIO STAGIONI"));
                rs["Data"] = db::Value(giorno);
                rs["SiglaTariffario"] = db::Value(demo::ListinoDelGiorno(giorno));
                rs.Update();
            }
            tr.Commit();
        }
        db::CloseAll();
        schermo = &ui.start<RIVizivNDT>();
    }
    // Every date (a "Data..." field holding YYYYMMDD) of `tabella` in `file`
    // a year earlier: the earliest first, so that none is moved twice.
    void UnAnnoIndietro(const std::string& file, const std::string& tabella) {
        std::map<std::string, std::set<std::string>> date;
        for (const auto& riga : data.rows(file, tabella))
            for (const auto& [nome, valore] : riga) {
                const std::string v = text::Trim(valore.AsString());
                if (nome.rfind("Data", 0) == 0 && v.size() == 8 &&
                    std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; }))
                    date[nome].insert(v);
            }
        db::Database d = db::OpenDatabase(file);
        for (const auto& [campo, valori] : date)
            for (const std::string& v : valori)
                d.Execute("UPDATE [" + tabella + "] SET [" + campo + "] = ? WHERE [" + campo + "] = ?",
                          {db::Value(UnAnnoPrima(v)), db::Value(v)});
    }
    // The hotel's options with ")" or without: the start asks the season.
    void OpzioneStagione(bool chiesta) {
        if (opzioni_.empty())
            for (auto& h : data.rows("AnagraficaHotels.mdb", "AnagraficaHotels", "Numero = ?", {demo::Hotel}))
                opzioni_ = " " + text::Trim(h["CodiceAssistenza"].AsString());
        db::OpenDatabase("AnagraficaHotels.mdb")
            .Execute("UPDATE AnagraficaHotels SET CodiceAssistenza = ? WHERE Numero = ?",
                     {text::Trim(opzioni_) + (chiesta ? ")" : ""), demo::Hotel});
    }
    // The screen started again on season `stagione`, chosen at the start.
    void ApriStagione(RIVizivNDT*& schermo, const std::string& stagione) {
        schermo->Tasto(4).click();  // "&Esci"
        OpzioneStagione(true);
        ui.expectInputBox(forms::StartsWith("Elenco Stagioni Archiviate"), "Stampa Prenotazioni", stagione);
        try {
            schermo = &ui.start<RIVizivNDT>();
            ui.verifyAllExpectationsMet();
        } catch (...) {
            OpzioneStagione(false);
            throw;
        }
        if (core::G().PrefissoStagione != stagione) {
            ChiudiStagione(schermo, true);
            throw Fermata("season " + stagione + " chosen at the start is not the screen's");
        }
    }
    // The archived season's screen left ("&Esci", whatever it asks answered
    // Yes; after a fault, its windows closed), and today's season's started.
    void ChiudiStagione(RIVizivNDT*& schermo, bool guasto) {
        OpzioneStagione(false);
        if (guasto) {
            forms::App().DestroyForms();
            core::ResetGlobals();
            files::SetWorkstation({1, 0, ""});
            core::G().NumeroHotel = demo::Hotel;
        } else if (schermo->IsLoaded()) {
            LasciaScheda(schermo, false);
        }
        schermo = &ui.start<RIVizivNDT>();
    }

    // Every row of booking `n` of season `stagione` (blank: today's) in the
    // tables of a booking's rows, as text, sorted: in the files every season
    // shares, the rows of its mark (and those of none, which are nobody's to
    // touch while another season holds the number).
    std::vector<std::string> RigheDellaStagione(const std::string& stagione, int32_t n) {
        std::vector<std::string> r;
        std::set<std::string> lette;
        const std::string marca = MarcaTestata(data, stagione, demo::Hotel, n);
        for (const core::TabellaRighePrenotazione& t : core::TabelleRighePrenotazione) {
            const std::string file = (t.stagione ? stagione : "") + t.file;
            if (!lette.insert(file + "|" + t.tabella).second || !db::FileExists(file)) continue;
            for (const auto& riga : data.rows(file, t.tabella, std::string("NumeroHotel = ? and ") + t.campoNumero + " = ?",
                                              {demo::Hotel, n})) {
                if (!t.stagione && !DellaMarca(riga, marca)) continue;
                std::string testo = file + " " + t.tabella;
                for (const auto& [nome, valore] : riga) testo += " " + nome + "=" + valore.AsString();
                r.push_back(text::ToUtf8(testo));
            }
        }
        std::sort(r.begin(), r.end());
        return r;
    }
    std::string opzioni_;  // the hotel's options as the walk found them (" " first: read)
};

}  // namespace cammino_prova
