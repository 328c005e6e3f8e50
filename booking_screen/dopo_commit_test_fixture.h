#pragma once
// A write cut after its COMMIT: the server's sessions of this process ended
// once the server has done the COMMIT the line stopped at, and what the
// window says of it.
#include <gtest/gtest.h>

#include <libpq-fe.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "booking_screen/linea_test_fixture.h"
#include "core/modifica.h"
#include "platform/db/pg_attesa.h"
#include "platform/db/pg_blocchi.h"
#include "platform/db/pg_sessione.h"

namespace dopo_commit_prova {

using namespace linea_prova;

// The lost connection after the change: what the server does now, never
// that the operation may be repeated.
inline const std::string kDopo =
    "L'errore \\(3151 - Il collegamento al server dei dati indicato nel file ServerDati\\.txt si è interrotto"
    "[^\r\n]*\r\nIl server (risponde di nuovo e il collegamento viene ripreso\\.|per ora non risponde: [^\r\n]*)\\)"
    "\r\nsi è verificato dopo la registrazione ";

// The server's sessions of this process ended as soon as the server has
// done the COMMIT the line stopped at; then the line goes on, and the
// program reads the COMMIT's answer and, after it, the end of its session.
class ScritturaTagliata : public SchermoSuLinea {
protected:
    void TearDown() override {
        if (filo_.joinable()) filo_.join();
        SchermoSuLinea::TearDown();
    }
    bool Carica42(const std::function<void(TestDataFolder&)>& prepara, bool caricata = true) {
        if (!Prepara()) return false;
        if (prepara) prepara(data);
        data.add("CodiciVari.mdb", "CodiciVari", {{"NumeroHotel", 1}, {"Tipo", 4}, {"Sigla", "CON"}});
        ui.expectMsgBox("Numero assegnato : 42", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        Registra42();
        if (caricata) CaricataIntera(ui, *screen);
        return true;
    }
    // `risponde`: the server takes new sessions again at once; otherwise it
    // refuses them (starting up) until the test lets it answer.
    // `attesa`, when given, the bound on the waits from the moment the line
    // goes on: the COMMIT's answer is waited for under the bound it was
    // sent with, however long ending the sessions took.
    void FineDopoIlCommit(const char* al, bool risponde = true,
                          std::chrono::milliseconds attesa = std::chrono::milliseconds(0)) {
        std::vector<int> sessioni = db::pg::PidSessioniDati();
        sessioni.push_back(db::pg::PidConnessioneBlocchi());
        // The statement itself, as it ends its message (not a temporary
        // table's "ON COMMIT"); a value as the write sends it.
        const std::string testo(al);
        linea->SospendiAl(testo == "COMMIT" ? std::string("COMMIT", 7) : testo);
        filo_ = std::thread([this, sessioni, risponde, attesa] {
            for (int i = 0; i < 6000 && !linea->Sospesa(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            for (int pid : sessioni) {
                if (pid == 0) continue;
                Inattiva(pid);
                EndServerSession(TestServerBackend(), pid);
            }
            if (!risponde) linea->InAvvio(true);
            if (attesa.count() > 0) db::pg::ImpostaAttesaMassima(attesa);
            linea->Riprendi();
        });
    }
    void Attendi() {
        if (filo_.joinable()) filo_.join();
    }

private:
    // The session has done what it was sent (the COMMIT): idle on the server.
    static void Inattiva(int pid) {
        PGconn* c = PQconnectdb(TestServerBackend().c_str());
        const std::string p = std::to_string(pid);
        const char* valori[] = {p.c_str()};
        for (int i = 0; i < 6000 && PQstatus(c) == CONNECTION_OK; ++i) {
            PGresult* r = PQexecParams(c, "SELECT coalesce(state, '') FROM pg_stat_activity WHERE pid = $1::int", 1,
                                       nullptr, valori, nullptr, nullptr, 0);
            const bool inattiva = PQresultStatus(r) != PGRES_TUPLES_OK || PQntuples(r) == 0 ||
                                  std::string_view(PQgetvalue(r, 0, 0)) == "idle";
            PQclear(r);
            if (inattiva) break;
            ::usleep(10000);
        }
        PQfinish(c);
    }
    std::thread filo_;
};

}  // namespace dopo_commit_prova
