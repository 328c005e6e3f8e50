// The reading process of the workbook reader: reads one workbook with the
// program's own readers and hands its worksheets back on its standard output
// (guests/libro_protocollo.h), then ends. ApriLibro starts it for every
// reading with its memory and processor time capped, so that what a library
// spends on a file, and whatever it forgets to free, ends with this process.
// It touches nothing but the file it is given: no data folder, no settings.
//   riviziv-libro <file>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>

#include "guests/libro_excel.h"
#include "guests/libro_protocollo.h"

namespace {

namespace P = guests::protocollo;

// Standard output through a buffer of its own: no allocation, so that a
// reading that ran out of memory can still say so.
class Uscita {
public:
    void Byte(char c) {
        if (n_ == sizeof b_) Svuota();
        b_[n_++] = c;
    }
    void Numero(uint32_t v) {
        for (int i = 0; i < 4; ++i) Byte(char(v >> (8 * i) & 0xFF));
    }
    void Testo(const std::string& s) {
        Numero(uint32_t(s.size()));
        for (size_t at = 0; at < s.size();) {
            if (n_ == sizeof b_) Svuota();
            const size_t k = std::min(sizeof b_ - n_, s.size() - at);
            std::memcpy(b_ + n_, s.data() + at, k);
            n_ += k, at += k;
        }
    }
    void Svuota() {
        for (size_t at = 0; at < n_;) {
            const ssize_t k = ::write(1, b_ + at, n_ - at);
            if (k < 0 && errno == EINTR) continue;
            if (k <= 0) ::_exit(3);  // the reader went away: nobody is left to tell
            at += size_t(k);
        }
        n_ = 0;
    }

private:
    char b_[64 << 10];
    size_t n_ = 0;
};

Uscita uscita;

void Leggi(const char* file) {
    std::string motivo;
    std::unique_ptr<guests::LibroExcel> libro = guests::ApriLibroQui(file, &motivo);
    if (!libro) {
        uscita.Byte(P::Rifiutato);
        uscita.Testo(motivo);
        return;
    }
    // Each text once: a shared string by its key, any other text as it comes.
    std::unordered_map<const void*, uint32_t> numeri;
    uint32_t testi = 0;
    const std::vector<std::string> fogli = libro->Fogli();
    for (size_t i = 0; i < fogli.size(); ++i) {
        if (!libro->ScegliFoglio(int(i + 1))) {
            uscita.Byte(P::FoglioIlleggibile);
            uscita.Testo(fogli[i]);
            uscita.Testo(libro->MotivoFoglio());
            continue;
        }
        uscita.Byte(P::Foglio);
        uscita.Testo(fogli[i]);
        libro->OgniCella([&](int riga, int colonna, const std::string& testo, const void* condivisa, bool perso) {
            uint32_t numero = testi;
            bool nuovo = true;
            if (condivisa) {
                const auto [it, inserito] = numeri.try_emplace(condivisa, testi);
                numero = it->second, nuovo = inserito;
            }
            if (nuovo) {
                uscita.Byte(P::Testo), uscita.Testo(testo), uscita.Byte(perso ? 1 : 0);
                ++testi;
            }
            uscita.Byte(P::Cella), uscita.Numero(uint32_t(riga)), uscita.Numero(uint32_t(colonna));
            uscita.Numero(numero);
        });
    }
    uscita.Byte(P::Fine);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    try {
        Leggi(argv[1]);
    } catch (const std::bad_alloc&) {
        // Out of memory under the cap: whatever was sent stands, then this.
        uscita.Byte(P::Memoria);
    } catch (const std::exception&) {
        uscita.Byte(P::Rifiutato);
        uscita.Testo("La lettura del file non è riuscita.");
    }
    uscita.Svuota();
    // No destructor and no exit handler runs: the libraries' leftovers go
    // with the process, and nothing it inherited is flushed or closed twice.
    ::_exit(0);
}
