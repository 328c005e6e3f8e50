#pragma once
// The group and customer workbooks are read through this small reader: no
// spreadsheet program is driven and no macro ever runs. Old binary ".xls"
// workbooks and ".xlsx" ones are both read; the kind is told by the file's
// content, not by its name. ApriLibro reads the file in a process of its own
// whose memory and time are capped, and keeps what it hands back; tests put
// their own reader in its place with ImpostaLettoreExcel.
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace guests {

class LibroExcel {
public:
    virtual ~LibroExcel() = default;
    // The text of a cell of the current worksheet (the first one until
    // ScegliFoglio; none, every cell "", when the first cannot be read, whose
    // reason MotivoFoglio then gives), as the spreadsheet shows it (numbers
    // without ".0", dates DD/MM/YYYY, without the hour a date cell may hold);
    // "" for an empty cell. Letters Windows-1252 lacks come as their nearest
    // ones.
    virtual std::string Cella(std::string_view colonna, int riga) = 0;
    // The worksheets' names in tab order; chart sheets are not counted, so a
    // name's position is the position ScegliFoglio takes.
    virtual std::vector<std::string> Fogli() { return {"Foglio1"}; }
    // Makes the worksheet at this 1-based position current; false when there
    // is none (the current one stays).
    virtual bool ScegliFoglio(int posizione) { return posizione == 1; }
    // The last row of the current worksheet that may hold a cell: no row
    // past it holds one. 0 for a worksheet without cells.
    virtual int UltimaRiga() = 0;

    // Each cell of the current worksheet that holds something, with its text
    // as Cella gives it (1-based row, 0-based column). `condivisa` is the same
    // non-null key for cells that show one stored text (a shared string), so
    // that the text is handed on once; `perso` tells that it lost characters.
    using VisitaCella =
        std::function<void(int riga, int colonna, const std::string& testo, const void* condivisa, bool perso)>;
    virtual void OgniCella(const VisitaCella&) {}

    // The cells read through Cella whose text could not be kept whole (a
    // character with no near letter in Windows-1252 became "?"), as "C5", in
    // the order first read. The window that imports names them to the user.
    const std::vector<std::string>& CelleNonConservate() const { return nonConservate_; }
    // Why the last ScegliFoglio that failed could not read its worksheet, in
    // a sentence for the user; "" when there is nothing to add.
    const std::string& MotivoFoglio() const { return motivoFoglio_; }

protected:
    // For the readers: the cell just read lost characters.
    void NonConservata(std::string_view colonna, int riga);
    void NotaMotivoFoglio(std::string motivo) { motivoFoglio_ = std::move(motivo); }

private:
    std::string motivoFoglio_;
    std::vector<std::string> nonConservate_;
    std::set<std::string> giaNotate_;
};

// nullptr when the workbook cannot be opened.
using ApriLibroExcel = std::function<std::unique_ptr<LibroExcel>(const std::filesystem::path&)>;

// nullptr puts the file readers back. Returns the reader in use before.
ApriLibroExcel ImpostaLettoreExcel(ApriLibroExcel apri);
// The workbook as read by a process of its own whose memory and time are
// capped (libro_separato.cpp); what it handed back is held here, each text
// once, until the result is dropped. A sheet's damage refuses that sheet,
// not the workbook: a road that reads the first sheet chooses it and says
// why it cannot. nullptr when the workbook cannot be opened, none of its
// sheets can be read (the first one's reason given) or its reading went past
// a cap; `motivo`, when given, then holds why in a sentence for the user. A
// stand-in reader gives no reason.
std::unique_ptr<LibroExcel> ApriLibro(const std::filesystem::path& file, std::string* motivo = nullptr);

// The readers themselves, in this very process and with no cap of their own
// but the .xlsx expansion limit: for the reading process and the readers'
// tests. nullptr when the workbook cannot be opened, `motivo` saying why.
std::unique_ptr<LibroExcel> ApriLibroQui(const std::filesystem::path& file, std::string* motivo = nullptr);

// Whether the file is an OLE2 compound file, as an old binary workbook is;
// everything else is tried as a zip of XML parts.
bool Composto(const std::filesystem::path& file);

// The message that names the cells read from `libro` whose text could not be
// kept whole; "" when there are none.
std::string AvvisoCelleNonConservate(const LibroExcel& libro);

// Column letters ("A", "AB") as a 0-based index; -1 when not letters or
// beyond the 16384 columns a sheet can have.
int IndiceColonna(std::string_view lettere);

}  // namespace guests
