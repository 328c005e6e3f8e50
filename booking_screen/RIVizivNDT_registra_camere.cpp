// The booking save: the room rows of the booking, each re-tested for
// availability and stored (see RIVizivNDT_registra.cpp).
#include "booking_screen/RIVizivNDT_registra.h"
#include "booking_screen/pensione_cambiata.h"

#include <tuple>

namespace booking_screen {

namespace {

// A stored room row as the booking's load lists it, allotment type included.
struct Memorizzata {
    RigaCameraPreno riga;
    bool usata = false;  // kept by a line of the list, or taken by a refused one
};

Memorizzata RigaMemorizzata(db::Recordset& camere, const std::optional<std::string>& tipoAllotment) {
    Memorizzata m;
    RigaCameraPreno& r = m.riga;
    r.Quantita = camere["QuantitàCamere"].AsString();
    r.TipoCamera = camere["TipoCamera"].AsString();
    r.NumeroCamera = camere["NumeroCamera"].AsString();
    r.Arrivo = core::DataDaArchivioCoda(camere["DataArrivo"].AsString());
    r.Partenza = core::DataDaArchivioCoda(camere["DataPartenza"].AsString());
    r.Note = camere["Note"].AsString();
    r.Persone = static_cast<int>(camere["NumeroPersone"].AsLong());
    r.Arrangiamento = camere["Trattamento"].AsString();
    r.Prezzo = camere["Prezzo"].AsString();
    r.GiorniPacchetto = camere["GiorniTariffa"].AsString();
    r.Offerta = camere["OffertaS"].AsString();
    r.Preferenze = camere["Preferenze"].AsString();
    r.Allestimento = camere["Allestimento"].AsString();
    r.TipoOriginale = camere["TipoCameraOrig"].AsString();
    r.Righe = camere["RigheCamera"].AsString();
    if (tipoAllotment) r.TipoAllotment = Trim(*tipoAllotment);
    return m;
}

// A stored row's allotment reference: the type it was counted under,
// by room and booked type (lines by type share the blank room number).
struct Riferimento {
    db::Value camera, tipo;
    std::string tipoAllotment;
};

std::vector<Riferimento> RiferimentiDa(db::Recordset& rs) {
    std::vector<Riferimento> v;
    for (; !rs.Eof(); rs.MoveNext())
        v.push_back({rs["NumeroCamera"].Get(), rs["TipoCameraPre"].Get(), rs["TipoCameraAll"].AsString()});
    return v;
}

// The first reference of the room and type, compared as the files compare
// texts (letter case and trailing blanks ignored; a Null reference meets nothing).
std::optional<std::string> RiferimentoDi(const std::vector<Riferimento>& riferimenti, const std::string& camera,
                                         const std::string& tipo) {
    const auto stesso = [](const db::Value& a, const std::string& b) {
        return !a.IsNull() && text::EqualsNoCase(text::RTrim(a.AsString()), text::RTrim(b));
    };
    for (const Riferimento& x : riferimenti)
        if (stesso(x.camera, camera) && stesso(x.tipo, tipo)) return x.tipoAllotment;
    return std::nullopt;
}

// What prices a room line, as the save stores it: its rooms (type,
// quantity, number, mark), its nights and package days, its board, persons,
// offer and the price typed. Two lines alike in all of these cost the same
// from the same lists; notes, preferences and the like price nothing.
std::string FirmaPrezzo(const RigaCameraPreno& r) {
    const auto codice = [](const std::string& s) { return Trim(core::FormattaCampo(s, 0)); };
    const long giorni = static_cast<long>(text::Val(r.GiorniPacchetto));
    return codice(r.TipoCamera) + "|" + std::to_string(static_cast<long>(text::Val(r.Quantita))) + "|" +
           codice(r.NumeroCamera) + "|" + (Trim(r.NumeroCamera).empty() ? codice(r.Righe) : std::string()) + "|" +
           core::DataDaVideo(Trim(r.Arrivo)) + "|" + core::DataDaVideo(Trim(r.Partenza)) + "|" +
           std::to_string(giorni == 0 ? 1 : giorni) + "|" + codice(r.Arrangiamento) + "|" + std::to_string(r.Persone) +
           "|" + codice(r.Offerta) + "|" + Importo(FormattaCampo(r.Prezzo, 2)).ToString();
}

// Whether a stored stay `p` is the stay a room line of the screen now
// `s` was, by the test of `passo`: the same dates, the same arrival, the same
// departure, any night in common.
bool StessoSoggiorno(int passo, const charges::SoggiornoCamera& p, const charges::SoggiornoCamera& s) {
    switch (passo) {
        case 0: return p.arrivo == s.arrivo && p.partenza == s.partenza;
        case 1: return p.arrivo == s.arrivo;
        case 2: return p.partenza == s.partenza;
        default: return p.arrivo < s.partenza && s.arrivo < p.partenza;
    }
}

}  // namespace

std::string AvvisoExtraTolti(const std::vector<charges::NotteTolta>& tolti) {
    // One row per item, its nights in order.
    std::map<std::pair<std::string, long long>, std::vector<std::string>> perVoce;
    for (const charges::NotteTolta& t : tolti) perVoce[{t.descrizione, t.voce}].push_back(t.notte);
    std::string elenco;
    for (auto& [voce, notti] : perVoce) {
        std::sort(notti.begin(), notti.end());
        notti.erase(std::unique(notti.begin(), notti.end()), notti.end());
        elenco += "\r\n" + (voce.first.empty() ? "Voce " + Numero(voce.second) : voce.first) + ":";
        for (size_t i = 0; i < notti.size(); ++i) elenco += (i ? ", " : " ") + core::DataVideo(notti[i]);
    }
    return "Gli addebiti extra delle notti che il soggiorno non ha più sono stati tolti:" + elenco;
}

void RIVizivNDT::RegistraCamere(Registrazione& r) {
    auto& g = G();
    const int16_t hotel = g.NumeroHotel;
    const int32_t n = g.NumeroPrenotazione;
    db::Recordset& t = r.testata;
    const bool esportaWeb = core::EsportaWebAccesa();
    // With option "*" the posting counts the allotment use itself: counting
    // it here too would count it twice.
    const bool usoAllotment = !core::Opzione('*');
    const std::string operatore = Trim(t["Operatore"].AsString());
    const int32_t codiceAgenzia = static_cast<int32_t>(t["CodiceAgenzia"].AsLong());
    const int32_t codiceDitta = static_cast<int32_t>(t["CodiceDitta"].AsLong());
    const int32_t codiceAllotment = static_cast<int32_t>(t["CodiceAllotment"].AsLong());

    // 2, 3: the stored rooms go, giving back what they hold outside.
    // The stored rows and their allotment references are read together,
    // with the booking's changes the lines' free-room check asks.
    db::Database dbCamere = db::OpenDatabase(g.PrefissoStagione + "camere_prenotazione.mdb");
    db::Database dbRif = db::OpenDatabase(g.PrefissoStagione + "RifAllot_Prenotazione.mdb");
    std::vector<db::DaAprire> daLeggere{
        {dbCamere, "SELECT * FROM Camere_Prenotazione WHERE NumeroHotel = ? and NumeroPrenotazione = ?", {hotel, n}},
        {dbRif,
         "SELECT NumeroCamera, TipoCameraPre, TipoCameraAll FROM RifAllot_Prenotazione "
         "WHERE NumeroHotel = ? and NumeroPrenotazione = ?",
         {hotel, n}}};
    std::vector<db::Recordset> letti = r.letture && g.CodiceAllotment == 0
                                           ? r.letture->LeggiInsieme(std::move(daLeggere), false)
                                           : db::OpenTogether(daLeggere);
    db::Recordset& camere = letti[0];
    const std::vector<Riferimento> riferimenti = RiferimentiDa(letti[1]);
    // The food and beverage accounts a room's row was given on the
    // arrangement sheet are not on the screen: the room keeps them.
    // A line by type's key carries its mark: two lines of a type kept apart
    // by their marks share no rows.
    const auto chiave = [](const std::string& camera, const std::string& tipo, const std::string& righe = "") {
        return text::UCase(Trim(camera).empty() ? "T" + charges::ChiaveCamera("", Trim(tipo), righe) : "N" + Trim(camera));
    };
    const auto righeDi = [](const std::string& linea) { return RigaCameraPreno::Parse(linea).Righe; };
    // The key a renumbered line's rows pass to: its new number's, or its
    // type's with its new mark.
    const auto nuovaDi = [&](const auto& c) {
        return chiave(c.nuova, c.nuova.empty() ? (c.tipoNuovo.empty() ? c.tipo : c.tipoNuovo) : "", c.righeNuove);
    };
    std::map<std::string, std::pair<db::Value, db::Value>> conti;
    // The stays each room key was stored with: its charge lines follow a change of them.
    std::map<std::string, std::vector<charges::SoggiornoCamera>> periodi;
    // And the rooms of each stay, in the same order.
    std::map<std::string, std::vector<long>> quantitaPeriodi;
    // A stored booking's rooms as they were, for a line whose new room is
    // found taken: the booking keeps the room it had rather than none.
    std::vector<Memorizzata> memorizzate;
    // The stay totals stored, by what priced each row.
    std::map<std::string, std::vector<text::Currency>> totaliMemorizzati;
    for (; !camere.Eof(); camere.MoveNext()) {
        conti.try_emplace(chiave(camere["NumeroCamera"].AsString(), camere["TipoCamera"].AsString(), camere["RigheCamera"].AsString()),
                          camere["Food"].Get(), camere["Beverage"].Get());
        periodi[chiave(camere["NumeroCamera"].AsString(), camere["TipoCamera"].AsString(), camere["RigheCamera"].AsString())].push_back(
            charges::SoggiornoCamera{camere["DataArrivo"].AsString(), camere["DataPartenza"].AsString(),
                                     static_cast<long>(camere["GiorniTariffa"].AsLong())});
        quantitaPeriodi[chiave(camere["NumeroCamera"].AsString(), camere["TipoCamera"].AsString(), camere["RigheCamera"].AsString())]
            .push_back(static_cast<long>(camere["QuantitàCamere"].AsLong()));
        // The row's allotment reference, by room and booked type (lines by
        // type share the blank room number), read once for the row.
        std::optional<std::string> riferimento;
        if (r.iniziale > 0 || occupancy::TieneCamere(Trim(camere["TipoPrenotazione"].AsString())))
            riferimento = RiferimentoDi(riferimenti, camere["NumeroCamera"].AsString(), camere["TipoCamera"].AsString());
        if (r.iniziale > 0) {
            // A row without its room or type has no reference of its own.
            const bool propria = !camere["NumeroCamera"].IsNull() && !camere["TipoCamera"].IsNull();
            memorizzate.push_back(RigaMemorizzata(camere, propria ? riferimento : std::nullopt));
            totaliMemorizzati[FirmaPrezzo(memorizzate.back().riga)].push_back(camere["Totale"].AsCurrency());
        }
        // What a room row holds outside is decided by the status it was stored with.
        const std::string stato = Trim(camere["TipoPrenotazione"].AsString());
        if (occupancy::TieneCamere(stato)) {
            const std::string arrivo = camere["DataArrivo"].AsString(), partenza = camere["DataPartenza"].AsString();
            const std::string tipo = camere["TipoCamera"].AsString(), camera = camere["NumeroCamera"].AsString();
            const long quantita = static_cast<long>(camere["QuantitàCamere"].AsLong());
            if (esportaWeb)
                r.uscite.push_back([=] { core::ScriviAlteaComm(arrivo, partenza, tipo, static_cast<int16_t>(-quantita)); });
            // The type the row was counted under: its own reference.
            const std::string tipoAllotment = riferimento.value_or(tipo);
            if (usoAllotment && (operatore == "A" || operatore == "D"))
                occupancy::AggiornaUsoAllotment(operatore == "A" ? codiceAgenzia : codiceDitta, operatore, arrivo,
                                                partenza, tipoAllotment, camera, -quantita);
        }
        camere.Delete();
    }
    // Every reference goes with the rows, whatever their status: the lines
    // below write them again, and one left behind would clash with them.
    if (!riferimenti.empty())
        dbRif.Execute("DELETE FROM RifAllot_Prenotazione WHERE NumeroHotel = ? and NumeroPrenotazione = ?", {hotel, n});
    db::Recordset rif = dbRif.OpenRecordset("SELECT * FROM RifAllot_Prenotazione WHERE NumeroPrenotazione = ?", {n});
    core::FallisciSe("camere-tolte");

    // A status that holds no room (waiting list, enquiry, cancelled) keeps
    // its room lines whatever else is booked on their nights; one that holds
    // its rooms takes a numbered room only while it is free.
    const bool tieneCamere = occupancy::TieneCamere(Trim(t["TipoPrenotazione"].AsString()));
    // The booking's own changes, read once for every line: the check reads
    // them as the changes of the booking whose guests the room holds (the
    // allotment block drawn from reads its own).
    const auto occupata = [&](const std::string& linea) {
        const RigaCameraPreno riga = RigaCameraPreno::Parse(linea);
        return tieneCamere && !VuotoTrim(Mid(linea, 12, 6)) && text::Val(riga.Quantita) > 0 &&
               !occupancy::CtrlCameraOccupata(Mid(linea, 12, 6), riga.Arrivo, riga.Partenza, "P", g.CodiceAllotment, n,
                                              {}, g.CodiceAllotment == 0 && r.letture ? &r.letture->Cambi() : nullptr);
    };

    // Room lines renumbered in "N.Cam." or, by type, given a mark: their
    // rows (the key's rows inside the line's stay) pass to the new key, and
    // so do the stay and the accounts they were stored with, when the line
    // of the new key is written. The stay is the stored stay of the old key that the line
    // was picked on; a booking not stored yet has its rows where the line
    // was confirmed.
    std::vector<occupancy::CameraRinumerata> rinumerate;
    // Stored stays of an old key passing to the new one: (old key, index, new key).
    std::vector<std::tuple<std::string, size_t, std::string>> stati;
    // The stored stay each renumbered line was, by its place among its old key's.
    std::vector<std::optional<size_t>> posti;
    for (const Rinumerata& c : CamereRinumerate) {
        bool scritta = false, rifiutata = false;
        for (int i = 0; i < List1(2).ListCount(); ++i) {
            const std::string linea = List1(2).List(i);
            if (chiave(Mid(linea, 12, 6), Mid(linea, 5, 6), righeDi(linea)) != nuovaDi(c)) continue;
            scritta = true;
            rifiutata = rifiutata || occupata(linea);
        }
        if (!scritta || rifiutata) continue;
        occupancy::CameraRinumerata m;
        m.vecchia = c.vecchia;
        m.tipo = c.tipo;
        m.nuova = c.nuova;
        m.righe = c.righe;
        m.righeNuove = c.righeNuove;
        m.tipoNuovo = c.tipoNuovo;
        const std::string da = chiave(c.vecchia, c.tipo, c.righe);
        const charges::SoggiornoCamera scelto{core::DataDaVideo(c.arrivo), core::DataDaVideo(c.partenza)};
        if (r.iniziale > 0) {
            const std::vector<charges::SoggiornoCamera>& memorizzati = periodi[da];
            const std::vector<long>& quante = quantitaPeriodi[da];
            std::optional<size_t> j;
            // A stay of the line's rooms first: lines by type of one type may
            // share their dates.
            for (int stesse = 1; stesse >= 0 && !j; --stesse)
                for (int passo = 0; passo < 4 && !j; ++passo)
                    for (size_t k = 0; k < memorizzati.size() && !j; ++k) {
                        if (stesse && (k >= quante.size() || quante[k] != c.quantita)) continue;
                        const bool preso = std::any_of(stati.begin(), stati.end(), [&](const auto& s) {
                            return std::get<0>(s) == da && std::get<1>(s) == k;
                        });
                        if (!preso && StessoSoggiorno(passo, memorizzati[k], scelto)) j = k;
                    }
            if (!j && memorizzati.size() == 1) j = 0;
            if (j) {
                m.arrivo = memorizzati[*j].arrivo;
                m.partenza = memorizzati[*j].partenza;
                stati.emplace_back(da, *j, nuovaDi(c));
            }
            posti.push_back(j);
        } else {
            m.arrivo = scelto.arrivo;
            m.partenza = scelto.partenza;
            posti.emplace_back();
        }
        rinumerate.push_back(std::move(m));
    }
    // What stays under each old key: the stored stays no renumbered line
    // took (the lines of the list, for a booking not stored yet), and
    // whether any line of the list keeps the old number.
    for (size_t x = 0; x < rinumerate.size(); ++x) {
        occupancy::CameraRinumerata& m = rinumerate[x];
        const std::string da = chiave(m.vecchia, m.tipo, m.righe);
        if (r.iniziale > 0) {
            const std::vector<charges::SoggiornoCamera>& memorizzati = periodi[da];
            for (size_t k = 0; k < memorizzati.size(); ++k)
                if (std::none_of(stati.begin(), stati.end(),
                                 [&](const auto& s) { return std::get<0>(s) == da && std::get<1>(s) == k; })) {
                    m.restano.emplace_back(memorizzati[k].arrivo, memorizzati[k].partenza);
                    if (posti[x] && k < *posti[x]) m.prima.emplace_back(memorizzati[k].arrivo, memorizzati[k].partenza);
                }
        } else {
            for (int i = 0; i < List1(2).ListCount(); ++i) {
                const std::string linea = List1(2).List(i);
                if (chiave(Mid(linea, 12, 6), Mid(linea, 5, 6), righeDi(linea)) != da) continue;
                const RigaCameraPreno riga = RigaCameraPreno::Parse(linea);
                m.restano.emplace_back(core::DataDaVideo(riga.Arrivo), core::DataDaVideo(riga.Partenza));
            }
        }
        m.tutta = !m.vecchia.empty();
        for (int i = 0; i < List1(2).ListCount() && m.tutta; ++i)
            if (text::EqualsNoCase(Trim(Mid(List1(2).List(i), 12, 6)), m.vecchia)) m.tutta = false;
    }
    try {
        occupancy::RinumeraRiferimenti(n, rinumerate);
    } catch (const occupancy::RigaGiaDellaCamera& e) {
        // Refused whole, as a room the save cannot take, naming the row.
        CamereNonDisponibili occupate;
        occupate.camere.push_back(e.camera + " (" +
                                  (e.tabella == std::string("Cambio_Prenotazione") ? "cambio camera" : "sottoconto") +
                                  " del " + core::DataDaArchivio(e.giorno) + " già registrato per la camera)");
        throw occupate;
    }
    // The changes of a renumbered room moved with its rows: the save reads them again.
    if (!rinumerate.empty() && r.letture) r.letture->CambiCambiati();
    {
        // Moved in two steps, so that two rooms that swap numbers swap their keys.
        decltype(periodi) periodiRinumerati;
        std::map<std::string, std::vector<size_t>> tolti;
        for (const auto& [da, k, a] : stati) {
            periodiRinumerati[a].push_back(periodi[da][k]);
            tolti[da].push_back(k);
        }
        for (auto& [da, indici] : tolti) {
            std::sort(indici.rbegin(), indici.rend());
            for (size_t k : indici) periodi[da].erase(periodi[da].begin() + static_cast<std::ptrdiff_t>(k));
        }
        for (auto& [a, v] : periodiRinumerati) periodi[a].insert(periodi[a].end(), v.begin(), v.end());
        // The food and beverage accounts go with the room's number, and stay
        // with the old one while a line keeps it.
        decltype(conti) contiRinumerati;
        for (const occupancy::CameraRinumerata& m : rinumerate) {
            const std::string da = chiave(m.vecchia, m.tipo, m.righe);
            if (auto c = conti.find(da); c != conti.end()) contiRinumerati.insert_or_assign(nuovaDi(m), c->second);
        }
        for (const occupancy::CameraRinumerata& m : rinumerate)
            if (m.tutta) conti.erase(chiave(m.vecchia, m.tipo, m.righe));
        for (auto& [k, v] : contiRinumerati) conti.insert_or_assign(k, v);
    }

    // 4: with arrangements priced per booking ("M") the price is the sum of
    // the rooms; otherwise it stays as the user typed it.
    const bool prezzoDaCamere = core::Opzione('M');
    // A stored booking whose save changes nothing that prices it keeps the
    // amounts it was stored with: a price list revised since is for the
    // bookings priced after it, not for a phone number corrected.
    const std::optional<text::Currency> prezzoMemorizzato = PrezzoInvariato(r, totaliMemorizzati, prezzoDaCamere);
    // Room lines that share their charge lines' key (the room again on other
    // dates, lines by type) each take the key's lines inside their own stay.
    std::map<std::string, int> chiavi;
    for (int i = 0; i < List1(2).ListCount(); ++i)
        ++chiavi[chiave(Mid(List1(2).List(i), 12, 6), Mid(List1(2).List(i), 5, 6), righeDi(List1(2).List(i)))];
    if (prezzoDaCamere) Text1(7).SetText("0");
    r.senzaPreferenze = false;
    const int righe = List1(2).ListCount();  // the count taken once
    const auto soggiornoDi = [](const std::string& linea) {
        const RigaCameraPreno riga = RigaCameraPreno::Parse(linea);
        const long giorni = static_cast<long>(text::Val(riga.GiorniPacchetto));
        return charges::SoggiornoCamera{core::DataDaVideo(riga.Arrivo), core::DataDaVideo(riga.Partenza),
                                        giorni == 0 ? 1 : giorni};
    };
    const auto chiaveDi = [&](const std::string& linea) {
        return chiave(Mid(linea, 12, 6), Mid(linea, 5, 6), righeDi(linea));
    };
    // The stored stay each line of the list was: each stored stay of a key
    // goes to one line only, the line of the same dates first, then of the
    // same arrival, of the same departure, of a night in common; then the
    // lines of a key still without one take the key's stored stays no line
    // took, whatever their dates, in the order of their arrivals: a stay
    // moved onto nights it did not hold is that stay still, as the one stay
    // of a room is. A line left without one is new.
    std::vector<const charges::SoggiornoCamera*> primaDi(static_cast<size_t>(righe), nullptr);
    {
        std::map<std::string, std::vector<bool>> prese;
        for (int passo = 0; passo < 4; ++passo)
            for (int i = 0; i < righe; ++i) {
                if (primaDi[i]) continue;
                const std::string linea = List1(2).List(i), k = chiaveDi(linea);
                std::vector<charges::SoggiornoCamera>& stati = periodi[k];
                std::vector<bool>& usate = prese[k];
                usate.resize(stati.size());
                for (size_t j = 0; j < stati.size(); ++j)
                    if (!usate[j] && StessoSoggiorno(passo, stati[j], soggiornoDi(linea))) {
                        primaDi[i] = &stati[j];
                        usate[j] = true;
                        break;
                    }
            }
        for (auto& [k, stati] : periodi) {
            std::vector<int> senza;
            for (int i = 0; i < righe; ++i)
                if (!primaDi[i] && chiaveDi(List1(2).List(i)) == k) senza.push_back(i);
            std::vector<bool>& usate = prese[k];
            usate.resize(stati.size());
            std::vector<size_t> libere;
            for (size_t j = 0; j < stati.size(); ++j)
                if (!usate[j]) libere.push_back(j);
            std::stable_sort(senza.begin(), senza.end(), [&](int a, int b) {
                return soggiornoDi(List1(2).List(a)).arrivo < soggiornoDi(List1(2).List(b)).arrivo;
            });
            std::stable_sort(libere.begin(), libere.end(),
                             [&](size_t a, size_t b) { return stati[a].arrivo < stati[b].arrivo; });
            for (size_t m = 0; m < std::min(senza.size(), libere.size()); ++m) {
                primaDi[static_cast<size_t>(senza[m])] = &stati[libere[m]];
                usate[libere[m]] = true;
            }
        }
    }
    // A stored stay no line of the list took has left the booking: the lines
    // of its nights go, but for the nights a stored stay that stays covers,
    // before the lines that stay are moved and counted again. A key no line
    // of the list keeps loses its lines whole after the save.
    for (const auto& [k, stati] : periodi) {
        int linea = -1;
        for (int i = 0; i < righe && linea < 0; ++i)
            if (chiaveDi(List1(2).List(i)) == k) linea = i;
        if (linea < 0) continue;
        std::vector<charges::SoggiornoCamera> restano;
        std::vector<const charges::SoggiornoCamera*> tolti;
        for (const charges::SoggiornoCamera& st : stati) {
            if (std::find(primaDi.begin(), primaDi.end(), &st) != primaDi.end())
                restano.push_back(st);
            else
                tolti.push_back(&st);
        }
        const std::string camera = charges::CameraRighe(Mid(List1(2).List(linea), 12, 6), Mid(List1(2).List(linea), 5, 6),
                                                        righeDi(List1(2).List(linea)));
        for (const charges::SoggiornoCamera* st : tolti) charges::TogliPeriodoRighe(camera, n, *st, restano);
    }
    // The stays of the other lines of the list under a line's key.
    const auto altriDi = [&](const std::string& linea, int escluso) {
        std::vector<charges::SoggiornoCamera> altri;
        for (int j = 0; j < righe; ++j)
            if (j != escluso && chiaveDi(List1(2).List(j)) == chiaveDi(linea))
                altri.push_back(soggiornoDi(List1(2).List(j)));
        return altri;
    };

    // 5: one line of the list; false when its room is found taken, and
    // nothing of it is written.
    const auto scrivi = [&](const std::string& linea, const charges::SoggiornoCamera* prima,
                            const std::vector<charges::SoggiornoCamera>& altri) -> bool {
        const RigaCameraPreno riga = RigaCameraPreno::Parse(linea);
        const std::string tipo = Mid(linea, 5, 6), camera = Mid(linea, 12, 6);
        const long quantita = static_cast<long>(text::Val(riga.Quantita));
        if (riga.Preferenze.empty()) r.senzaPreferenze = true;
        const long giorni = static_cast<long>(text::Val(riga.GiorniPacchetto));
        g.OffertaCamera = riga.Offerta;
        const bool perNumero = !VuotoTrim(camera);

        if (occupata(linea)) return false;
        // The room's lines inside its stay and counted for its package days,
        // then the stay's amount from the daily rates; the key is the one
        // the room's charge lines carry.
        int16_t giorniTariffa = static_cast<int16_t>(giorni == 0 ? 1 : giorni);
        const charges::SoggiornoCamera soggiorno{core::DataDaVideo(riga.Arrivo), core::DataDaVideo(riga.Partenza),
                                                 giorniTariffa, false};
        const std::string arrivo = soggiorno.arrivo, partenza = soggiorno.partenza;
        // A line by type of the type, quantity and arrival of another line
        // is stored on that line's row, written over. A new line taking the
        // row takes its lines too: those past this stay follow it as a
        // date change of the row, unless another line of the list holds them.
        const bool sovrascritta =
            !perNumero &&
            camere.FindFirst("NumeroHotel = ? and NumeroPrenotazione = ? and TipoCamera = ? and QuantitàCamere = ? and "
                             "NumeroCamera = ? and DataArrivo = ?",
                             {hotel, n, tipo, quantita, camera, arrivo});
        const charges::SoggiornoCamera* daDove = prima;
        std::vector<charges::SoggiornoCamera> altriRimasti = altri;
        charges::SoggiornoCamera dellaRiga;
        if (sovrascritta && !prima && camere["DataPartenza"].AsString() != partenza) {
            dellaRiga = {arrivo, camere["DataPartenza"].AsString(), soggiorno.giorniTariffa, false};
            daDove = &dellaRiga;
            std::erase_if(altriRimasti, [&](const charges::SoggiornoCamera& a) {
                return a.arrivo == dellaRiga.arrivo && a.partenza == dellaRiga.partenza;
            });
        }
        std::optional<text::Currency> totaleMemorizzato;
        if (r.totaliPerRiga) {
            std::vector<text::Currency>& v = totaliMemorizzati[FirmaPrezzo(riga)];
            if (!v.empty()) {
                totaleMemorizzato = v.front();
                v.erase(v.begin());
            }
        }
        // A line kept as stored keeps its charge lines' amounts too: they sum
        // to the stay total it keeps.
        if (!totaleMemorizzato) {
            charges::RicontaRigheCamera(charges::CameraRighe(camera, tipo, riga.Righe), soggiorno, daDove, altriRimasti,
                                        {}, &r.extraTolti);
            if (PensioneCambiata(charges::CameraRighe(camera, tipo, riga.Righe))) camere::RifaiPensione(riga);
        }
        text::Currency prezzoVoce = Importo(FormattaCampo(riga.Prezzo, 2));
        const text::Currency totale =
            totaleMemorizzato ? *totaleMemorizzato
                              : charges::TotaleCameraPreno(Trim(Text1(27).Text()), Trim(Text1(6).Text()),
                                                           Trim(riga.Arrangiamento), g.OffertaCamera, n, riga.Arrivo,
                                                           riga.Partenza, giorniTariffa, camera, tipo, quantita,
                                                           prezzoVoce, riga.Righe);

        const std::string tipoTrim = Trim(tipo);
        const bool altroTipo = !riga.TipoAllotment.empty() && riga.TipoAllotment != tipoTrim;
        // One reference per room number and booked type: lines by type share
        // the blank number, and the first line of a type stands for its type.
        if (altroTipo && !rif.FindFirst("NumeroHotel = ? and NumeroPrenotazione = ? and NumeroCamera = ? and TipoCameraPre = ?",
                                        {hotel, n, camera, tipo})) {
            rif.AddNew();
            rif["NumeroHotel"] = hotel;
            rif["NumeroPrenotazione"] = n;
            rif["NumeroCamera"] = camera;
            rif["TipoCameraPre"] = tipo;
            rif["TipoCameraAll"] = riga.TipoAllotment;
            rif.Update();
        }

        bool nuovaRiga = true;
        if (sovrascritta) {
            // The earlier line's row is written over: the price holds this
            // line's stay total in its place, and what the earlier line
            // counted outside is given back, as the row it counted is gone.
            if (prezzoDaCamere)
                Text1(7).SetText(FormattaCampo(Importo(FormattaCampo(Text1(7).Text(), 1)) - camere["Totale"].AsCurrency(), 2));
            const std::string partenzaPrima = camere["DataPartenza"].AsString();
            if (esportaWeb)
                r.uscite.push_back(
                    [=] { core::ScriviAlteaComm(arrivo, partenzaPrima, tipo, static_cast<int16_t>(-quantita)); });
            if (g.TipoPrenotazioneCorrente == "D" && usoAllotment)
                occupancy::AggiornaUsoAllotment(g.CodiceTitolareAllotment, TipoTitolareAllotment, arrivo, partenzaPrima,
                                                altroTipo ? riga.TipoAllotment : tipoTrim, camera, -quantita);
            camere.Edit();
            nuovaRiga = false;
        }
        if (prezzoDaCamere)
            Text1(7).SetText(FormattaCampo(totale + Importo(FormattaCampo(Text1(7).Text(), 1)), 2));
        if (nuovaRiga) {
            camere.AddNew();
            camere["DataRegistrazione"] = t["DataRegistrazione"].Get();
            camere["OraRegistrazione"] = t["OraRegistrazione"].Get();
        }
        camere["DataModifica"] = t["DataModifica"].Get();
        camere["NumeroHotel"] = hotel;
        camere["NumeroPrenotazione"] = n;
        camere["DataArrivo"] = arrivo;
        camere["TipoPrenotazione"] = t["TipoPrenotazione"].Get();
        camere["DataPartenza"] = partenza;
        camere["TipoCamera"] = tipo;
        camere["TipoCameraOrig"] = FormattaCampo(riga.TipoOriginale, 0);
        camere["QuantitàCamere"] = quantita;
        camere["NumeroCamera"] = camera;
        camere["Trattamento"] = Mid(linea, 146, 6);
        camere["NumeroPersone"] = riga.Persone;
        camere["Prezzo"] = Importo(FormattaCampo(riga.Prezzo, 2));
        camere["Totale"] = totale;
        camere["GiorniTariffa"] = giorni == 0 ? 1 : giorni;
        camere["Note"] = FormattaCampo(riga.Note, 0);
        camere["Preferenze"] = FormattaCampo(riga.Preferenze, 0);
        camere["CodiceAllotment"] = codiceAllotment;
        camere["OffertaS"] = FormattaCampo(g.OffertaCamera, 0);
        const auto conto = [](const db::Value* salvato, int16_t base) {
            return salvato && !salvato->IsNull() && salvato->AsLong() > 0 ? Numero(salvato->AsLong()) : Numero(base);
        };
        const auto stessa = conti.find(chiave(camera, tipo, riga.Righe));
        camere["Food"] = FormattaCampo(conto(stessa != conti.end() ? &stessa->second.first : nullptr, g.Food), 1);
        camere["Beverage"] =
            FormattaCampo(conto(stessa != conti.end() ? &stessa->second.second : nullptr, g.Beverage), 1);
        camere["Allestimento"] = FormattaCampo(riga.Allestimento, 0);
        camere["RigheCamera"] = perNumero ? std::string() : Trim(riga.Righe);
        if (esportaWeb)
            r.uscite.push_back([=] { core::ScriviAlteaComm(arrivo, partenza, tipo, static_cast<int16_t>(quantita)); });
        camere.Update();

        if (g.TipoPrenotazioneCorrente == "D") {
            // The allotment block's rooms lose this room's period.
            if (perNumero)
                occupancy::AggiornaMonitorPeriodo(camera, arrivo, partenza, "I", codiceAllotment, n, Text1(1).Text());
            if (usoAllotment)
                occupancy::AggiornaUsoAllotment(g.CodiceTitolareAllotment, TipoTitolareAllotment, arrivo, partenza,
                                                altroTipo ? riga.TipoAllotment : tipoTrim, camera, quantita);
        }
        if (esportaWeb) r.uscite.push_back([=] { core::ScriviFileWeb(tipo, hotel, arrivo, partenza, 1); });
        return true;
    };
    std::vector<std::string> rifiutate;
    for (int i = 0; i < righe; ++i)
        if (!scrivi(List1(2).List(i), primaDi[i], altriDi(List1(2).List(i), i))) rifiutate.push_back(List1(2).List(i));
    // A booking stored holding no room (waiting list, enquiry, cancelled)
    // and now saved to hold them takes every room of its lines, or nothing:
    // the save is refused and undone, rather than storing it without them.
    const bool memorizzata = r.iniziale > 0;
    if (memorizzata && !occupancy::TieneCamere(r.statoRegistrato) && !rifiutate.empty()) {
        CamereNonDisponibili occupate;
        for (const std::string& linea : rifiutate) occupate.camere.push_back(Trim(Mid(linea, 12, 6)));
        throw occupate;
    }

    // A line refused on a stored booking falls back on a stored room no
    // line kept: the one of its room type first. A new booking is stored
    // without the room, and told.
    const auto stessaCamera = [&](const Memorizzata& m, const RigaCameraPreno& riga) {
        return !m.usata && Trim(m.riga.NumeroCamera) == Trim(riga.NumeroCamera) &&
               (!Trim(riga.NumeroCamera).empty() || Trim(m.riga.TipoCamera) == Trim(riga.TipoCamera));
    };
    for (int i = 0; i < righe; ++i) {
        const std::string linea = List1(2).List(i);
        if (std::find(rifiutate.begin(), rifiutate.end(), linea) != rifiutate.end()) continue;
        const RigaCameraPreno riga = RigaCameraPreno::Parse(linea);
        for (Memorizzata& m : memorizzate)
            if (stessaCamera(m, riga)) {
                m.usata = true;
                break;
            }
    }
    for (const std::string& linea : rifiutate) {
        const RigaCameraPreno riga = RigaCameraPreno::Parse(linea);
        const std::string camera = Mid(linea, 12, 6);
        Memorizzata* scelta = nullptr;
        for (Memorizzata& m : memorizzate)
            if (!m.usata && (!scelta || (Trim(m.riga.TipoCamera) == Trim(riga.TipoCamera) &&
                                         Trim(scelta->riga.TipoCamera) != Trim(riga.TipoCamera))))
                scelta = &m;
        if (scelta) {
            scelta->usata = true;
            const std::string linea = scelta->riga.Build();
            const charges::SoggiornoCamera stato = soggiornoDi(linea);
            if (scrivi(linea, &stato, altriDi(linea, -1))) {
                r.camereMantenute.push_back({camera, scelta->riga});
                continue;
            }
        }
        r.camereRifiutate.push_back(camera);  // told once the change is done
    }
    // A stored booking, whatever its status, never loses a room it cannot
    // keep: stored without it, it would lose the room's price and, with the
    // price, its deposit instalments. The save is refused and undone whole.
    if (memorizzata && !r.camereRifiutate.empty()) {
        CamereNonDisponibili occupate;
        for (const std::string& camera : r.camereRifiutate) occupate.camere.push_back(Trim(camera));
        r.camereRifiutate.clear();
        r.camereMantenute.clear();
        throw occupate;
    }
    // 6
    if (prezzoMemorizzato) Text1(7).SetText(FormattaCampo(*prezzoMemorizzato, 2));
    t["Prezzo"] = FormattaCampo(Text1(7).Text(), 2);
    // A price that comes to what was stored keeps the instalments the guest
    // was told; another price lays out again those not yet received.
    if (!r.caparreInvariate && r.prezzoRegistrato && r.terminiRegistrati &&
        Importo(FormattaCampo(Text1(7).Text(), 2)) == *r.prezzoRegistrato)
        r.caparreInvariate = true;
}

std::optional<text::Currency> RIVizivNDT::PrezzoInvariato(
    Registrazione& r, const std::map<std::string, std::vector<text::Currency>>& totali, bool prezzoDaCamere) {
    r.prezziInvariati = r.caparreInvariate = r.totaliPerRiga = r.terminiRegistrati = false;
    r.prezzoRegistrato.reset();
    if (r.iniziale <= 0 || !r.testataPrima) return std::nullopt;
    const TestataPrima& t = *r.testataPrima;
    const auto stesso = [](const std::string& schermo, const db::Value& memorizzato) {
        return text::EqualsNoCase(Trim(FormattaCampo(schermo, 0)), Trim(memorizzato.IsNull() ? "" : memorizzato.AsString()));
    };
    const text::Currency prezzo = t.prezzo;
    if (!stesso(Text1(27).Text(), t.calendario) || !stesso(Text1(6).Text(), t.listino)) return std::nullopt;
    if (!prezzoDaCamere && Importo(FormattaCampo(Text1(7).Text(), 2)) != prezzo) return std::nullopt;
    // What prices the whole booking is as stored: each line is priced again
    // only if what prices it changed.
    r.totaliPerRiga = true;
    r.prezzoRegistrato = prezzo;
    r.terminiRegistrati = stesso(Combo6->Text(), t.codScaCap);
    // The room lines, one by one against the stored rows: the same lines, as many of each.
    std::map<std::string, size_t> restano;
    for (const auto& [firma, v] : totali) restano[firma] = v.size();
    for (int i = 0; i < List1(2).ListCount(); ++i) {
        auto k = restano.find(FirmaPrezzo(RigaCameraPreno::Parse(List1(2).List(i))));
        if (k == restano.end() || k->second == 0) return std::nullopt;
        --k->second;
    }
    for (const auto& [firma, quante] : restano)
        if (quante != 0) return std::nullopt;
    r.prezziInvariati = true;
    r.caparreInvariate = r.terminiRegistrati;
    return prezzo;
}

}  // namespace booking_screen
