#pragma once
// The deposit schedule of the booking on the booking screen: the list of its
// instalments and a card to register, receive and delete one.
#include <cstdint>
#include <functional>
#include <string>

#include "deposits/SchedaCaparre.h"
#include "platform/forms/forms.h"

namespace deposits {

class CaparrePreno : public forms::Form, public SchedaCaparre {
public:
    CaparrePreno();

    void Form_Load() override;
    void Form_Activate() override;
    void List1_Click() override;

private:
    void CreaControlli();  // the designer part (CaparrePreno_layout.cpp)
    // The list read again; when another workstation keeps the booking lock
    // past kAttesaCambi, says so and leaves it as it was.
    void RiempiLista();
    // Runs `leggi` on the booking as stored; false (said) when another
    // workstation's change keeps it longer than kAttesaCambi.
    bool SenzaAltriCambi(const std::function<void()>& leggi);
    static constexpr int kAttesaCambi = 5000;  // ms
    void Registra() override;
    void Cancella() override;
    void RicevimentoAccettato() override;
    void RicevutoAccettato() override;
    bool CompletaDalPagamento();
    bool TrovaPerRiga(db::Recordset& rs, const std::string& riga);
    bool RicevutoOltreIlPrezzoConfermato(const Rata& r);
    bool DueDaIncassare(db::Recordset& rs, bool bersaglioDaIncassare, const Rata& r);
    void StampaScheda(const std::string& ricevimento);
    std::int32_t Prenotazione() const;
    SchedaCaparre::Schedario Schedario() const;

    // The missing receipt card is said at the first save of each opening of
    // the window, not at every instalment the clerk records after it.
    bool schedaMancanteDetta_ = false;
};

}  // namespace deposits
