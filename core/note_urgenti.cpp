#include "core/note_urgenti.h"

#include <string>
#include <vector>

#include "core/globals.h"
#include "platform/db/db.h"
#include "platform/forms/forms.h"
#include "platform/text/text.h"

namespace core {

namespace {

constexpr int NoteForBox = 29;

// The booking's note with the gathered urgent notes in it. The gathered list
// only grows, so the part of it written by an earlier call is one of its
// line prefixes: that part is replaced by the whole list; when none is there
// the list goes below the note's own text.
std::string UnisciNote(const std::string& nota, const std::string& urgenti) {
    if (text::Trim(nota).empty()) return urgenti;
    std::vector<size_t> fini;  // end of each line of the list, after its CR LF
    for (size_t p = urgenti.find("\r\n"); p != std::string::npos; p = urgenti.find("\r\n", p + 2))
        fini.push_back(p + 2);
    for (auto f = fini.rbegin(); f != fini.rend(); ++f) {
        const std::string prefisso = urgenti.substr(0, *f);
        for (size_t at = nota.find(prefisso); at != std::string::npos; at = nota.find(prefisso, at + 1)) {
            if (at == 0 || nota[at - 1] == '\n')
                return nota.substr(0, at) + urgenti + nota.substr(at + prefisso.size());
        }
    }
    const bool aCapo = nota.size() >= 2 && nota.compare(nota.size() - 2, 2, "\r\n") == 0;
    return nota + (aCapo ? "" : "\r\n") + urgenti;
}

void Mostra(const std::string& testo) {
    forms::MsgBox(testo, forms::vbInformation + forms::vbOKOnly, "Informazioni urgenti");
}

}  // namespace

void MostraNoteUrgenti(int16_t tipo, int32_t codice) {
    Globals& g = G();
    {
        db::Recordset note = db::OpenDatabase("Note_Abituali.mdb").OpenRecordset("Note_Abituali");
        std::string box;
        int conta = 0;
        const char* criterio = "NumeroHotel = 1 and Tipo = ? and CodiceCliente = ?";
        for (note.FindFirst(criterio, {tipo, codice}); !note.NoMatch(); note.FindNext(criterio, {tipo, codice})) {
            if (note["Urgente"].AsLong() != 1) continue;
            const std::string riga = note["Nota"].AsString() + "\r\n";
            box += riga;
            g.NoteUrgentiCliente += riga;
            if (++conta == NoteForBox) {
                Mostra(box + "...(segue)\r\n");
                box.clear();
                conta = 0;
            }
        }
        if (box > " ") Mostra(box);
    }
    if (text::Trim(g.NoteUrgentiCliente).empty()) return;

    db::Recordset rs =
        db::OpenDatabase(g.PrefissoStagione + "Note_Prenotazione.mdb").OpenRecordset("Note_Prenotazione");
    std::string nota;
    if (rs.FindFirst("NumeroHotel = ? and NumeroPrenotazione = ?", {g.NumeroHotel, g.NumeroPrenotazione})) {
        nota = rs["Notes"].AsString();
        rs.Edit();
    } else {
        rs.AddNew();
    }
    rs["NumeroHotel"] = g.NumeroHotel;
    rs["NumeroPrenotazione"] = g.NumeroPrenotazione;
    rs["Notes"] = UnisciNote(nota, g.NoteUrgentiCliente);
    rs.Update();
}

void CopiaMailDaNote(int16_t tipo) {
    static const char* const registri[] = {"ClientiAbituali", "DitteAbituali", "AgenzieAbituali"};
    if (tipo < NotaCliente || tipo > NotaAgenzia) return;  // only these registers carry an Email field
    const std::string tabella = registri[tipo - 1];
    {
        db::Recordset note = db::OpenDatabase("Note_Abituali.mdb").OpenRecordset("Note_Abituali");
        db::Recordset registro = db::OpenDatabase(tabella + ".mdb").OpenRecordset(tabella);
        const char* criterio = "NumeroHotel = 1 and Tipo = ? and NumeroNota = ?";
        for (note.FindFirst(criterio, {tipo, NotaEmail}); !note.NoMatch(); note.FindNext(criterio, {tipo, NotaEmail})) {
            if (!registro.FindFirst("NumeroHotel = 1 and Codice = ?", {note["CodiceCliente"].AsLong()})) continue;
            registro.Edit();
            registro["Email"] = text::LCase(note["Nota"].AsString());
            registro.Update();
        }
    }
    forms::MsgBox("Trasferimento terminato!", forms::vbOKOnly, "Copia mail");
}

}  // namespace core
