#include "printing/uscita_stampa.h"

#include <cmath>
#include <fstream>

#include "platform/db/db.h"
#include "platform/files/files.h"
#include "printing/file_stampa.h"

namespace printing {

namespace {

long Intero(double v) { return std::lround(v); }

long Margine(const StampaScelta& s, const ModoStampa& m) { return m.PaginaMenu ? Intero(s.Numeri.Margine()) : 0; }

}  // namespace

std::optional<StampaScelta> LeggiStampaScelta(const std::string& destinazione, bool compresso) {
    StampaScelta s;
    s.Font = FontStampa();
    s.Lunghezza = LunghezzaPagina(compresso, Lettore::Menu);
    const auto riga = CercaStampante(destinazione);
    if (!riga) return std::nullopt;
    s.Numeri = LeggiImpostazioni(riga->TipoStampa, Lettore::Menu);
    s.Bersaglio = Bersaglio(*riga);
    return s;
}

std::string BytesPorta(const StampaScelta& s, const std::vector<std::string>* righe, const ModoStampa& m) {
    std::string out;
    // A number that does not fit one byte is sent as its lowest byte, as a
    // byte-wide port write would take it.
    const int primo = m.Compresso ? 0 : 6;
    for (int k = primo; k < primo + 5; ++k) out += char(static_cast<unsigned char>(Intero(s.Numeri.Compresso[k]) & 0xFF));
    if (!righe) return out;

    const long margine = Margine(s, m);
    const long fisica = Intero(s.Numeri.PaginaFisica(m.Compresso));
    long conta = 0;
    auto apriPagina = [&] {
        conta = 0;
        for (long i = 0; i < margine; ++i) out += " \r\n";
        conta = margine;
    };
    auto chiudiPagina = [&] {
        if (m.RigheVuote) {
            for (; conta < fisica; ++conta) out += "\r\n";
        } else {
            out += SaltoPagina;
        }
    };
    apriPagina();
    for (std::string riga : *righe) {
        if (m.Converti) ConvertiAccenti(riga);
        if (riga == std::string(1, SaltoPagina)) {
            chiudiPagina();
            apriPagina();
        } else {
            out += riga + "\r\n";
            ++conta;
        }
        if (s.Lunghezza > 0 && conta == s.Lunghezza) {
            chiudiPagina();
            apriPagina();
        }
    }
    if (conta > 0) chiudiPagina();
    return out;
}

bool StampaSuPorta(const StampaScelta& s, const std::optional<std::vector<std::string>>& righe, const ModoStampa& m,
                   std::string& errore) {
    const std::string bytes = BytesPorta(s, righe ? &*righe : nullptr, m);
    // Written in place, not through a temporary file: the target may be a device.
    std::ofstream f(files::PathFor(s.Bersaglio), std::ios::binary | std::ios::trunc);
    if (f) f.write(bytes.data(), std::streamsize(bytes.size()));
    if (f) f.close();
    if (!f) {
        errore = "Impossibile scrivere su " + s.Bersaglio + ".";
        return false;
    }
    return true;
}

std::unique_ptr<DocumentoStampa> ApriDocumentoStampa(const std::string& stampante, std::string& errore) {
    errore = "La stampa sulla stampante " + (stampante.empty() ? std::string("predefinita") : stampante) +
             " non è disponibile in questa versione.";
    return nullptr;
}

std::vector<std::string> StampantiInstallate() { return {}; }

std::string LeggiOpzioniStampa() {
    try {
        db::Recordset rs = db::OpenDatabase("AnagraficaHotels.mdb").OpenRecordset("AnagraficaHotels");
        return rs.FindFirst("Numero = ?", {1}) ? rs["CodiceAssistenza"].AsString() : std::string();
    } catch (const std::exception&) {
        return {};
    }
}

void StampaSuDocumento(DocumentoStampa& d, const StampaScelta& s, const std::vector<std::string>& righe,
                       const ModoStampa& m) {
    const double c1 = s.Numeri.Compresso[0], c7 = s.Numeri.Compresso[6];
    const long margine = Margine(s, m);
    long conta = 0;
    auto apertura = [&] {
        d.Carattere("Times New Roman", c1);
        d.Stampa(" ", true);
        d.Carattere(s.Font, c1);
        d.ImpostaDimensioneFont(m.Compresso ? c1 : c7);
    };
    auto margineSopra = [&] {
        for (long i = 0; i < margine; ++i) d.Stampa(" ", true);
        conta = margine;
    };
    if (m.PaginaMenu && m.FronteRetro) d.FronteRetro();
    d.Orientamento(m.Orizzontale);
    apertura();
    margineSopra();
    for (std::string riga : righe) {
        if (m.Converti) Converti2(riga);
        if (riga == std::string(1, SaltoPagina)) {
            d.NuovaPagina();
            if (m.PaginaMenu) d.Orientamento(m.Orizzontale);
            margineSopra();
        } else if (m.Enfasi) {
            StampaLaser(d, riga);
        } else {
            d.Stampa(riga, true);
        }
        ++conta;
        if (s.Lunghezza > 0 && conta >= s.Lunghezza) {
            d.NuovaPagina();
            if (m.PaginaMenu) d.Orientamento(m.Orizzontale);
            apertura();
            margineSopra();
        }
    }
    d.FineDocumento();
    d.Orientamento(false);
}

}  // namespace printing
