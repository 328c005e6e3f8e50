#pragma once
// A line between the tests and the test server, which a test cuts as a
// network does.
#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <libpq-fe.h>

#include <atomic>
#include <cstdint>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// The test server's socket named by `connessione` (a server on a socket
// folder), and a socket listening in a new folder made from `modello` that
// stands between: `connessione` is then the connection string whose host is
// that folder, or empty when the server is not on a socket folder or the
// socket cannot listen.
struct PresaInMezzo {
    std::string server, cartella, connessione;
    int ascolto = -1;
};
inline PresaInMezzo ApriPresaInMezzo(const std::string& connessione, const char* modello) {
    PresaInMezzo p;
    PQconninfoOption* opzioni = PQconninfoParse(connessione.c_str(), nullptr);
    std::string host, porta = "5432";
    for (PQconninfoOption* o = opzioni; o && o->keyword; ++o) {
        if (!o->val) continue;
        if (std::string_view(o->keyword) == "host") host = o->val;
        if (std::string_view(o->keyword) == "port") porta = o->val;
    }
    PQconninfoFree(opzioni);
    if (host.empty() || host[0] != '/') return p;
    p.server = host + "/.s.PGSQL." + porta;
    std::string tmpl = modello;
    if (!::mkdtemp(tmpl.data())) return p;
    p.cartella = tmpl;
    p.ascolto = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", (p.cartella + "/.s.PGSQL." + porta).c_str());
    if (::bind(p.ascolto, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 || ::listen(p.ascolto, 8) != 0) return p;
    p.connessione = connessione + " host=" + p.cartella;  // the last host named is the one
    return p;
}

// A line to the test server (on a socket folder) that the test can cut, as a
// network outage does: from then on what the server sends is lost, and the
// first thing a client sends finds the line reset, as a server that has
// forgotten the session answers once the network is back.
class Linea {
public:
    explicit Linea(const std::string& connessione) {
        PresaInMezzo p = ApriPresaInMezzo(connessione, "/tmp/riviziv-linea-XXXXXX");
        server_ = p.server;
        cartella_ = p.cartella;
        ascolto_ = p.ascolto;
        connessione_ = p.connessione;
        if (!connessione_.empty()) filo_ = std::thread([this] { Passa(); });
    }
    ~Linea() {
        fine_ = true;
        if (filo_.joinable()) filo_.join();
        if (ascolto_ >= 0) ::close(ascolto_);
        if (!cartella_.empty()) std::filesystem::remove_all(cartella_);
    }
    // The server's connection through the line; empty when the server is not on a socket folder.
    const std::string& Connessione() const { return connessione_; }
    void Taglia() { tagliata_ = true; }
    // The network back: new connections go through again; those cut stay cut.
    void Riapri() { tagliata_ = false; }
    // Cuts only the connection that next sends a COMMIT, at that moment:
    // with `arriva` the COMMIT reaches the server first (done there, its
    // answer lost), otherwise it is lost with the line (never done). The
    // other connections go on, and new ones are let through.
    void TagliaAlCommit(bool arriva) {
        commitArriva_ = arriva;
        alCommit_ = true;
    }
    bool CommitTagliato() const { return !alCommit_ && commitVisto_; }
    // The server starting up (or shutting down): while `si`, every new
    // connection is refused with its words (SQLSTATE 57P03); those already
    // made go on.
    void InAvvio(bool si) { rifiuto_ = si ? Rifiuto::Avvio : Rifiuto::Nessuno; }
    // How a server restarting may refuse a new connection: with its words
    // while it starts up or shuts down, ending the session in its handshake
    // (a fast or immediate shutdown met midway), hanging up without a word,
    // or nothing listening at all between its stop and its start.
    enum class Rifiuto { Nessuno, Avvio, Spegnimento, Amministratore, Riattacca, NessunoAscolta };
    // Returns once the line listens, or not, as asked.
    void Rifiuta(Rifiuto r) {
        rifiuto_ = r;
        while (filo_.joinable() && ascolta_ == (r == Rifiuto::NessunoAscolta))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The server stops answering while its connections stay open, as a
    // paused server does: nothing goes through either way, and a new
    // connection waits unanswered. Riprendi lets all of it through again.
    void Sospendi() { sospesa_ = true; }
    void Riprendi() { sospesa_ = false; }
    // Stops as Sospendi at the moment a client sends `testo` (after the
    // server has it): a server paused in the middle of a statement.
    void SospendiAl(const std::string& testo) {
        std::lock_guard g(m_);
        alTesto_ = testo;
    }
    bool Sospesa() const { return sospesa_; }
    int Collegamenti() const { return collegamenti_; }

private:
    static int Presa() { return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0); }
    static sockaddr_un Indirizzo(const std::string& percorso) {
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::snprintf(a.sun_path, sizeof a.sun_path, "%s", percorso.c_str());
        return a;
    }
    static void Scrivi(int fd, const char* p, ssize_t n) {
        for (ssize_t w; n > 0 && (w = ::send(fd, p, static_cast<size_t>(n), MSG_NOSIGNAL)) > 0; p += w, n -= w) {
        }
    }
    static void Chiudi(int& fd) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    // The client's startup packet read, the server's refusal sent, and the
    // line closed, as a server that is starting up answers.
    static void Rifiuta(int cliente, Rifiuto r) {
        if (cliente < 0) return;
        char buf[1024];
        pollfd p{cliente, POLLIN, 0};
        if (::poll(&p, 1, 1000) > 0) (void)::read(cliente, buf, sizeof buf);
        if (r == Rifiuto::Riattacca) return Chiudi(cliente);
        const char* codice = r == Rifiuto::Amministratore ? "C57P01" : "C57P03";
        const char* parole = r == Rifiuto::Amministratore ? "Mterminating connection due to administrator command"
                             : r == Rifiuto::Spegnimento  ? "Mthe database system is shutting down"
                                                          : "Mthe database system is starting up";
        std::string campi;
        for (const char* campo : {"SFATAL", "VFATAL", codice, parole}) {
            campi += campo;
            campi += '\0';
        }
        campi += '\0';
        const std::uint32_t n = htonl(static_cast<std::uint32_t>(campi.size() + 4));
        std::string messaggio = "E";
        messaggio.append(reinterpret_cast<const char*>(&n), 4);
        messaggio += campi;
        Scrivi(cliente, messaggio.data(), static_cast<ssize_t>(messaggio.size()));
        Chiudi(cliente);
    }
    void Passa() {
        struct Capi {
            int cliente, server;
        };
        std::vector<Capi> capi;
        char buf[8192];
        const std::string presa = cartella_ + server_.substr(server_.rfind('/'));
        while (!fine_) {
            // Nothing listening: the socket taken away, and put back after.
            if ((rifiuto_ == Rifiuto::NessunoAscolta) != (ascolto_ < 0)) {
                if (ascolto_ >= 0) {
                    Chiudi(ascolto_);
                    ::unlink(presa.c_str());
                } else {
                    ascolto_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
                    const sockaddr_un a = Indirizzo(presa);
                    if (::bind(ascolto_, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 || ::listen(ascolto_, 8) != 0)
                        Chiudi(ascolto_);
                }
                ascolta_ = ascolto_ >= 0;
            }
            if (sospesa_) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            std::vector<pollfd> p{{ascolto_, POLLIN, 0}};
            for (const Capi& c : capi) {
                p.push_back({c.cliente, POLLIN, 0});
                p.push_back({c.server, POLLIN, 0});
            }
            if (::poll(p.data(), p.size(), 20) <= 0) continue;
            for (size_t i = 0; i < capi.size(); ++i) {
                Capi& c = capi[i];
                if (c.cliente >= 0 && p[1 + 2 * i].revents) {
                    const ssize_t n = ::read(c.cliente, buf, sizeof buf);
                    if (n <= 0 || tagliata_) {
                        Chiudi(c.cliente);
                        Chiudi(c.server);
                    } else if (alCommit_ && std::string_view(buf, static_cast<size_t>(n)).find("COMMIT") != std::string_view::npos) {
                        if (commitArriva_) Scrivi(c.server, buf, n);
                        Chiudi(c.cliente);
                        Chiudi(c.server);
                        commitVisto_ = true;
                        alCommit_ = false;
                    } else {
                        Scrivi(c.server, buf, n);
                        std::lock_guard g(m_);
                        if (!alTesto_.empty() &&
                            std::string_view(buf, static_cast<size_t>(n)).find(alTesto_) != std::string_view::npos) {
                            alTesto_.clear();
                            sospesa_ = true;
                        }
                    }
                }
                if (sospesa_) break;
                if (c.server >= 0 && p[2 + 2 * i].revents) {
                    const ssize_t n = ::read(c.server, buf, sizeof buf);
                    if (n <= 0) {
                        Chiudi(c.server);
                        if (!tagliata_) Chiudi(c.cliente);  // a word the client would have heard
                    } else if (!tagliata_) {
                        Scrivi(c.cliente, buf, n);
                    }
                }
            }
            if (ascolto_ < 0) continue;
            if (!sospesa_ && (p[0].revents & POLLIN) && rifiuto_ != Rifiuto::Nessuno) {
                Rifiuta(::accept4(ascolto_, nullptr, nullptr, SOCK_CLOEXEC), rifiuto_);
            } else if (!sospesa_ && (p[0].revents & POLLIN)) {
                Capi c{::accept4(ascolto_, nullptr, nullptr, SOCK_CLOEXEC), Presa()};
                const sockaddr_un a = Indirizzo(server_);
                if (c.cliente >= 0 && ::connect(c.server, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0) {
                    capi.push_back(c);
                    ++collegamenti_;
                } else {
                    Chiudi(c.cliente);
                    Chiudi(c.server);
                }
            }
        }
        for (Capi& c : capi) {
            Chiudi(c.cliente);
            Chiudi(c.server);
        }
    }

    std::string server_, cartella_, connessione_;
    int ascolto_ = -1;
    std::atomic<bool> fine_{false}, tagliata_{false}, alCommit_{false}, commitArriva_{false}, commitVisto_{false};
    std::atomic<Rifiuto> rifiuto_{Rifiuto::Nessuno};
    std::atomic<bool> ascolta_{true};
    std::atomic<int> collegamenti_{0};
    std::atomic<bool> sospesa_{false};
    std::mutex m_;
    std::string alTesto_;
    std::thread filo_;
};

