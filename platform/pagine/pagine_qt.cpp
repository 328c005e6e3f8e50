// Page output through Qt Print Support: CUPS queues by QPrinterInfo, pages
// painted with QPainter on a QPrinter (also for PDF files).
#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QString>

#include <algorithm>

#include "platform/pagine/pagine.h"
#include "platform/text/text.h"

namespace pagine {

namespace {

// Text passes between the program and Qt as UTF-8: Q turns the program's Windows-1252 into a
// QString, Da does the reverse.
QString Q(std::string_view cp1252) { return QString::fromStdString(text::ToUtf8(cp1252)); }
std::string Da(const QString& s) { return text::FromUtf8(s.toStdString()); }

// Painting needs a QGuiApplication. The program has one; a program without
// (a test, a benchmark) gets one, offscreen unless a platform is named.
bool AssicuraApplicazione() {
    // Qt allows one application object at a time. Where a plain QCoreApplication already exists
    // the cast gives null and the answer is false, since no QGuiApplication can be added beside
    // it.
    if (QCoreApplication* a = QCoreApplication::instance()) return qobject_cast<QGuiApplication*>(a) != nullptr;
    // Must come before the constructor below, where Qt picks its platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because QGuiApplication keeps references to argc and argv, which must stay valid as
    // long as it lives.
    static int argc = 1;
    static char nome[] = "riviziv";
    static char* argv[] = {nome, nullptr};
    new QGuiApplication(argc, argv);  // kept for the rest of the run
    return true;
}

// Shared by the free functions below. While `fissate` is set, that list replaces the system's
// queues and `cartella` is where their PDF files go. An unset `corrente` means not worked out yet,
// while an empty name in it means that no queue was found.
struct Stato {
    std::optional<std::vector<std::string>> fissate;
    std::filesystem::path cartella;
    std::optional<std::string> corrente;  // read from the system on first use
};
Stato& S() {
    static Stato s;
    return s;
}

// Orientation and font are kept in members, and Testo does the painting: Pagina starts the job or
// the pending page, then the text is drawn at x_, y_, in printer pixels from the corner of the
// printable area. A failure leaves ok_ false and errore_ filled; later texts then draw nothing,
// and Fine reports the reason.
class DocumentoQt final : public Documento {
public:
    DocumentoQt(const Destinazione& d, const std::string& coda, const std::filesystem::path& pdf)
        : printer_(QPrinter::HighResolution), orizzontale_(d.Orizzontale), fronteRetro_(d.FronteRetro) {
        if (!pdf.empty()) {
            printer_.setOutputFormat(QPrinter::PdfFormat);
            printer_.setOutputFileName(QString::fromStdString(pdf.string()));
            printer_.setPageSize(QPageSize(QPageSize::A4));
            nome_ = text::FromUtf8(pdf.string());
        } else {
            printer_.setPrinterName(Q(coda));
            nome_ = coda;
        }
        printer_.setDocName(Q(d.Titolo));
        // Puts the painter's origin at the corner of the margins instead of the sheet's, so that
        // 0, 0 is the first printable point.
        printer_.setFullPage(false);
        printer_.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        font_.setFamily(QStringLiteral("Courier New"));
        font_.setPointSizeF(10);
    }
    ~DocumentoQt() override {
        // Closes a job dropped without Fine, or one whose newPage failed, because Fine returns
        // before ending that one.
        if (painter_.isActive()) painter_.end();
    }

    void Carattere(const std::string& nome, double punti) override {
        font_.setFamily(Q(nome));
        if (punti > 0) font_.setPointSizeF(punti);
        Applica();
    }
    void Grassetto(bool attivo) override {
        font_.setBold(attivo);
        Applica();
    }
    double Punti() const override { return font_.pointSizeF(); }
    void Punti(double punti) override {
        if (punti <= 0) return;
        font_.setPointSizeF(punti);
        Applica();
    }
    void Orientamento(bool orizzontale) override { orizzontale_ = orizzontale; }
    void FronteRetro(bool attivo) override { fronteRetro_ = attivo; }

    void Testo(std::string_view testo, bool fineRiga) override {
        if (!Pagina()) return;
        const QFontMetricsF fm(font_, &printer_);
        // A line that would cross the bottom of the page goes to the next one.
        if (x_ == 0 && y_ > 0 && y_ + fm.lineSpacing() > altezza_) {
            // With a spacing of 100 on a height of 1050, ten lines bring y_ to 1000 and the
            // eleventh, needing 1100, breaks the page. The test on y_ > 0 lets a font taller than
            // the page print at the top instead of asking for yet another page.
            inSospeso_ = true;
            if (!Pagina()) return;
        }
        // Pieces of one line may differ in font: after spacings of 40 and 60 the next line starts
        // 60 lower. An empty text counts too, so an empty line still moves down.
        altezzaRiga_ = std::max(altezzaRiga_, fm.lineSpacing());
        if (!testo.empty()) {
            const QString s = Q(testo);
            // drawText takes the baseline; adding the ascent puts the top of the text at y_.
            painter_.drawText(QPointF(x_, y_ + fm.ascent()), s);
            x_ += fm.horizontalAdvance(s);
        }
        if (fineRiga) {
            y_ += altezzaRiga_;
            x_ = 0;
            altezzaRiga_ = 0;
        }
    }
    void Colonna(int colonna) override {
        // Measured from the margin, not from the last text: at an average width of 12, column 10
        // gives x_ = 120. A negative column counts as 0.
        x_ = std::max(0, colonna) * QFontMetricsF(font_, &printer_).averageCharWidth();
    }
    void NuovaPagina() override {
        if (!Inizia()) return;
        // Just a flag, so two breaks in a row with nothing printed between them make one new page.
        inSospeso_ = true;
    }
    double Quota(std::string_view testo, const std::string& nome, double punti, bool orizzontale) const override {
        // A copy, so that trying the other orientation leaves the printer's layout alone. Width
        // and text are both in printer pixels: a text of 3000 on a width of 2000 gives 1.5.
        QPageLayout pagina = printer_.pageLayout();
        pagina.setOrientation(orizzontale ? QPageLayout::Landscape : QPageLayout::Portrait);
        const qreal larghezza = pagina.paintRectPixels(printer_.resolution()).width();
        if (larghezza <= 0) return 0;
        QFont font = font_;
        font.setFamily(Q(nome));
        if (punti > 0) font.setPointSizeF(punti);
        return QFontMetricsF(font, &printer_).horizontalAdvance(Q(testo)) / larghezza;
    }
    bool Fine(std::string& errore) override {
        // A document with no text still gets its one page, or its failure to open. Pagina is not
        // called here, which is how a trailing page break gets dropped.
        Inizia();
        if (!ok_) {
            errore = errore_;
            return false;
        }
        if (!painter_.end()) {
            errore = "Impossibile completare la stampa su " + nome_ + ".";
            return false;
        }
        return true;
    }
    int Pagine() const override { return pagine_; }

private:
    // The job starts with the first thing printed, so that the orientation
    // and two-sided print set before it apply to the first page.
    bool Inizia() {
        if (iniziato_) return ok_;
        // Set before trying, so a failed start is not tried again.
        iniziato_ = true;
        printer_.setPageOrientation(orizzontale_ ? QPageLayout::Landscape : QPageLayout::Portrait);
        printer_.setDuplex(fronteRetro_ ? QPrinter::DuplexLongSide : QPrinter::DuplexNone);
        ok_ = painter_.begin(&printer_);
        if (!ok_) {
            errore_ = "Impossibile stampare su " + nome_ + ".";
            return false;
        }
        // Fonts chosen before the start reached font_ but not the painter, which was not active
        // yet.
        painter_.setFont(font_);
        pagine_ = 1;
        Misura();
        return true;
    }
    // A new page is begun only when something is printed on it: a page
    // break at the very end leaves no blank sheet.
    bool Pagina() {
        if (!Inizia()) return false;
        if (!inSospeso_) return true;
        inSospeso_ = false;
        // Must precede newPage, since a new orientation takes effect with the page that newPage
        // begins.
        printer_.setPageOrientation(orizzontale_ ? QPageLayout::Landscape : QPageLayout::Portrait);
        if (!printer_.newPage()) {
            ok_ = false;
            errore_ = "Impossibile stampare su " + nome_ + ".";
            return false;
        }
        ++pagine_;
        painter_.setFont(font_);
        Misura();
        return true;
    }
    void Misura() {
        x_ = y_ = 0;
        altezzaRiga_ = 0;
        // Measured for each page because the orientation may have changed: A4 with 10 mm margins
        // leaves 277 mm upright and 190 mm on its side.
        altezza_ = printer_.pageLayout().paintRectPixels(printer_.resolution()).height();
    }
    void Applica() {
        if (painter_.isActive()) painter_.setFont(font_);
    }

    QPrinter printer_;
    // Declared after printer_, so it is destroyed first; a painter must not outlive its device.
    QPainter painter_;
    QFont font_;
    std::string nome_;
    std::string errore_;
    bool orizzontale_, fronteRetro_;
    bool iniziato_ = false, ok_ = false, inSospeso_ = false;
    int pagine_ = 0;
    qreal x_ = 0, y_ = 0, altezza_ = 0, altezzaRiga_ = 0;
};

}  // namespace

bool Disponibile() { return true; }

std::vector<std::string> Stampanti() {
    if (S().fissate) return *S().fissate;
    std::vector<std::string> nomi;
    if (!AssicuraApplicazione()) return nomi;
    for (const QString& n : QPrinterInfo::availablePrinterNames()) nomi.push_back(Da(n));
    return nomi;
}

std::string StampanteCorrente() {
    Stato& s = S();
    if (!s.corrente) {
        const std::vector<std::string> nomi = Stampanti();
        std::string predefinita;
        if (!s.fissate && AssicuraApplicazione()) predefinita = Da(QPrinterInfo::defaultPrinterName());
        // Covers both a system default missing from the list and a fixed list, for which no
        // default is asked: the first queue is taken.
        if (std::find(nomi.begin(), nomi.end(), predefinita) == nomi.end())
            predefinita = nomi.empty() ? std::string() : nomi.front();
        s.corrente = predefinita;
    }
    return *s.corrente;
}

bool ScegliStampante(std::string_view nome) {
    for (const std::string& n : Stampanti())
        if (n == nome) {
            S().corrente = n;
            return true;
        }
    return false;
}

std::unique_ptr<Documento> Apri(const Destinazione& d, std::string& errore) {
    if (!AssicuraApplicazione()) {
        errore = "La stampa non è disponibile in questo programma.";
        return nullptr;
    }
    std::filesystem::path pdf = d.Pdf;
    const std::string coda = d.Stampante.empty() ? StampanteCorrente() : d.Stampante;
    if (pdf.empty()) {
        if (coda.empty()) {
            errore = "Nessuna stampante installata.";
            return nullptr;
        }
        if (S().fissate) {
            // A fixed list without a folder plays the part of queues that exist but cannot be
            // reached.
            if (S().cartella.empty()) {
                errore = "La stampante " + coda + " non è raggiungibile.";
                return nullptr;
            }
            pdf = S().cartella / (text::ToUtf8(coda) + ".pdf");
        }
    }
    // Nothing is opened yet: a file that cannot be made shows up at the first text or at Fine, not
    // here.
    return std::make_unique<DocumentoQt>(d, coda, pdf);
}

void FissaStampanti(std::optional<std::vector<std::string>> nomi, std::filesystem::path cartella) {
    S().fissate = std::move(nomi);
    S().cartella = std::move(cartella);
    // Forgets even a printer chosen by ScegliStampante, as it may not be in the new list.
    S().corrente.reset();
}

}  // namespace pagine
