#include "printing/Anteprima.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/files/files.h"
#include "platform/process/process.h"
#include "platform/text/text.h"
#include "printing/conversione.h"
#include "printing/file_stampa.h"
#include "printing/posta.h"

namespace printing {

namespace {

constexpr int32_t PrimaPagina = 20000, AltraPagina = 26000;
constexpr const char* FileSeparatori = "SeparatoreXLS.txt";
constexpr const char* TitoloExcel = "Esportazione Excel";

// Lines as stored, byte for byte: the box characters are not a text encoding.
std::optional<std::vector<std::string>> LeggiRighe(const std::string& nome) {
    const auto contenuto = files::ReadAll(nome);
    if (!contenuto) return std::nullopt;
    return files::SplitLines(*contenuto);
}

bool Cifra(const std::string& riga, long p) {  // p from 1; outside the line there is no digit
    return p >= 1 && p <= long(riga.size()) && riga[p - 1] >= '0' && riga[p - 1] <= '9';
}

bool TraCifre(const std::string& riga, long p) {
    return Cifra(riga, p - 1) && Cifra(riga, p + 1) && Cifra(riga, p + 2);
}

}  // namespace

void ApriAnteprima() { forms::App().Get<Anteprima>().Show(forms::vbModal); }

void Anteprima::Form_Load() {
    if (files::Exists(NomeFileStampa())) Apri();
}

void Anteprima::Apri() {
    auto righe = LeggiFileStampa();
    aperto_ = righe.has_value();
    righe_ = aperto_ ? std::move(*righe) : std::vector<std::string>{};
    posizione_ = 0;
}

void Anteprima::Chiudi() {
    aperto_ = false;
    righe_.clear();
    posizione_ = 0;
}

void Anteprima::Form_Unload(int&) { Chiudi(); }

void Anteprima::Form_Activate() {
    Disponi();
    if (!aperto_) {
        Unload();
        return;
    }
    RiempiPagina(PrimaPagina);
}

void Anteprima::RiempiPagina(int32_t limite) {
    CaratteriLetti = 0;
    inizioPagina_ = posizione_;
    std::string testo;
    while (posizione_ < righe_.size() && CaratteriLetti < limite) {
        RigaLetta = righe_[posizione_++];
        CaratteriLetti += int32_t(RigaLetta.size());
        std::string riga = RigaLetta;
        testo += ConvertiAccenti(riga) + "\r\n";
    }
    finePagina_ = posizione_;
    Text1->SetText(testo);
    AltrePagine = posizione_ < righe_.size() ? 1 : 0;
}

void Anteprima::Tasto_Click(int Index) {
    switch (Index) {
    case 0:
        Unload();
        break;
    case 1:
        if (Text1->Font().Size > 1) Text1->SetFontSize(Text1->Font().Size - 1);
        break;
    case 2:
        Text1->SetFontSize(Text1->Font().Size + 1);
        break;
    case 3:
        if (AltrePagine == 1) RiempiPagina(AltraPagina);
        Text1->SetFocus();
        break;
    case 4:
        Chiudi();
        Apri();
        RiempiPagina(AltraPagina);
        Text1->SetFocus();
        break;
    case 5:
        InviaEMail(Text1->Text());
        break;
    case 6:
        Salva();
        break;
    case 7:
        if (ConvertiXLS(NomeFileStampa())) {
            std::string errore;  // no program for CSV files: nothing to say
            process::CurrentLauncher().OpenDocument(NomeFileStampa() + ".csv", errore);
        }
        break;
    default:
        break;
    }
}

void Anteprima::Salva() {
    // The box holds one page: the lines of the file around it are kept, so
    // that saving a correction on one page does not drop the rest of the report.
    std::string contenuto;
    const size_t fine = std::min(finePagina_, righe_.size()), inizio = std::min(inizioPagina_, fine);
    const bool altre = inizio > 0 || fine < righe_.size();
    for (size_t i = 0; i < inizio; ++i) contenuto += righe_[i] + "\r\n";
    const std::string& testo = Text1->Text();
    contenuto += testo;
    if (!altre || testo.size() < 2 || testo.compare(testo.size() - 2, 2, "\r\n") != 0) contenuto += "\r\n";
    for (size_t i = fine; i < righe_.size(); ++i) contenuto += righe_[i] + "\r\n";
    Chiudi();
    if (files::WriteAll(NomeFileStampa(), contenuto)) {
        inizioPagina_ = inizio;
        finePagina_ = inizio + files::SplitLines(testo).size();
    } else {
        forms::MsgBox("Impossibile salvare il file " + NomeFileStampa() + ".", forms::vbOKOnly + forms::vbExclamation,
                      "Salva");
    }
    Apri();
}

void Anteprima::InviaEMail(const std::string&) { InviaPosta(PostaDaTesto(Text1->Text())); }

SeparatoriXLS LeggiSeparatoriXLS() {
    SeparatoriXLS s;
    const auto righe = files::ReadLines(FileSeparatori);
    if (!righe) return s;
    if (righe->size() > 0) s.SeparatoreCampi = (*righe)[0];
    if (righe->size() > 1) s.SeparatoreDecimali = (*righe)[1];
    if (righe->size() > 2) s.SimboloValuta = (*righe)[2];
    return s;
}

namespace {

// Whether a field is a number or an amount as the export writes them: a
// sign, digits, the decimal separator and the currency symbol, blanks around.
bool NumeroXLS(std::string campo, const SeparatoriXLS& s) {
    for (const std::string& parte : {s.SimboloValuta, s.SeparatoreDecimali, text::Trim(s.SeparatoreDecimali)}) {
        if (parte.empty()) continue;
        for (size_t p; (p = campo.find(parte)) != std::string::npos;) campo.erase(p, parte.size());
    }
    campo = text::Trim(campo);
    size_t i = 0;
    if (i < campo.size() && (campo[i] == '-' || campo[i] == '+')) ++i;
    if (i == campo.size()) return false;
    return campo.find_first_not_of("0123456789", i) == std::string::npos;
}

// A field holding the separator, a quote or a line break is quoted, doubling
// its quotes, so that the spreadsheet keeps it in its column. A text that a
// spreadsheet would take for a formula (a name typed as "=HYPERLINK(...)")
// starts with an apostrophe, which keeps it text; numbers stay numbers.
std::string CampoCSV(std::string campo, const SeparatoriXLS& s) {
    const size_t primo = campo.find_first_not_of(' ');
    if (primo != std::string::npos && std::string_view("=+-@\t\r").find(campo[primo]) != std::string_view::npos &&
        !NumeroXLS(campo, s))
        campo.insert(0, "'");
    const std::string& separatore = s.SeparatoreCampi;
    const bool quota = (!separatore.empty() && campo.find(separatore) != std::string::npos) ||
                       campo.find_first_of("\"\r\n") != std::string::npos;
    if (!quota) return campo;
    std::string r = "\"";
    for (const char c : campo) r += c == '"' ? std::string("\"\"") : std::string(1, c);
    return r + "\"";
}

}  // namespace

std::string RigaXLS(const std::string& riga, const SeparatoriXLS& s) {
    // The separators written for frames, by where they start in `out`: what
    // lies between them are the fields.
    std::string out;
    std::vector<size_t> separatori;
    const auto separa = [&] {
        separatori.push_back(out.size());
        out += s.SeparatoreCampi;
    };
    const long n = long(riga.size());
    for (long p = 1; p <= n; ++p) {
        const unsigned char c = static_cast<unsigned char>(riga[p - 1]);
        // "À", "Ù" and "´" in a name are letters, not frame corners.
        if (LetteraNonCornice(riga, size_t(p - 1))) {
            out += char(c);
            continue;
        }
        switch (c) {
        case 218: case 194: case 191: case 195: case 197: case 192: case 193: case 217: case 179: case '|':
            separa();
            break;
        case 180:
            if (p == n) separa();
            else out += ' ';
            break;
        case 196:
            out += ' ';
            break;
        case ',':
            if (TraCifre(riga, p)) {
                const size_t bianco = out.rfind(' ');
                if (bianco != std::string::npos && !s.SimboloValuta.empty()) out[bianco] = s.SimboloValuta[0];
                out += s.SeparatoreDecimali;
            } else {
                out += ' ';
            }
            break;
        case '.':
            if (!TraCifre(riga, p)) out += '.';
            break;
        case '-':
            out += Cifra(riga, p + 1) ? '-' : ' ';
            break;
        default:
            out += char(c);
        }
    }
    std::string csv;
    size_t da = 0;
    for (const size_t sep : separatori) {
        csv += CampoCSV(out.substr(da, sep - da), s) + s.SeparatoreCampi;
        da = sep + s.SeparatoreCampi.size();
    }
    return csv + CampoCSV(out.substr(da), s);
}

bool Anteprima::ConvertiXLS(const std::string& Testo) {
    const SeparatoriXLS s = LeggiSeparatoriXLS();
    const auto righe = LeggiRighe(Testo);
    if (!righe) {
        forms::MsgBox("Impossibile leggere il file " + Testo + ".", forms::vbOKOnly + forms::vbExclamation, TitoloExcel);
        return false;
    }
    std::string csv;
    for (const auto& r : *righe) csv += RigaXLS(r, s) + "\r\n";
    if (!files::WriteAll(Testo + ".csv", csv)) {
        forms::MsgBox("Impossibile scrivere il file " + Testo + ".csv: forse è ancora aperto nel foglio di calcolo.",
                      forms::vbOKOnly + forms::vbExclamation, TitoloExcel);
        return false;
    }
    return true;
}

}  // namespace printing
