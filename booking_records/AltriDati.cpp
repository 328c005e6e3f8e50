/*
 * Moves the extra booking data between the shared record and sixteen text boxes. Loading fills the
 * boxes, Enter normalises the current one and moves the focus on, and button 0 copies them all
 * back. Until that button is pressed the record is untouched, so leaving with the other one drops
 * the edits.
 */
#include "booking_records/AltriDati.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "core/campi.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/testo.h"

namespace booking_records {

namespace {

// Box indices in the order Enter visits them. Each of 0 to 15 must appear exactly once: the
// contact person (15) follows the e-mail (2), and each document's amount follows its date, as 5,
// 12, 6.
constexpr int Ordine[] = {0, 1, 2, 15, 3, 4, 5, 12, 6, 7, 8, 13, 9, 10, 11, 14};

bool Data(int i) { return i == 5 || i == 8 || i == 11; }
bool Importo(int i) { return i >= 12 && i <= 14; }

}  // namespace

int32_t NumeroDocumento(std::string_view testo) {
    std::string s = core::FormattaCampo(testo, 1), n;
    for (char c : s) {
        // Thousands points go and the decimal comma becomes a point: "1.234,5" turns into
        // "1234.5", which rounds to 1234.
        if (c == '.') continue;
        n += c == ',' ? '.' : c;
    }
    double v = 0;
    auto [fine, err] = std::from_chars(n.data(), n.data() + n.size(), v, std::chars_format::fixed);
    // The whole text must be consumed: "1-2" stops after the 1 and gives 0, as does an empty text.
    if (err != std::errc() || fine != n.data() + n.size()) return 0;
    v = std::nearbyint(v);  // the default rounding mode: a half to the even one
    // Checked while still a double, since casting a value outside the 32-bit range is undefined.
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return 0;
    return static_cast<int32_t>(v);
}

void AltriDati::Form_Load() {
    CentreOnScreen();
    const auto& a = core::G().AltriDatiPreno;
    // Position is the box index; the null entries 4, 7 and 10 are the document numbers, integers
    // that are filled in separately below.
    const std::string* testi[] = {&a.Telefono2, &a.CartaCredito, &a.EMail,    &a.TipoDoc1, nullptr,
                                  &a.DataDoc1,  &a.TipoDoc2,     nullptr,     &a.DataDoc2, &a.TipoDoc3,
                                  nullptr,      &a.DataDoc3,     &a.ImpoDoc1, &a.ImpoDoc2, &a.ImpoDoc3,
                                  &a.Referente};
    for (int i = 0; i < 16; ++i)
        if (testi[i]) Text1(i).SetText(*testi[i]);
    Text1(4).SetText(std::to_string(a.NumeDoc1));
    Text1(7).SetText(std::to_string(a.NumeDoc2));
    Text1(10).SetText(std::to_string(a.NumeDoc3));
}

void AltriDati::Form_Activate() { Text1(0).SetFocus(); }

void AltriDati::Text1_GotFocus(int Index) {
    core::SelezionaTesto(Text1(Index));
}

void AltriDati::Text1_KeyPress(int Index, int& KeyAscii) {
    if (KeyAscii != 13) return;
    KeyAscii = 0;
    // Cleaning comes first; dates and amounts are then completed from the cleaned text.
    std::string v = core::FormattaCampo(std::string_view(Text1(Index).Text()), 0);
    if (Data(Index)) v = core::CompletaData(std::string_view(v));
    if (Importo(Index)) v = core::FormattaCampo(std::string_view(v), 2);
    Text1(Index).SetText(v);
    for (int k = 0; k < 16; ++k)
        if (Ordine[k] == Index) {
            // Box 14 is last in the order and leads to "&Registra".
            if (k == 15)
                T(0).SetFocus();
            else
                Text1(Ordine[k + 1]).SetFocus();
            break;
        }
}

void AltriDati::T_Click(int Index) {
    if (Index == 0) {
        auto& a = core::G().AltriDatiPreno;
        // Cleans as Enter does but neither completes dates nor formats amounts: "150724" saved
        // without Enter stays "150724".
        auto testo = [this](int i) { return core::FormattaCampo(std::string_view(Text1(i).Text()), 0); };
        a.Telefono2 = testo(0);
        a.CartaCredito = testo(1);
        a.EMail = testo(2);
        a.Referente = testo(15);
        a.TipoDoc1 = testo(3);
        a.DataDoc1 = testo(5);
        a.ImpoDoc1 = testo(12);
        a.TipoDoc2 = testo(6);
        a.DataDoc2 = testo(8);
        a.ImpoDoc2 = testo(13);
        a.TipoDoc3 = testo(9);
        a.DataDoc3 = testo(11);
        a.ImpoDoc3 = testo(14);
        // Numbers are read from the raw box text, as NumeroDocumento does its own cleaning.
        a.NumeDoc1 = NumeroDocumento(Text1(4).Text());
        a.NumeDoc2 = NumeroDocumento(Text1(7).Text());
        a.NumeDoc3 = NumeroDocumento(Text1(10).Text());
    }
    Unload();
}

}  // namespace booking_records
