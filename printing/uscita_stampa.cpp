/*
 * Sends a finished report out by one of two routes. For a port or file, BytesPorta turns the lines
 * into one byte string and ScriviSuPorta writes it in place. For a Windows printer or a PDF,
 * ApriDocumentoStampa opens a page document and StampaSuDocumento drives it line by line, then
 * ends it. Both routes take their numbers from the StampaScelta that LeggiStampaScelta fills, and
 * a target that is a file must first pass FileDiStampa. Refusals come back as a false, null or
 * empty result with the message in `errore`.
 */
#include "printing/uscita_stampa.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "platform/db/db.h"
#include "platform/files/files.h"
#include "platform/pagine/pagine.h"
#include "platform/text/text.h"
#include "printing/file_stampa.h"

namespace printing {

namespace {

// The printer settings are doubles. Halves round away from zero, so 2.5 gives 3.
long Intero(double v) { return std::lround(v); }

// Lines of top margin: those of the settings on the print menu's pages, 0 on the list preview's.
long Margine(const StampaScelta& s, const ModoStampa& m) { return m.PaginaMenu ? Intero(s.Numeri.Margine()) : 0; }

// The kinds of file a print writes: the workstation print files and what
// printers and exports leave on disk. Settings (".txt"), hand-over files,
// locks and databases are none of them.
bool NomeDiStampa(std::string nome, bool pdf) {
    nome = text::LCase(nome);
    // The strict comparison asks for at least one character before the ending: "a.prn" passes, a
    // file called just ".prn" does not.
    const auto finisce = [&](std::string_view coda) { return nome.size() > coda.size() && nome.ends_with(coda); };
    // In PDF mode the other endings and the "fd" names are refused too.
    if (pdf) return finisce(".pdf");
    // "fd3", and a second copy's "fd3-2".
    if (nome.size() > 2 && nome.starts_with("fd")) {
        const size_t trattino = nome.find('-', 2);
        // True when [da, a) is not empty and holds digits only; a search that finds no other
        // character returns npos, which is also >= a. "fd3-2" has its hyphen at 3, so the ranges
        // tested are [2, 3) and [4, 5). "fd3-" fails on the empty range [4, 4), and "fd3-2-1"
        // fails on its second hyphen.
        const auto cifre = [&](size_t da, size_t a) {
            return a > da && nome.find_first_not_of("0123456789", da) >= a;
        };
        if (trattino == std::string::npos ? cifre(2, nome.size()) : cifre(2, trattino) && cifre(trattino + 1, nome.size()))
            return true;
    }
    for (std::string_view coda : {".prn", ".ps", ".pdf", ".csv", ".doc"})
        if (finisce(coda)) return true;
    return false;
}

// The data folder itself, or its folder for print copies.
bool CartellaDiStampa(const std::filesystem::path& cartella) {
    // Only the folder's own name is compared without regard to case; its parent must equal the
    // data folder exactly, so a folder inside "doc" is refused.
    const std::filesystem::path dati = files::DataFolder();
    if (cartella == dati) return true;
    if (cartella.parent_path() != dati) return false;
    return text::EqualsNoCase(text::FromUtf8(cartella.filename().string()), "doc");
}

// The folder of the customers' and companies' documents (scans, invoices),
// at any depth: a print there would overwrite one of them.
constexpr const char* CartellaDocumenti = "Documenti";
bool NeiDocumenti(const std::filesystem::path& percorso) {
    const std::filesystem::path dati = files::DataFolder();
    // Climbs from the file's folder until it reaches the direct child of the data folder, and
    // judges by that name alone. For Documenti/12/a.pdf the first step looks at "12", the second
    // at "Documenti", which matches. A file lying directly in the data folder never meets such a
    // child, and the climb stops at the root, which is its own parent.
    for (std::filesystem::path p = percorso.parent_path(); !p.empty() && p != p.parent_path(); p = p.parent_path())
        if (p.parent_path() == dati) return text::EqualsNoCase(text::FromUtf8(p.filename().string()), CartellaDocumenti);
    return false;
}

// A document of the page output seen as the Windows printer the print
// paths drive.
class DocumentoPagine final : public DocumentoStampa {
public:
    explicit DocumentoPagine(std::unique_ptr<pagine::Documento> d) : d_(std::move(d)) {}
    void Stampa(std::string_view testo, bool fineRiga) override { d_->Testo(testo, fineRiga); }
    void Enfasi(bool attiva) override { d_->Grassetto(attiva); }
    double DimensioneFont() const override { return d_->Punti(); }
    void ImpostaDimensioneFont(double punti) override { d_->Punti(punti); }
    void Carattere(const std::string& nome, double punti) override { d_->Carattere(nome, punti); }
    void Orientamento(bool orizzontale) override { d_->Orientamento(orizzontale); }
    void FronteRetro() override { d_->FronteRetro(true); }
    void NuovaPagina() override { d_->NuovaPagina(); }
    double Quota(std::string_view testo, const std::string& font, double punti, bool orizzontale) const override {
        return d_->Quota(testo, font, punti, orizzontale);
    }
    void FineDocumento() override {
        // The page document is ended once only; a second call changes neither it nor the error
        // already kept for Errore().
        if (finito_) return;
        finito_ = true;
        d_->Fine(errore_);
    }
    std::string Errore() const override { return errore_; }

private:
    std::unique_ptr<pagine::Documento> d_;
    std::string errore_;
    bool finito_ = false;
};

}  // namespace

std::optional<StampaScelta> LeggiStampaScelta(const std::string& destinazione, bool compresso) {
    StampaScelta s;
    // Font and page length do not depend on the printer row; the row's type chooses the numbers,
    // and the row itself gives the target.
    s.Font = FontStampa();
    s.Lunghezza = LunghezzaPagina(compresso, Lettore::Menu);
    const auto riga = CercaStampante(destinazione);
    if (!riga) return std::nullopt;
    s.Numeri = LeggiImpostazioni(riga->TipoStampa, Lettore::Menu);
    s.Bersaglio = Bersaglio(*riga);
    s.Stampante = destinazione;
    return s;
}

std::string BytesPorta(const StampaScelta& s, const std::vector<std::string>* righe, const ModoStampa& m) {
    std::string out;
    // A number that does not fit one byte is sent as its lowest byte, as a
    // byte-wide port write would take it.
    const int primo = m.Compresso ? 0 : 6;
    for (int k = primo; k < primo + 5; ++k) out += char(static_cast<unsigned char>(Intero(s.Numeri.Compresso[k]) & 0xFF));
    // A missing report stops here, without margin or page end. An empty list goes on, so with a
    // margin above 0 it still sends one page holding the margin lines.
    if (!righe) return out;

    const long margine = Margine(s, m);
    const long fisica = Intero(s.Numeri.PaginaFisica(m.Compresso));
    // Lines already on the current page, the top margin among them, so that both the page length
    // and the padding count from the paper's top.
    long conta = 0;
    auto apriPagina = [&] {
        conta = 0;
        for (long i = 0; i < margine; ++i) out += " \r\n";
        conta = margine;
    };
    auto chiudiPagina = [&] {
        // Padding fills up to the physical page, not to the page length: 10 lines on a 66-line
        // page are followed by 56 empty ones. A page already that long gets none.
        if (m.RigheVuote) {
            for (; conta < fisica; ++conta) out += "\r\n";
        } else {
            out += SaltoPagina;
        }
    };
    apriPagina();
    for (std::string riga : *righe) {
        if (m.Converti) ConvertiAccenti(riga);
        // A line made of the form feed alone is a page break and is not printed or counted; the
        // count restarts from the margin.
        if (riga == std::string(1, SaltoPagina)) {
            chiudiPagina();
            apriPagina();
        } else {
            out += riga + "\r\n";
            ++conta;
        }
        // The page closes as soon as its last line is out. With length 3 and margin 1, two report
        // lines fill a page and the third opens the next. A length of 0 leaves the breaks to the
        // form feed lines.
        if (s.Lunghezza > 0 && conta == s.Lunghezza) {
            chiudiPagina();
            apriPagina();
        }
    }
    // With no margin, a report that filled its last page exactly has conta back at 0 here and gets
    // no second page end.
    if (conta > 0) chiudiPagina();
    return out;
}

std::optional<std::filesystem::path> FileDiStampa(std::string_view stampante, const std::string& bersaglio,
                                                  std::string& errore, bool pdf) {
    const std::string nome = text::Trim(bersaglio);
    if (nome.empty()) {
        errore = "La stampante " + std::string(stampante) + " non indica dove stampare.";
        return std::nullopt;
    }
    const auto rifiuta = [&] {
        errore = "La stampante " + std::string(stampante) + " stampa su " + nome +
                 ", dove non si può stampare: sono ammessi solo una porta o una stampante, oppure un file di "
                 "stampa (.prn, .ps, .pdf, .csv, .doc) nella cartella dei dati o nella sua cartella doc. Non è "
                 "stato scritto nulla.";
        return std::nullopt;
    };
    // The checks below compare folders and names, so they must work on the resolved path, not on
    // the text of the printer row.
    const auto percorso = files::WriteTarget(nome);
    if (!percorso) return rifiuta();
    // Tested before the general rules because this refusal has its own message.
    if (NeiDocumenti(*percorso)) {
        errore = "La stampante " + std::string(stampante) + " stampa su " + nome +
                 ", nella cartella dei documenti di clienti e ditte (.\\" + CartellaDocumenti +
                 "\\), che non riceve stampe. Non è stato scritto nulla.";
        return std::nullopt;
    }
    struct stat st{};
    if (::stat(percorso->c_str(), &st) == 0) {
        // A character device is accepted wherever it lies outside the documents folder: the folder
        // and name rules below are for files. When a PDF is required it falls through to the next
        // test and is refused.
        if (S_ISCHR(st.st_mode) && !pdf) return percorso;  // a port
        // A second name of a file is a link too: it may be an archive's.
        if (!S_ISREG(st.st_mode) || st.st_nlink > 1) return rifiuta();
    } else if (errno != ENOENT) {
        return rifiuta();
    }
    if (!CartellaDiStampa(percorso->parent_path()) ||
        !NomeDiStampa(text::FromUtf8(percorso->filename().string()), pdf))
        return rifiuta();
    return percorso;
}

bool ScriviSuPorta(std::string_view stampante, const std::string& bersaglio, std::string_view bytes,
                   std::string& errore) {
    const auto percorso = FileDiStampa(stampante, bersaglio, errore);
    if (!percorso) return false;
    // Written in place, not through a temporary file: the target may be a
    // device. What was checked is what is opened: no link is followed now.
    const int fd = ::open(percorso->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    bool ok = fd >= 0;
    // write may take only part of the bytes, so the rest is offered again. An interrupted call is
    // repeated, while a result of 0 counts as failure, which keeps the loop from running forever.
    // With no bytes to send, the target is just created or emptied.
    for (std::string_view resto = bytes; ok && !resto.empty();) {
        const ssize_t n = ::write(fd, resto.data(), resto.size());
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) resto.remove_prefix(size_t(n));
    }
    // Some write errors are reported only on closing, so a failed close fails the print as well.
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    if (!ok) {
        errore = "Impossibile scrivere su " + text::Trim(bersaglio) + ".";
        return false;
    }
    return true;
}

bool StampaSuPorta(const StampaScelta& s, const std::optional<std::vector<std::string>>& righe, const ModoStampa& m,
                   std::string& errore) {
    return ScriviSuPorta(s.Stampante, s.Bersaglio, BytesPorta(s, righe ? &*righe : nullptr, m), errore);
}

bool StampaPdf(std::string_view stampante) {
    const std::string nome = text::Trim(std::string(stampante));
    // The name needs something before the ending: "a.pdf" is a PDF file, ".pdf" alone is not.
    return nome.size() > 4 && text::EqualsNoCase(nome.substr(nome.size() - 4), ".pdf");
}

std::unique_ptr<DocumentoStampa> ApriDocumentoStampa(std::string_view nome, const std::string& stampante,
                                                     std::string& errore) {
    pagine::Destinazione d;
    if (StampaPdf(stampante)) {
        // The PDF file is settled without asking for installed printers. `nome` is the printer
        // row, used in the message; `stampante` is the file to write.
        const auto percorso = FileDiStampa(nome, stampante, errore, true);
        if (!percorso) return nullptr;
        d.Pdf = *percorso;
    } else {
        // This `nome` hides the parameter: on this branch the messages name the device, or
        // "predefinita" when no device name is given.
        const std::string nome = stampante.empty() ? std::string("predefinita") : stampante;
        if (!pagine::Disponibile()) {
            errore = "La stampa sulla stampante " + nome + " non è disponibile in questa versione.";
            return nullptr;
        }
        if (pagine::Stampanti().empty()) {
            errore = "Nessuna stampante installata: impossibile stampare su " + nome + ".";
            return nullptr;
        }
        pagine::ScegliStampante(stampante);  // none of that name: the current printer stays
    }
    auto documento = pagine::Apri(d, errore);
    if (!documento) return nullptr;
    return std::make_unique<DocumentoPagine>(std::move(documento));
}

std::vector<std::string> StampantiInstallate() { return pagine::Stampanti(); }

std::string LeggiOpzioniStampa() {
    try {
        db::Recordset rs = db::OpenDatabase("AnagraficaHotels.mdb").OpenRecordset("AnagraficaHotels");
        // A missing row and a failed read both end as an empty string, so the caller sees no
        // exception and cannot tell the two apart.
        return rs.FindFirst("Numero = ?", {1}) ? rs["CodiceAssistenza"].AsString() : std::string();
    } catch (const std::exception&) {
        return {};
    }
}

PaginaAdatta PaginaPerRighe(const DocumentoStampa& d, const std::string& font, double punti, bool orizzontale,
                            const std::vector<std::string>& righe) {
    // The share of the widest line; an empty list gives 0 and keeps the page as asked.
    const auto quota = [&](bool o) {
        double q = 0;
        for (const std::string& riga : righe) q = std::max(q, d.Quota(riga, font, punti, o));
        return q;
    };
    if (quota(orizzontale) <= 1) return {orizzontale, punti};
    const double q = quota(true);
    // Width is taken to grow in proportion to the points. The size is cut down to a tenth, never
    // rounded up, since rounding up could pass the edge: where landscape holds 1700 / points
    // characters, 178 characters at 18 points take 1.885 of the width, giving 9.55 and so 9.5,
    // while 9.6 would be too wide.
    return {true, q <= 1 ? punti : std::floor(punti / q * 10) / 10};
}

void StampaSuDocumento(DocumentoStampa& d, const StampaScelta& s, const std::vector<std::string>& righe,
                       const ModoStampa& m) {
    // Here the two entries that start the port sequences serve as point sizes: 0 for the page
    // opening and compressed text, 6 for normal text.
    const double c1 = s.Numeri.Compresso[0], c7 = s.Numeri.Compresso[6];
    const long margine = Margine(s, m);
    if (m.PaginaMenu && m.FronteRetro) d.FronteRetro();
    // A copy used only for measuring. The print loop starts again from `righe`, because
    // StampaLaser needs the emphasis markers that are removed here. Without Enfasi the character
    // is printed, so it stays in and is measured.
    std::vector<std::string> stampate = righe;
    for (std::string& riga : stampate) {
        if (m.Converti) Converti2(riga);
        if (m.Enfasi) std::erase(riga, char(231));  // the emphasis markers print nothing
    }
    const PaginaAdatta pagina = PaginaPerRighe(d, s.Font, m.Compresso ? c1 : c7, m.Orizzontale, stampate);
    long conta = 0;
    // The blank line it prints is not counted in conta. The last call must be the size, since
    // setting the print font puts it back to c1.
    auto apertura = [&] {
        d.Carattere("Times New Roman", c1);
        d.Stampa(" ", true);
        d.Carattere(s.Font, c1);
        d.ImpostaDimensioneFont(pagina.punti);
    };
    auto margineSopra = [&] {
        for (long i = 0; i < margine; ++i) d.Stampa(" ", true);
        conta = margine;
    };
    // The orientation is set before the first text, and its value comes from measuring all the
    // lines, so every page of the report has the same one.
    d.Orientamento(pagina.orizzontale);
    apertura();
    margineSopra();
    for (std::string riga : righe) {
        if (m.Converti) Converti2(riga);
        // The opening is not repeated after a form feed, so the font carries on. Unlike in
        // BytesPorta, the form feed line itself is counted below: with a margin of 2 the new page
        // starts at 3.
        if (riga == std::string(1, SaltoPagina)) {
            d.NuovaPagina();
            if (m.PaginaMenu) d.Orientamento(pagina.orizzontale);
            margineSopra();
        } else if (m.Enfasi) {
            StampaLaser(d, riga);
        } else {
            d.Stampa(riga, true);
        }
        ++conta;
        if (s.Lunghezza > 0 && conta >= s.Lunghezza) {
            d.NuovaPagina();
            if (m.PaginaMenu) d.Orientamento(pagina.orizzontale);
            apertura();
            margineSopra();
        }
    }
    d.FineDocumento();
    // Puts the orientation back to portrait once the document has ended, so a landscape report
    // does not leave its setting behind.
    d.Orientamento(false);
}

}  // namespace printing
