#pragma once
// The two places a data folder's tables can live, seen alike by the copy
// tool (copia-archivi): the SQLite files of a folder, and the schemas of a
// server under a prefix. Each gives its logical files, their tables as
// stored, their rows in row-identity order, and takes rows with their
// identity kept. Rows travel as the engines store them (texts in UTF-8,
// Currency as ten-thousandths), never through the data layer's conversions.
//
// Names (files, tables, fields) are 1252, as the program holds them.
// Failures throw std::runtime_error with a 1252 message, or db::Error.
#include <libpq-fe.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/schema.h"

namespace copia_archivi {

// The current folder changed for a while: the data layer finds files there.
class CartellaCorrente {
public:
    explicit CartellaCorrente(const std::filesystem::path& p) : prima_(std::filesystem::current_path()) {
        std::filesystem::current_path(p);
    }
    ~CartellaCorrente() {
        std::error_code ec;
        std::filesystem::current_path(prima_, ec);
    }
    CartellaCorrente(const CartellaCorrente&) = delete;
    CartellaCorrente& operator=(const CartellaCorrente&) = delete;

private:
    std::filesystem::path prima_;
};

// A stored value: an engine's own kinds, nothing converted.
struct Valore {
    enum class Tipo { Null, Intero, Reale, Testo, Binario };
    Tipo tipo = Tipo::Null;
    long long intero = 0;
    double reale = 0;
    std::string testo;  // Testo: UTF-8 as stored; Binario: the bytes
};

struct Colonna {
    std::string nome;
    db::FieldType tipo;  // what the stored type name says (a Counter that is the row id: Counter)
};

struct Tabella {
    std::string nome;
    std::vector<Colonna> colonne;  // as stored, the hidden row identity left out
    // The column among `colonne` that is the row identity itself (a Counter
    // that is the whole key); "" when the identity is hidden (SQLite's rowid,
    // the server's "_rowid").
    std::string riga;
    bool conRiga = true;  // false: a server table made elsewhere, without any identity
    std::vector<std::string> chiave;  // the declared key's fields, in key order
    int Trova(const std::string& campo) const;  // letter case ignored; -1 when absent
};

// The table of that name (letter case ignored); nullptr when absent.
const Tabella* TrovaTabella(const std::vector<Tabella>& tabelle, const std::string& nome);

struct Riga {
    long long id = 0;
    std::vector<Valore> valori;
};

class LettoreRighe {
public:
    virtual ~LettoreRighe() = default;
    virtual bool Prossima(Riga& r) = 0;  // false past the last row
};

class ScrittoreRighe {
public:
    virtual ~ScrittoreRighe() = default;
    virtual void Aggiungi(const Riga& r) = 0;
    // Every row is in; without it the rows given are dropped.
    virtual void Fine() = 0;
};

class Archivi {
public:
    virtual ~Archivi() = default;
    // Where the files are, for messages: "nella cartella", "sul server".
    virtual const std::string& Dove() const = 0;
    // The logical files, sorted ignoring case.
    virtual std::vector<std::string> File() = 0;
    virtual bool Esiste(const std::string& file) = 0;
    // The files whose rebuild from the bookings (platform/db/ricostruzione.h)
    // was cut before its end, sorted ignoring case: whole or not, they are
    // to be made again by the program's next start.
    virtual std::vector<std::string> RicostruzioniInterrotte() = 0;
    // The file's tables in creation order; none when the file is missing.
    virtual std::vector<Tabella> Tabelle(const std::string& file) = 0;
    // The rows in row-identity order, values in the order of t.colonne.
    virtual std::unique_ptr<LettoreRighe> Leggi(const std::string& file, const Tabella& t) = 0;
    // Makes the file ready to take a copy of these tables, as the program
    // would make it: a missing file is created (a declared one with its
    // declared tables and indexes), then the tables and fields the model has
    // and the file lacks are added. Gives the file's tables after that.
    virtual std::vector<Tabella> Prepara(const std::string& file, const std::vector<Tabella>& modello) = 0;
    // Adds rows to an empty table of the file, each with its row identity.
    // `colonne`: the fields the rows give values for, in their order.
    virtual std::unique_ptr<ScrittoreRighe> Scrivi(const std::string& file, const Tabella& t,
                                                   const std::vector<std::string>& colonne) = 0;
};

// The SQLite files (*.mdb) of a folder, read through SQLite only (never as
// bytes: a live file's "-wal" and "-shm" are its data). Every file is read
// in one read transaction, kept until the object goes. A ".mdb" that is no
// SQLite database is left out, and named in Saltati().
class CartellaSqlite final : public Archivi {
public:
    explicit CartellaSqlite(std::filesystem::path cartella, std::string dove = "nella cartella");
    ~CartellaSqlite() override;
    CartellaSqlite(const CartellaSqlite&) = delete;
    CartellaSqlite& operator=(const CartellaSqlite&) = delete;

    const std::string& Dove() const override { return dove_; }
    std::vector<std::string> File() override;
    bool Esiste(const std::string& file) override;
    // Named by the marks the rebuild leaves beside the files.
    std::vector<std::string> RicostruzioniInterrotte() override;
    std::vector<Tabella> Tabelle(const std::string& file) override;
    std::unique_ptr<LettoreRighe> Leggi(const std::string& file, const Tabella& t) override;
    std::vector<Tabella> Prepara(const std::string& file, const std::vector<Tabella>& modello) override;
    std::unique_ptr<ScrittoreRighe> Scrivi(const std::string& file, const Tabella& t,
                                           const std::vector<std::string>& colonne) override;

    const std::vector<std::string>& Saltati();
    // The path of a file of the folder (letter case ignored); empty when missing.
    std::filesystem::path Percorso(const std::string& file) const;
    // Closes every file (so that they may be moved).
    void Chiudi();

private:
    sqlite3* Apri(const std::string& file, bool scrittura);
    void Elenca();

    std::filesystem::path cartella_;
    std::string dove_;
    bool elencati_ = false;
    std::vector<std::string> file_, saltati_;
    std::map<std::string, sqlite3*> aperti_;  // by folded name
};

// The files of a server under a prefix, on a connection the caller holds
// (reads need a transaction open: rows are read through cursors). The
// catalog and library must be installed before Prepara.
class ServerArchivi final : public Archivi {
public:
    ServerArchivi(PGconn* c, std::string prefisso);
    const std::string& Dove() const override { return dove_; }
    std::vector<std::string> File() override;
    bool Esiste(const std::string& file) override;
    // None: the server makes a file again in one change, which a cut takes
    // back whole (the file is then not there at all).
    std::vector<std::string> RicostruzioniInterrotte() override { return {}; }
    std::vector<Tabella> Tabelle(const std::string& file) override;
    std::unique_ptr<LettoreRighe> Leggi(const std::string& file, const Tabella& t) override;
    std::vector<Tabella> Prepara(const std::string& file, const std::vector<Tabella>& modello) override;
    std::unique_ptr<ScrittoreRighe> Scrivi(const std::string& file, const Tabella& t,
                                           const std::vector<std::string>& colonne) override;

private:
    bool Catalogo();
    PGconn* c_;
    std::string prefisso_;
    std::string dove_ = "sul server";
    int cursori_ = 0;
};

}  // namespace copia_archivi
