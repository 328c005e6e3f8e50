#pragma once
// A program listening where a client looks for the data server's local
// socket (".s.PGSQL.5" in a folder of its own), answering every connection
// with `risposta` and then hanging up: a stand-in for something at that
// address that is not the data server.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

class PresaServer {
public:
    // `modello` is the mkdtemp pattern of the folder (clients quote it in
    // their messages); `risposta` gets each accepted connection.
    PresaServer(std::string modello, std::function<void(int)> risposta) : risposta_(std::move(risposta)) {
        if (!::mkdtemp(modello.data())) throw std::runtime_error("mkdtemp");
        cartella_ = modello;
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::snprintf(a.sun_path, sizeof a.sun_path, "%s", (cartella_ / ".s.PGSQL.5").c_str());
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 8) != 0)
            throw std::runtime_error("bind");
        filo_ = std::thread([this] {
            while (!fine_) {
                pollfd p{fd_, POLLIN, 0};
                if (::poll(&p, 1, 20) != 1) continue;
                const int c = ::accept(fd_, nullptr, nullptr);
                if (c < 0) continue;
                if (risposta_) risposta_(c);
                ::close(c);
            }
        });
    }
    PresaServer(const PresaServer&) = delete;
    PresaServer& operator=(const PresaServer&) = delete;
    ~PresaServer() {
        fine_ = true;
        filo_.join();
        ::close(fd_);
        std::filesystem::remove_all(cartella_);
    }
    // The connection string that reaches it; `altro` adds settings.
    std::string Connessione(const std::string& altro = "") const {
        return "host=" + cartella_.string() + " port=5 dbname=hotel" + altro;
    }

private:
    std::function<void(int)> risposta_;
    std::filesystem::path cartella_;
    int fd_ = -1;
    std::atomic<bool> fine_{false};
    std::thread filo_;
};
