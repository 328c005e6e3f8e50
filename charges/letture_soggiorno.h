#pragma once
// What pricing the nights of one stay reads. What is the same for every
// night (an item, a list price, an arrangement's components, the offer a
// price list is linked to, the registered supplements) is read the first
// time a night asks for it; what varies by night (the room key's charge
// lines, a calendar's days, the special offers in force) is read once for
// every night of the stay and picked night by night here, with the
// comparison the files make (letter case and trailing blanks ignored, a
// Null never matching), rows in the order the files keep them.
// One object serves one stay's pricing and no more: another workstation may
// change a price list between two saves.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/text/currency.h"

namespace charges {

class LettureSoggiorno {
public:
    // The nights the stay prices lie from `primaNotte` to `ultimaNotte`
    // (YYYYMMDD, both priced); a night outside them is read on its own.
    LettureSoggiorno(int16_t hotel, std::string primaNotte, std::string ultimaNotte);

    int16_t Hotel() const { return hotel_; }

    struct Voce {
        text::Currency importo;
        std::string reparto, tipoVoce;
    };
    // The hotel's item `codice`; nullptr where it has none.
    const Voce* VoceFattura(long codice);
    // The price of `voce` in price list `listino` (as given), if it has one.
    std::optional<text::Currency> Prezzo(const std::string& listino, long voce);
    // The price list (SiglaTariffario as read) calendar `calendario` names
    // on `notte`; nullopt where the calendar has no such day. `nullo` tells
    // a day whose list is Null.
    std::optional<std::string> ListinoCalendario(const std::string& calendario, const std::string& notte,
                                                 bool* nullo = nullptr);
    // The offer price list `listino` (as given) is linked to, if any.
    std::optional<std::string> OffertaCollegata(const std::string& listino);
    // OffertaNormale of the hotel, once per code.
    bool Normale(const std::string& offerta);

    struct OffertaSpeciale {
        std::string sigla, ggSettimana, applTarif;
        long long attivaGGSettimana = 0, soggiornoMinimo = 0, soggiornoMinimo2 = 0, dopoTotGiorni = 0,
                  perNumeroGiorni = 0, ripetere = 0;
        double scontoApplicato = 0;
    };
    // The first offer `sigla` (as given) in force on `notte`; with an empty
    // `sigla`, the first one flagged standard. nullptr where none is.
    const OffertaSpeciale* Offerta(const std::string& sigla, const std::string& notte);

    struct RigaChiave {
        long long voce = 0, pacchetto = 0;
        std::string dataInizio, dataFine, tipoArran, calendario, tariffario, offerta;
        text::Currency unitario;
        double quantita = 0;
    };
    // The charge lines of booking `prenotazione` under `camera` ("*" + key)
    // that cover `notte`.
    std::vector<const RigaChiave*> RigheDellaChiave(int32_t prenotazione, const std::string& camera,
                                                    const std::string& notte);

    struct Componente {
        long long voce = 0;
        double quantita = 0;
    };
    // The components of arrangement `sigla` (as given).
    const std::vector<Componente>& Componenti(const std::string& sigla);
    // Whether the hotel has a room numbered `numero`.
    bool Stanza(const std::string& numero);
    // SupplementiRegistrati(numero).
    const std::vector<long>& Supplementi(const std::string& numero);

private:
    struct Datata {
        std::optional<std::string> dal, al;  // Null: never in force
    };
    template <class T>
    struct Periodi {
        std::vector<std::pair<Datata, T>> righe;
    };
    bool DentroStanza(const std::string& notte) const;

    int16_t hotel_;
    std::string prima_, ultima_;
    std::map<long, std::optional<Voce>> voci_;
    std::map<std::pair<std::string, long>, std::optional<text::Currency>> prezzi_;
    // Per calendar: each day read (Null Data left out) with its list.
    struct Giorno {
        std::string data, listino;
        bool nullo = false;
    };
    std::map<std::string, std::vector<Giorno>> calendari_;
    std::map<std::string, std::optional<std::string>> collegate_;
    std::map<std::string, bool> normali_;
    std::map<std::string, Periodi<OffertaSpeciale>> offerte_;
    std::map<std::pair<int32_t, std::string>, Periodi<RigaChiave>> righe_;
    std::map<std::string, std::vector<Componente>> componenti_;
    std::map<std::string, bool> stanze_;
    std::map<std::string, std::vector<long>> supplementi_;
};

}  // namespace charges
