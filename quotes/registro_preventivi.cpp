#include "quotes/registro_preventivi.h"

#include <optional>
#include <string>
#include <vector>

#include "core/campi.h"
#include "core/colonne.h"
#include "core/composizione_preventivo.h"
#include "core/copia_programma.h"
#include "core/globals.h"
#include "core/modifica.h"
#include "core/storico.h"
#include "core/testo.h"
#include "platform/db/db.h"
#include "platform/text/text.h"

namespace quotes {

namespace {

constexpr const char* Testata = "NumeroHotel = ? and Progressivo = ?";
// The quote's own composition (no booking's, no customer's) and its customer.
// (Every value bound: the recovery record takes no literal in a criterion.)
constexpr const char* Composizione =
    "NumeroHotel = ? and Preventivo = ? and NumeroPrenotazione = ? and CodiceCliente = ?";
constexpr const char* Cliente = "NumeroHotel = ? and Preventivo = ?";

std::string TestoCampo(const db::Value& v) { return v.IsNull() ? std::string() : v.AsString(); }

}  // namespace

int32_t NuovoNumeroPreventivo() {
    db::Database d = db::OpenDatabase("Contatori.mdb");
    try {
        return static_cast<int32_t>(
            db::DrawCounter(d, "Contatori", "Preventivi", "NumeroHotel = ?", {core::G().NumeroHotel}));
    } catch (const db::Error& e) {
        if (e.Number() == 3021) return 0;
        throw;
    }
}

int32_t RegistraPreventivo(int32_t numero, std::string_view nome, int32_t prenotazione,
                           const std::vector<std::string>& righe, std::string_view calendario,
                           std::string_view tariffario, int modoImporto, std::string_view offerta) {
    // The save takes the composition typed under this copy's working number:
    // none once another copy holds the number, asked before anything is
    // drawn or written.
    core::ControllaNumeroDiLavoro(core::NumeroDiLavoro());
    if (numero <= 0) numero = NuovoNumeroPreventivo();
    if (numero <= 0) return 0;
    const int16_t hotel = core::G().NumeroHotel;
    const std::string cal = core::FormattaCampo(calendario, 0);
    const std::string tar = core::FormattaCampo(tariffario, 0);
    const std::string off = text::Left(core::FormattaCampo(offerta, 0), 6);

    db::Database d = db::OpenDatabase("Preventivi.mdb");
    {
        db::Transaction tr(d);
        db::Recordset testate = d.OpenRecordset("NomiPreventivi");
        core::ModificaOAggiungi(testate, Testata, {hotel, numero});
        // The booking made from the quote is linked by that booking's save,
        // perhaps in another copy after this one read the quote: a link
        // stored stays, whatever the window remembers.
        const db::Value collegata = testate["NumeroPrenotazione"].Get();
        const bool tieneCollegamento = !collegata.IsNull() && collegata.AsLong() > 0;
        testate["NumeroHotel"] = hotel;
        testate["Progressivo"] = numero;
        testate["Descrizione"] = text::Left(core::FormattaCampo(nome, 0), 30);
        if (!tieneCollegamento) testate["NumeroPrenotazione"] = prenotazione;
        testate.Update();

        d.Execute("DELETE FROM Preventivi WHERE NumeroHotel = ? and Progressivo = ?", {hotel, numero});
        db::Recordset rs = d.OpenRecordset("Preventivi");
        for (const std::string& r : righe) {
            using text::Mid;
            // A line priced from the header boxes carries the codes it was
            // priced with (the offer from column 85); one made from selling
            // prices has none but the header's.
            const bool codici = r.size() > 72, offerta = r.size() > 84;
            rs.AddNew();
            rs["NumeroHotel"] = hotel;
            rs["Progressivo"] = numero;
            rs["DataRiferimento"] = Mid(r, 7, 4) + Mid(r, 4, 2) + Mid(r, 1, 2);
            rs["TipoCamera"] = core::FormattaCampo(text::Trim(Mid(r, 55, 6)), 0);
            rs["NumeroCamera"] = core::FormattaCampo(text::Trim(Mid(r, 61, 6)), 0);
            rs["NumeroPersone"] = core::FormattaCampo(text::Trim(Mid(r, 52, 3)), 1);
            rs["Calendario"] = codici ? core::FormattaCampo(text::Trim(Mid(r, 73, 6)), 0) : cal;
            rs["Tariffario"] = codici ? core::FormattaCampo(text::Trim(Mid(r, 79, 6)), 0) : tar;
            rs["Arrangiamento"] = core::FormattaCampo(text::Trim(Mid(r, 67, 6)), 0);
            rs["Descrizione"] = core::FormattaCampo(Mid(r, 12, 19), 0);
            rs["Quantità"] = core::FormattaCampo(Mid(r, 32, 2), 1);
            rs["Importo"] = core::FormattaCampo(Mid(r, 35, 8), modoImporto == ModoRegistra ? 2 : 1);
            rs["OffertaS"] = offerta ? text::Left(core::FormattaCampo(text::Trim(Mid(r, 85, 6)), 0), 6) : off;
            rs.Update();
        }
        core::FallisciSe("preventivo-scritto");
        tr.Commit();
    }
    // Once the quote is stored: a claim that fails leaves the rows under the
    // working number, for the same save repeated to take.
    core::AssegnaComposizioneProvvisoria(hotel, numero);
    return numero;
}

void CancellaPreventivo(int32_t numero) {
    const int16_t hotel = core::G().NumeroHotel;
    std::optional<std::string> nome;
    {
        db::Recordset testate = db::OpenDatabase("Preventivi.mdb").OpenRecordset("NomiPreventivi");
        if (testate.FindFirst(Testata, {hotel, numero})) nome = TestoCampo(testate["Descrizione"].Get());
    }
    // The quote's header, its lines, its own composition and its customer
    // go together, with the log row, or none of them. The composition a
    // booking made from the quote took is the booking's, and stays.
    // Written only by their own windows: a file never written holds no row.
    const bool composizione = db::FileExists("ArrangiamentoPersonale.mdb");
    const bool cliente = db::FileExists("AnagraficaPreventivi.mdb");
    std::vector<core::RigheScritte> righe{{"Preventivi.mdb", "NomiPreventivi", Testata, {hotel, numero}},
                                          {"Preventivi.mdb", "Preventivi", Testata, {hotel, numero}}};
    if (composizione)
        righe.push_back({"ArrangiamentoPersonale.mdb", "ArrangiamentoPersonale", Composizione, {hotel, numero, 0, 0}});
    if (cliente) righe.push_back({"AnagraficaPreventivi.mdb", "AnagraficaPreventivi", Cliente, {hotel, numero}});
    std::vector<std::string> log;
    if (nome) log.push_back("Cancellato Preventivo : " + *nome);
    core::ScritturaConStorico("Cancella preventivo", righe, "AB", core::G().OperatoreCorrente, log, [&] {
        db::Database d = db::OpenDatabase("Preventivi.mdb");
        d.Execute("DELETE FROM NomiPreventivi WHERE NumeroHotel = ? and Progressivo = ?", {hotel, numero});
        d.Execute("DELETE FROM Preventivi WHERE NumeroHotel = ? and Progressivo = ?", {hotel, numero});
        if (composizione)
            db::OpenDatabase("ArrangiamentoPersonale.mdb")
                .Execute(std::string("DELETE FROM ArrangiamentoPersonale WHERE ") + Composizione, {hotel, numero, 0, 0});
        if (cliente)
            db::OpenDatabase("AnagraficaPreventivi.mdb")
                .Execute(std::string("DELETE FROM AnagraficaPreventivi WHERE ") + Cliente, {hotel, numero});
    });
}

void CaricaElencoPreventivi(std::string_view ricerca, forms::Control& lista, forms::Control& etichetta) {
    const int16_t hotel = core::G().NumeroHotel;
    const std::string cerca = core::FormattaCampo(ricerca, 0);
    core::LayoutColonne colonne;
    colonne(1) = {"Numero", "Progressivo", 7, "S", "L"};
    colonne(2) = {"Descrizione", "Descrizione", 30, "S", "L"};
    db::Recordset rs = db::OpenDatabase("Preventivi.mdb")
                           .OpenRecordset("SELECT * FROM NomiPreventivi ORDER BY NumeroHotel, Progressivo");
    if (cerca == " ")
        core::CaricaListaColonne(rs, "NumeroHotel = ?", {hotel}, lista, etichetta, colonne, 9999);
    else
        core::CaricaListaColonne(rs, "NumeroHotel = ? and Instr(Descrizione, ?)", {hotel, cerca}, lista, etichetta,
                                 colonne, 9999);
}

std::vector<RigaSalvata> LeggiRighePreventivo(int32_t numero) {
    std::vector<RigaSalvata> out;
    db::Recordset rs = db::OpenDatabase("Preventivi.mdb").OpenRecordset("Preventivi");
    const db::Params p{core::G().NumeroHotel, numero};
    for (bool ok = rs.FindFirst(Testata, p); ok; ok = rs.FindNext(Testata, p)) {
        RigaSalvata r;
        r.dataRiferimento = TestoCampo(rs["DataRiferimento"].Get());
        r.tipoCamera = TestoCampo(rs["TipoCamera"].Get());
        r.numeroCamera = TestoCampo(rs["NumeroCamera"].Get());
        r.numeroPersone = TestoCampo(rs["NumeroPersone"].Get());
        r.calendario = TestoCampo(rs["Calendario"].Get());
        r.tariffario = TestoCampo(rs["Tariffario"].Get());
        r.arrangiamento = TestoCampo(rs["Arrangiamento"].Get());
        r.descrizione = TestoCampo(rs["Descrizione"].Get());
        r.quantita = TestoCampo(rs["Quantità"].Get());
        r.importo = TestoCampo(rs["Importo"].Get());
        r.offerta = TestoCampo(rs["OffertaS"].Get());
        out.push_back(std::move(r));
    }
    return out;
}

}  // namespace quotes
