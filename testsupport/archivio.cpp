/*
 * Turns the database files into lines of text and compares two such states. A test takes
 * StatoArchivio before and after an operation and passes both to DifferenzeArchivio, where a
 * changed row appears twice, as a "- " line and a "+ " line.
 */
#include "testsupport/archivio.h"

#include <algorithm>

#include "platform/db/db.h"
#include "platform/text/text.h"

std::vector<std::string> StatoArchivio() {
    std::vector<std::string> out;
    for (const std::string& file : db::ListFiles("*.mdb")) {
        if (text::EqualsNoCase(file, "Ripristino.mdb")) continue;
        db::Database d = db::OpenDatabase(file);
        for (const std::string& tabella : d.TableNames()) {
            std::vector<std::string> righe;
            for (db::Recordset rs = d.OpenRecordset(tabella); !rs.Eof(); rs.MoveNext()) {
                if (tabella == "Monitor" && text::Trim(rs["Codice"].AsString()).empty() &&
                    text::Trim(rs["Uso"].AsString()).empty())
                    continue;
                if (tabella == "DisponibilitàTipi") {
                    // A counter field counts as nothing taken when it holds only blanks and zeros,
                    // or is empty; one other character in the four fields keeps the row.
                    const auto zero = [&](const char* c) {
                        return rs[c].AsString().find_first_not_of(" 0") == std::string::npos;
                    };
                    if (zero("Occupate") && zero("Confermate") && zero("Opzionate") && zero("Allotment")) continue;
                }
                std::string riga = file + "/" + tabella + ":";
                for (const std::string& campo : rs.Fields()) riga += " " + campo + "=" + rs[campo].AsString();
                righe.push_back(riga);
            }
            // Sorted so that the order in which a table returns its rows does not affect the
            // state.
            std::sort(righe.begin(), righe.end());
            out.insert(out.end(), righe.begin(), righe.end());
        }
    }
    return out;
}

std::vector<std::string> DifferenzeArchivio(const std::vector<std::string>& prima, const std::vector<std::string>& dopo) {
    std::vector<std::string> out;
    for (const auto& r : prima)
        if (std::find(dopo.begin(), dopo.end(), r) == dopo.end()) out.push_back("- " + r);
    for (const auto& r : dopo)
        if (std::find(prima.begin(), prima.end(), r) == prima.end()) out.push_back("+ " + r);
    return out;
}
