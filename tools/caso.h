#pragma once
// A small generator of our own for the data folders the tools make: the
// standard distributions differ from one library to another, and a folder
// made from a seed must not.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace strumenti {

class Caso {
public:
    explicit Caso(uint64_t seme) : s_(0x9E3779B97F4A7C15ull ^ seme) {}

    // A whole number from 0 to n - 1 (n > 0), of n's type.
    template <class N>
    N operator()(N n) {
        return static_cast<N>(Prossimo() % static_cast<uint64_t>(n));
    }

    // An index drawn with the given weights.
    size_t Pesato(const std::vector<int>& pesi) {
        int totale = 0;
        for (int p : pesi) totale += p;
        int x = (*this)(totale);
        for (size_t i = 0; i < pesi.size(); ++i)
            if ((x -= pesi[i]) < 0) return i;
        return pesi.size() - 1;
    }

private:
    uint64_t Prossimo() {
        uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    uint64_t s_;
};

}  // namespace strumenti
