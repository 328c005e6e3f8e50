#pragma once

// A base for what holds something while it lives (an action, a guard, a
// filter installed and taken out): such an object stands for that holding
// alone, so it is neither copied nor assigned.
class NonCopiabile {
protected:
    NonCopiabile() = default;
    ~NonCopiabile() = default;

public:
    NonCopiabile(const NonCopiabile&) = delete;
    NonCopiabile& operator=(const NonCopiabile&) = delete;
};
