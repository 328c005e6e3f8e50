#pragma once
// Pointer clicks sent to the X server DISPLAY names through its XTest
// extension, as a real mouse makes them. Apart from the tests' Qt code: the
// X headers' macros (Bool, KeyPress, None...) clash with it.
namespace gui::prova {

class ClicX {
public:
    ClicX();  // connects to DISPLAY
    ~ClicX();
    ClicX(const ClicX&) = delete;
    ClicX& operator=(const ClicX&) = delete;

    // Connected, and the server has the XTest extension.
    bool Pronto() const { return pronto_; }
    // The pointer to (x, y) of the screen; the server has taken it when this returns.
    void Muovi(int x, int y);
    // The left button pressed and let go at once: both events reach the program
    // together, as from a quick click.
    void Clic();

private:
    void* display_ = nullptr;
    bool pronto_ = false;
};

}  // namespace gui::prova
