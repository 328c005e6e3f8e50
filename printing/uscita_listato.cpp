/*
 * Finds where a listing goes and lays its lines out in pages for that destination. `StampaListato`
 * drives the run: `ScegliUscita` turns the printer name into a destination with its numbers, the
 * page options are gathered, and then the print file and ports receive the text built by
 * `BytesListato`, while a driver's document is filled by `StampaListatoSuDocumento`. Failed reads
 * of the printer row, its numbers or the page length fall back to defaults, whereas a failed
 * output comes back as a message.
 */
#include "printing/uscita_listato.h"

#include <cmath>

#include "core/globals.h"
#include "platform/files/files.h"
#include "platform/text/text.h"
#include "printing/file_stampa.h"
#include "printing/uscita_stampa.h"

namespace printing {

namespace {

long Intero(double v) { return std::lround(v); }

// Gives an empty line past the end, so a listing with fewer than three closing lines can still
// break a page. The static text keeps the returned reference valid.
const std::string& Riga(const std::vector<std::string>& righe, size_t i) {
    static const std::string vuota;
    return i < righe.size() ? righe[i] : vuota;
}

}  // namespace

UscitaListato ScegliUscita(std::string_view stampante) {
    UscitaListato u;
    std::optional<Stampante> riga;
    try {
        riga = CercaStampante(stampante);
    } catch (const std::exception&) {
        // An unreadable printer table: the listing goes to the print file.
    }
    if (!riga) return u;
    try {
        u.Numeri = LeggiImpostazioni(riga->TipoStampa, Lettore::Listato);
    } catch (const std::exception&) {
        // With all numbers 0 the sixth is not 1, so the row is then treated as a port.
        u.Numeri = {};
    }
    u.Bersaglio = Bersaglio(*riga);
    // The printer table names the workstation's print file: each copy takes
    // it for its own.
    if (text::EqualsNoCase(text::Trim(u.Bersaglio), NomeFileStampaPostazione()) ||
        text::EqualsNoCase(text::Trim(u.Bersaglio), NomeFileStampa())) {
        // `Tipo` is still the print file here; the numbers stay, as the physical page length may
        // be needed to fill the page.
        u.Bersaglio.clear();
        return u;
    }
    u.Tipo = u.Numeri.StampanteWindows() ? TipoUscita::Stampante : TipoUscita::Porta;
    return u;
}

std::string BytesListato(const Listato& l, const UscitaListato& u, const PagineListato& p) {
    const bool porta = u.Tipo == TipoUscita::Porta;
    const long margine = Intero(u.Numeri.Margine());
    const long fisica = Intero(u.Numeri.PaginaFisica(p.Compresso));
    // Compressed print sends numbers 1 to 5, normal print 7 to 11; the sixth, the printer flag, is
    // in neither range. Zeros are sent too, as NUL bytes.
    std::string controllo;
    // A code that does not fit one byte is sent as its lowest byte, as a
    // byte-wide port write takes it.
    for (int k = p.Compresso ? 0 : 6, fine = k + 5; k < fine; ++k)
        controllo += char(static_cast<unsigned char>(Intero(u.Numeri.Compresso[size_t(k)]) & 0xFF));

    std::string out;
    long conta = 0;
    auto scrivi = [&](const std::string& riga) { (out += riga) += "\r\n"; };
    auto inizioPagina = [&] {
        if (porta) {
            out += controllo;
            for (long i = 0; i < margine; ++i) scrivi(" ");
        }
        for (const std::string& r : l.Testata) scrivi(r);
        // The header counts as five lines, whatever the size of `Testata`.
        conta = margine + 5;
    };
    auto finePagina = [&] {
        if (!p.RigheVuote) {
            out += SaltoPagina;
            return;
        }
        for (long i = conta; i <= fisica - 3; ++i) out += "\r\n";
    };

    inizioPagina();
    for (const std::string& r : l.Righe) {
        scrivi(r);
        ++conta;
        // With margin 2 and length 60 the count starts at 7 and passes 60 at the 54th row.
        if (porta && p.Lunghezza > 0 && conta > p.Lunghezza) {
            scrivi(Riga(l.Chiusura, 2));
            finePagina();
            inizioPagina();
        }
    }
    for (const std::string& r : l.Chiusura) scrivi(r);
    finePagina();
    return out;
}

void StampaListatoSuDocumento(DocumentoStampa& d, const Listato& l, const ImpostazioniStampa& n, const PagineListato& p) {
    const double c1 = n.Compresso[0], c7 = n.Compresso[6];
    const long margine = Intero(n.Margine());
    std::vector<std::string> tutte = l.Testata;
    tutte.insert(tutte.end(), l.Righe.begin(), l.Righe.end());
    tutte.insert(tutte.end(), l.Chiusura.begin(), l.Chiusura.end());
    // Every line is measured, header and closing included, so that one font size and orientation
    // suit the whole document.
    const PaginaAdatta pagina = PaginaPerRighe(d, p.Font, p.Compresso ? c1 : c7, false, tutte);
    if (pagina.orizzontale) d.Orientamento(true);
    long conta = 0;
    auto inizioPagina = [&] {
        d.Carattere("Times New Roman", c1);
        d.Stampa(" ", true);
        d.Carattere(p.Font, pagina.punti);
        for (long i = 0; i < margine; ++i) d.Stampa(" ", true);
        for (const std::string& r : l.Testata) d.Stampa(r, true);
        conta = margine + 5;
    };
    inizioPagina();
    for (const std::string& r : l.Righe) {
        d.Stampa(r, true);
        ++conta;
        // Breaks at equality, one row earlier than a port: margin 2 and length 60 give 53 rows.
        if (p.Lunghezza > 0 && conta >= p.Lunghezza) {
            d.Stampa(Riga(l.Chiusura, 2), true);
            d.NuovaPagina();
            inizioPagina();
        }
    }
    for (const std::string& r : l.Chiusura) d.Stampa(r, true);
    d.FineDocumento();
    if (pagina.orizzontale) d.Orientamento(false);
}

std::string StampaListato(const Listato& l, std::string_view stampante, bool compresso) {
    const UscitaListato u = ScegliUscita(stampante);
    PagineListato p;
    p.Compresso = compresso;
    try {
        p.Lunghezza = LunghezzaPagina(compresso, Lettore::Listato);
    } catch (const std::exception&) {
        p.Lunghezza = 0;
    }
    p.Font = FontStampa();
    p.RigheVuote = text::InStr(core::G().CodiceAssistenza, "U") > 0;

    std::string errore;
    switch (u.Tipo) {
    case TipoUscita::FileStampa:
        if (!files::WriteAll(NomeFileStampa(), BytesListato(l, u, p)))
            errore = "Impossibile scrivere il file di stampa " + NomeFileStampa() + ".";
        break;
    case TipoUscita::Porta:
        ScriviSuPorta(stampante, u.Bersaglio, BytesListato(l, u, p), errore);
        break;
    case TipoUscita::Stampante:
        if (auto d = ApriDocumentoStampa(stampante, u.Bersaglio, errore)) {
            StampaListatoSuDocumento(*d, l, u.Numeri, p);
            // Read after the document is finished, so that errors of its last step count too.
            errore = d->Errore();
        }
        break;
    }
    return errore;
}

}  // namespace printing
