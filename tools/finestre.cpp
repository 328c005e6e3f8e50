#include "tools/finestre.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "availability/DettaglioDispo.h"
#include "availability/Disponibilita.h"
#include "booking_records/AltreInfoPreno.h"
#include "booking_records/AltriDati.h"
#include "booking_records/CambiaHotel.h"
#include "booking_records/CambioCamera.h"
#include "booking_records/CosaCercare.h"
#include "booking_records/FilesPreno.h"
#include "booking_records/InsSegmenti.h"
#include "booking_records/NotePreno.h"
#include "booking_records/Sottoconti.h"
#include "booking_records/Vendite.h"
#include "booking_screen/RIVizivNDT.h"
#include "charges/ArranPreno.h"
#include "core/CodIns.h"
#include "core/Operatore.h"
#include "core/copia_programma.h"
#include "core/globals.h"
#include "customers/ArchClienti.h"
#include "companies/ArchAgenzie.h"
#include "companies/ArchDitte.h"
#include "customers/ImportaCliXLS.h"
#include "customers/NoteAbituali.h"
#include "customers/PasswdPrivacy.h"
#include "customers/StoricoNoteP.h"
#include "customers/privacy.h"
#include "customers/ScontoAbituali.h"
#include "deposits/CaparreDitta.h"
#include "deposits/CaparrePreno.h"
#include "gui/qt_helpers.h"
#include "gui/qt_text.h"
#include "guests/ARBG.h"
#include "guests/ListaClientiPreno.h"
#include "guests/PPPasti.h"
#include "guests/SelGrpExcel.h"
#include "platform/db/db.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/text/text.h"
#include "printing/Anteprima.h"
#include "printing/Anteprima1.h"
#include "printing/MenuStampa.h"
#include "printing/file_stampa.h"
#include "printing/Stampa.h"
#include "printing/UtilitaStampe1.h"
#include "quotes/AnagrPreventivi.h"
#include "quotes/Preventivi.h"
#include "seasonal_pricing/ArranPreno2.h"
#include "seasonal_pricing/ArranPersonale.h"
#include "seasonal_pricing/SupplCamere.h"
#include "settings/ArchCodici.h"
#include "settings/ArchListini.h"
#include "settings/Colori.h"

namespace finestre {

namespace {

using core::G;

// A booking to show the booking windows on: the first room line of hotel 1
// when the folder has one (the demo data folder), else a booking of no rows.
struct Esempio {
    int32_t numero = 123456;  // six digits: titles that show the number at their widest
    std::string camera = "101", tipo = "DBL", dal, al, arrangiamento = "BB";
    int persone = 2;
};

std::string DataVideo(const std::string& aaaammgg) {
    if (aaaammgg.size() < 8) return {};
    return aaaammgg.substr(6, 2) + "/" + aaaammgg.substr(4, 2) + "/" + aaaammgg.substr(0, 4);
}

Esempio CercaEsempio() {
    Esempio e;
    e.dal = e.al = DataVideo(files::TodayYYYYMMDD());
    db::Recordset rs =
        db::OpenDatabase("Camere_Prenotazione.mdb")
            .OpenRecordset("SELECT * FROM Camere_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione > ?",
                           {1, 0});
    if (rs.Eof()) return e;
    e.numero = int32_t(rs["NumeroPrenotazione"].AsLong());
    e.camera = text::Trim(rs["NumeroCamera"].AsString());
    e.tipo = text::Trim(rs["TipoCamera"].AsString());
    e.dal = DataVideo(rs["DataArrivo"].AsString());
    e.al = DataVideo(rs["DataPartenza"].AsString());
    e.arrangiamento = text::Trim(rs["Trattamento"].AsString());
    e.persone = int(rs["NumeroPersone"].AsLong());
    return e;
}

// What every booking window reads: the hotel, the booking, the operator.
Esempio Prenotazione() {
    Esempio e = CercaEsempio();
    G().NumeroHotel = 1;
    G().NumeroPrenotazione = e.numero;
    G().OperatoreCorrente = "DEMO";
    return e;
}

// Sets one line (from 1) of the installation's parameter file, keeping the others.
void ImpostaParametro(int riga, const std::string& valore) {
    std::vector<std::string> righe = files::ReadLines("Parametri.txt").value_or(std::vector<std::string>{});
    if (int(righe.size()) < riga) righe.resize(riga, "N");
    righe[riga - 1] = valore;
    files::WriteLines("Parametri.txt", righe);
}

template <class F>
F& Apri() {
    return forms::App().Get<F>();
}

using Apertura = std::function<forms::Form&()>;

// A window that reads nothing but the shared values of a booking (or none).
template <class F>
Apertura Semplice(bool prenotazione = true) {
    return [prenotazione]() -> forms::Form& {
        if (prenotazione) Prenotazione();
        return Apri<F>();
    };
}

// The arrangement sheets open on the room row of the sample booking.
template <class F>
Apertura SuCamera() {
    return []() -> forms::Form& {
        const Esempio e = Prenotazione();
        auto& g = G();
        g.CameraPreno = e.camera;
        g.TipoCameraPreno = e.tipo;
        g.DataDalArrangiamento = e.dal;
        g.DataAlArrangiamento = e.al;
        g.ArrangiamentoPreno = e.arrangiamento;
        return Apri<F>();
    };
}

std::vector<Window> Elenco() {
    std::vector<Window> v;
    auto variante = [&v](const std::string& form, const std::string& caso, Apertura apri) {
        v.push_back({caso.empty() ? form : form + " " + caso, form, std::move(apri)});
    };
    auto add = [&variante](const std::string& form, Apertura apri) { variante(form, "", std::move(apri)); };
    // The booking screen moves two fields into the address's place when the
    // installation keeps the address on the customer cards (parameter 38).
    for (const bool carte : {false, true})
        variante("RIVizivNDT", carte ? "indirizzo sulle carte" : "", [carte]() -> forms::Form& {
            ImpostaParametro(38, carte ? "S" : "N");
            auto& f = Apri<booking_screen::RIVizivNDT>();
            forms::App().SetMainForm(&f);
            return f;
        });
    add("ArranPreno", SuCamera<charges::ArranPreno>());
    add("ArranPreno2", SuCamera<seasonal_pricing::ArranPreno2>());
    add("ArranPersonale", []() -> forms::Form& {  // a quote with a composition, or the dialog closes
        G().NumeroHotel = 1;
        G().NumeroPreventivo = 1;
        db::Recordset rs = db::OpenDatabase("ArrangiamentoPersonale.mdb").OpenRecordset("ArrangiamentoPersonale");
        if (!rs.FindFirst("NumeroHotel = ? and Preventivo = ?", {1, 1})) {
            rs.AddNew();
            rs["NumeroHotel"] = 1;
            rs["Preventivo"] = 1;
            rs["NumeroPrenotazione"] = 0;
            rs["CodiceCliente"] = 0;
            rs["CodiceVoce"] = 1;
            rs["Descrizione"] = "PENSIONE COMPLETA";
            rs["Quantita"] = 1;
            rs["Pacchetto"] = 1;
            rs.Update();
        }
        return Apri<seasonal_pricing::ArranPersonale>();
    });
    for (const int ditta : {1, 0})
        variante("SupplCamere", ditta > 0 ? "" : "camere", [ditta]() -> forms::Form& {
            G().NumeroHotel = 1;
            auto& f = Apri<seasonal_pricing::SupplCamere>();
            f.CodiceAnagrafica = ditta;
            return f;
        });
    add("CambiaHotel", Semplice<booking_records::CambiaHotel>(false));
    add("Disponibilita", Semplice<availability::Disponibilita>(false));
    add("DettaglioDispo", []() -> forms::Form& {  // the arrival day of a booking, every room type
        const Esempio e = Prenotazione();
        G().CriteriRicerca.CercaData = "Totali";
        G().CriteriRicerca.CercaCliente = "";
        G().CriteriRicerca.CercaDitta = e.dal;
        return Apri<availability::DettaglioDispo>();
    });
    add("NotePreno", Semplice<booking_records::NotePreno>());
    add("AltriDati", Semplice<booking_records::AltriDati>());
    add("FilesPreno", Semplice<booking_records::FilesPreno>());
    add("Vendite", Semplice<booking_records::Vendite>());
    add("InsSegmenti", []() -> forms::Form& {
        const Esempio e = Prenotazione();
        files::WriteLines(core::NomeFileSegmenti(), {std::to_string(e.numero), "0"});
        return Apri<booking_records::InsSegmenti>();
    });
    add("Sottoconti", Semplice<booking_records::Sottoconti>());
    add("AltreInfoPreno", Semplice<booking_records::AltreInfoPreno>());
    add("CosaCercare", Semplice<booking_records::CosaCercare>(false));
    add("CambioCamera", []() -> forms::Form& {
        const Esempio e = Prenotazione();
        auto& f = Apri<booking_records::CambioCamera>();
        f.DataSchermo = e.dal;
        f.CameraSchermo = e.camera;
        return f;
    });
    add("CaparrePreno", Semplice<deposits::CaparrePreno>());
    add("CaparreDitta", []() -> forms::Form& {
        Prenotazione();
        G().CodiceDittaCaparre = 1;
        G().DittaCaparre = "DITTA DIMOSTRATIVA SRL";
        return Apri<deposits::CaparreDitta>();
    });
    add("Anteprima", []() -> forms::Form& {  // a report in the print file, or the preview closes at once
        printing::ScriviFileStampa({"\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF", "\xB3" "ROSSI \xB3 1.234,56\xB3", "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9"});
        return Apri<printing::Anteprima>();
    });
    // The print menu and the list preview close at once without a report or a printer row of hotel 1.
    auto stampaPronta = [] {
        printing::ScriviFileStampa({"\xB3" "ROSSI \xB3 1.234,56\xB3"});
        db::Recordset rs = db::OpenDatabase("Stampanti.mdb").OpenRecordset("Stampanti");
        if (rs.FindFirst("NumeroHotel = ?", {1})) return;
        rs.AddNew();
        rs["Numero"] = 1;
        rs["NumeroHotel"] = 1;
        rs["Destinazione"] = "FILE";
        rs["Linea"] = "stampa.prn";
        rs["TipoStampa"] = "0";
        rs.Update();
    };
    add("MenuStampa", [stampaPronta]() -> forms::Form& {
        stampaPronta();
        return Apri<printing::MenuStampa>();
    });
    add("Anteprima1", [stampaPronta]() -> forms::Form& {
        stampaPronta();
        return Apri<printing::Anteprima1>();
    });
    add("UtilitaStampe1", []() -> forms::Form& {  // a list with a few entries, so the grid shows rows
        G().NumeroElencoStampe = 3;
        files::WriteLines("QXUtils3.txt", {"Elenco clienti,Clienti.stp", "Scheda prenotazione,Scheda.st2",
                                           "Calcolatrice,EuroC.exe"});
        return Apri<printing::UtilitaStampe1>();
    });
    add("Stampa", [stampaPronta]() -> forms::Form& {  // a definition on the code table, or the dialog closes
        stampaPronta();
        G().NomeStampa = "Comuni";
        files::WriteLines("Comuni.stp", {std::string("0,Province,") + settings::FileCodici(2) + ",CodiciVari,",
                                         "1,Sigla,,,Sigla,6,N,S,", "2,Descrizione,,,Descrizione,30,N,S,"});
        return Apri<printing::Stampa>();
    });
    add("ArchListini", Semplice<settings::ArchListini>(false));
    add("Colori", Semplice<settings::Colori>(false));
    add("ArchClienti", Semplice<customers::ArchClienti>(false));
    add("ArchDitte", Semplice<companies::ArchDitte>(false));
    add("ArchAgenzie", Semplice<companies::ArchAgenzie>(false));
    add("Preventivi", Semplice<quotes::Preventivi>(false));
    add("AnagrPreventivi", Semplice<quotes::AnagrPreventivi>(false));
    add("ScontoAbituali", Semplice<customers::ScontoAbituali>(false));
    add("ImportaCliXLS", Semplice<customers::ImportaCliXLS>(false));
    add("PasswdPrivacy", []() -> forms::Form& {  // asking: option "P" and a password stored
        G().CodiceAssistenza = "P";
        customers::ImpostaPasswordPrivacy("privacy");
        return Apri<customers::PasswdPrivacy>();
    });
    add("NoteAbituali", []() -> forms::Form& {  // on a customer of the register, or the dialog closes
        db::Recordset rs = db::OpenDatabase("ClientiAbituali.mdb").OpenRecordset("ClientiAbituali");
        if (!rs.FindFirst("NumeroHotel = ?", {1})) {
            rs.AddNew();
            rs["NumeroHotel"] = 1;
            rs["Codice"] = 1;
            rs["CognomeNome"] = "ROSSI MARIO";
            rs.Update();
            rs.FindFirst("NumeroHotel = ?", {1});
        }
        auto& f = Apri<customers::NoteAbituali>();
        f.TipoCodice = 1;
        f.CodiceAnagrafica = int32_t(rs["Codice"].AsLong());
        return f;
    });
    add("StoricoNoteP", []() -> forms::Form& {
        Prenotazione();
        return Apri<customers::StoricoNoteP>();
    });
    add("SelGrpExcel", Semplice<guests::SelGrpExcel>(false));
    // The code archive shows other fields, lists and captions for each code type.
    for (int tipo : {0, 1, 2, 3, 4, 5, 6, 7, 15})
        variante("ArchCodici", std::to_string(tipo), [tipo]() -> forms::Form& {
            G().TipoCodice = int16_t(tipo);
            return Apri<settings::ArchCodici>();
        });
    add("Operatore", []() -> forms::Form& {
        G().CodiceAssistenza = "P";  // the installation asks for the operator
        return Apri<core::Operatore>();
    });
    add("CodIns", Semplice<core::CodIns>(false));
    add("ListaClientiPreno", Semplice<guests::ListaClientiPreno>());
    add("PPPasti", []() -> forms::Form& {
        const Esempio e = Prenotazione();
        G().NumeroPianoPasti = e.numero;
        G().TipoPianoPasti = "P";
        return Apri<guests::PPPasti>();
    });
    add("ARBG", []() -> forms::Form& {
        const Esempio e = Prenotazione();
        files::WriteLines(core::NomeFilePersoneEta(),
                          {std::to_string(e.persone), std::to_string(e.numero), e.tipo, e.camera});
        return Apri<guests::ARBG>();
    });
    return v;
}

std::string Q(const QString& s) { return s.toStdString(); }

std::string Rect(const QRect& r) {
    std::ostringstream o;
    o << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    return o.str();
}

// Controls that overlap on purpose, by their names as describe() gives them, with
// the reason. Frames hold their controls (a frame's controls are not its
// siblings), and controls stacked to be shown one at a time are never shown
// together (only visible controls are compared), so neither needs a place here.
struct Voluta {
    std::string a, b, perche;
};
const std::vector<Voluta> Volute = {
    {"RIVizivNDT.SSFrame1(1)", "RIVizivNDT.SSFrame1(2)",
     "the booking screen's two room frames share one 15-twip seam as designed; a frame's border "
     "is drawn inside its box, so the borders never meet"},
};

bool Voluto(const forms::Control& a, const forms::Control& b) {
    const std::string x = a.describe(), y = b.describe();
    return std::any_of(Volute.begin(), Volute.end(),
                       [&](const Voluta& v) { return (x == v.a && y == v.b) || (x == v.b && y == v.a); });
}

// A control and its widget.
struct Posto {
    const forms::Control* c;
    QWidget* w;
};

QString Shown(QString s) {
    s.remove(QLatin1Char('\r'));
    return s;
}

// The width the longest line of `text` takes, trailing blanks left out (they show nothing).
int Advance(const QFontMetrics& fm, const QString& text) {
    int w = 0;
    for (QString line : text.split(QLatin1Char('\n'))) {
        while (!line.isEmpty() && line.back().isSpace()) line.chop(1);
        w = std::max(w, fm.horizontalAdvance(line));
    }
    return w;
}

// A heading: a fixed-pitch label right above a list box and as wide, whose text
// holds the titles of the list's columns. Its text runs on past the list's right
// edge exactly as the list's lines do; the list scrolls sideways to show them.
bool Intestazione(const Posto& label, const std::vector<Posto>& shown) {
    if (label.c->kind() != forms::Kind::Label || !QFontInfo(label.w->font()).fixedPitch()) return false;
    const QRect l = label.w->geometry();
    return std::any_of(shown.begin(), shown.end(), [&](const Posto& s) {
        const QRect r = s.w->geometry();
        return s.c->kind() == forms::Kind::ListBox && s.w->parentWidget() == label.w->parentWidget() &&
               std::abs(r.left() - l.left()) <= 2 && std::abs(r.top() - (l.bottom() + 1)) <= 3 &&
               l.width() >= r.width() - 4;
    });
}

void TestoCheSta(const forms::Control& c, QWidget* w, bool intestazione, std::vector<std::string>& faults) {
    const QFontMetrics fm(w->font());
    auto fault = [&](const std::string& text, int need, int have, const char* what) {
        std::ostringstream o;
        o << c.describe() << " \"" << text << "\": " << what << " needs " << need << " px, has " << have;
        faults.push_back(o.str());
    };
    switch (c.kind()) {
        case forms::Kind::Label: {
            auto* l = static_cast<QLabel*>(w);
            const QString t = Shown(l->text());
            if (t.trimmed().isEmpty()) return;
            QRect cr = l->contentsRect();
            const int indent = l->indent() >= 0      ? l->indent()
                               : l->frameWidth() > 0 ? fm.horizontalAdvance(QLatin1Char('x')) / 2
                                                     : 0;
            cr.adjust(l->margin() + indent, l->margin(), -l->margin(), -l->margin());
            if (l->wordWrap()) {
                const QRect br = fm.boundingRect(QRect(0, 0, cr.width(), 100000), Qt::TextWordWrap, t);
                if (br.width() > cr.width()) fault(Q(t), br.width(), cr.width(), "a word");
                if (br.height() > cr.height()) fault(Q(t), br.height(), cr.height(), "its lines' height");
            } else {
                const int need = Advance(fm, t);
                if (need > cr.width() && !intestazione) fault(Q(t), need, cr.width(), "width");
                const int lines = int(t.count(QLatin1Char('\n'))) + 1;
                const int tall = lines * fm.height();
                if (tall > cr.height()) fault(Q(t), tall, cr.height(), "height");
            }
            return;
        }
        case forms::Kind::CommandButton: {
            auto* b = static_cast<QPushButton*>(w);
            const QString t = gui::StripMnemonic(Shown(b->text()));
            if (t.trimmed().isEmpty()) return;
            QStyleOptionButton opt;
            opt.initFrom(b);
            const int margin = b->style()->pixelMetric(QStyle::PM_ButtonMargin, &opt, b) +
                               2 * b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, b);
            const int need = Advance(fm, t) + margin;
            if (need > b->width()) fault(Q(t), need, b->width(), "width");
            const int lines = int(t.count(QLatin1Char('\n'))) + 1;
            const int tall = lines * fm.height() + 2 * b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, b);
            if (tall > b->height()) fault(Q(t), tall, b->height(), "height");
            return;
        }
        case forms::Kind::CheckBox:
        case forms::Kind::OptionButton: {
            auto* b = static_cast<QAbstractButton*>(w);
            if (b->text().trimmed().isEmpty()) return;
            const QSize need = b->sizeHint();
            if (need.width() > b->width()) fault(Q(b->text()), need.width(), b->width(), "width");
            if (fm.height() > b->height()) fault(Q(b->text()), fm.height(), b->height(), "height");
            return;
        }
        case forms::Kind::Frame: {
            auto* f = static_cast<gui::FrameWidget*>(w);
            const QString t = gui::StripMnemonic(f->title());
            if (t.trimmed().isEmpty()) return;
            // The caption is drawn from 8 px with 2 px of clearing on each side, inside the border.
            const int need = 8 + Advance(fm, t) + 4 + 2;
            if (need > f->width()) fault(Q(t), need, f->width(), "width");
            return;
        }
        case forms::Kind::TextBox:
        case forms::Kind::ComboBox: {
            // A field shows one line of its font inside its frame.
            if (c.kind() == forms::Kind::TextBox && c.MultiLine()) return;
            const int frame = w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
            const int tall = fm.height() + 2 * frame;
            if (tall > w->height()) fault(Q(gui::ToQ(c.Text())), tall, w->height(), "a line of its font");
            return;
        }
        default:
            return;
    }
}

// The area of its parent a control must keep to: the window's client area, the
// inside of a frame's border below the line its caption sits on, a picture's area.
QRect Area(QWidget* parent, QWidget* window) {
    if (parent == window) return window->rect();
    if (auto* f = dynamic_cast<gui::FrameWidget*>(parent)) {
        const QFontMetrics fm(f->font());
        return f->rect().adjusted(2, fm.height() / 2 + 2, -2, -2);
    }
    return parent->rect();
}

}  // namespace

const std::vector<Window>& All() {
    static const std::vector<Window> all = Elenco();
    return all;
}

// ---- The quiet driver ------------------------------------------------------------------

int QuietDriver::MsgBox(const std::string& prompt, int buttons, const std::string& title) {
    shown.push_back(text::ToUtf8("MsgBox \"" + title + "\": " + prompt));
    switch (buttons & 7) {
        case forms::vbOKCancel:
        case forms::vbRetryCancel:
        case forms::vbYesNoCancel:
            return forms::vbCancel;
        case forms::vbYesNo:
            return forms::vbNo;
        case forms::vbAbortRetryIgnore:
            return forms::vbIgnore;
        default:
            return forms::vbOK;
    }
}

bool QuietDriver::InputBox(const std::string& prompt, const std::string& title, const std::string&, std::string&) {
    shown.push_back(text::ToUtf8("InputBox \"" + title + "\": " + prompt));
    return false;
}

std::optional<std::string> QuietDriver::FileDialog(const forms::FileDialogRequest& request) {
    shown.push_back(text::ToUtf8("FileDialog \"" + request.title + "\""));
    return std::nullopt;
}

std::optional<forms::Color> QuietDriver::ColorDialog(forms::Color) {
    shown.push_back("ColorDialog");
    return std::nullopt;
}

std::optional<std::string> QuietDriver::PrinterDialog(const std::vector<std::string>&, const std::string&) {
    shown.push_back("PrinterDialog");
    return std::nullopt;
}

void QuietDriver::RunModal(forms::Form& form) {
    // Returning at once closes the dialog: the window that opened it goes on.
    shown.push_back("Dialog " + form.Name());
}

// ---- The layout check --------------------------------------------------------------------

std::vector<std::string> LayoutFaults(const gui::QtDriver& driver, const forms::Form& form) {
    std::vector<std::string> faults;
    QWidget* window = driver.window(form);
    if (!window) return {form.Name() + " is not shown"};

    const int outerWidth = driver.px(form.Width()), outerHeight = driver.px(form.Height());
    if (outerWidth > kScreenWidth || outerHeight > kScreenHeight)
        faults.push_back("the window is " + std::to_string(outerWidth) + "x" + std::to_string(outerHeight) +
                         " px, the screen " + std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight));
    const int title = QFontMetrics(TitleFont()).horizontalAdvance(window->windowTitle()) + kTitleBarExtra;
    if (form.BorderStyle() != 0 && title > outerWidth)
        faults.push_back("the title \"" + Q(window->windowTitle()) + "\" needs " + std::to_string(title) +
                         " px of title bar, the window is " + std::to_string(outerWidth) + " px wide");

    std::vector<Posto> shown;
    for (const forms::Control* c : form.Controls()) {
        if (c->kind() == forms::Kind::Timer) continue;
        QWidget* w = driver.widget(*c);
        if (!w) continue;
        if (w->isVisibleTo(window)) {
            shown.push_back({c, w});
        } else {
            // A control the window shows later (a pick list, one of controls stacked on
            // purpose) must show its text then: its place is the code's to give.
            TestoCheSta(*c, w, false, faults);
        }
    }

    for (const Posto& s : shown) {
        // The fonts the program names must be there, or every measure below is wrong.
        const QString wanted = gui::ToQFont(s.c->Font()).family(), got = QFontInfo(s.w->font()).family();
        if (wanted != got) faults.push_back(s.c->describe() + ": font " + Q(wanted) + " shows as " + Q(got));

        const QRect area = Area(s.w->parentWidget(), window);
        if (!area.contains(s.w->geometry()))
            faults.push_back(s.c->describe() + " at " + Rect(s.w->geometry()) + " leaves its area " + Rect(area));
        if (auto* f = dynamic_cast<gui::FrameWidget*>(s.w->parentWidget()); f && !f->title().isEmpty()) {
            const QFontMetrics fm(f->font());
            const QRect caption(8, 0, fm.horizontalAdvance(gui::StripMnemonic(f->title())) + 4, fm.height());
            if (caption.intersects(s.w->geometry()))
                faults.push_back(s.c->describe() + " covers the caption of " + s.c->Container()->describe());
        }
        TestoCheSta(*s.c, s.w, Intestazione(s, shown), faults);
    }

    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const Posto &a = shown[i], &b = shown[j];
            if (a.w->parentWidget() != b.w->parentWidget()) continue;
            if (a.c->kind() == forms::Kind::Line || b.c->kind() == forms::Kind::Line) continue;
            if (!a.w->geometry().intersects(b.w->geometry()) || Voluto(*a.c, *b.c)) continue;
            faults.push_back(a.c->describe() + " at " + Rect(a.w->geometry()) + " overlaps " + b.c->describe() +
                             " at " + Rect(b.w->geometry()));
        }
    return faults;
}

}  // namespace finestre
