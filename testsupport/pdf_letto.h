#pragma once
// Printed PDF files read back in tests with poppler-utils (pdftotext,
// pdfinfo, pdffonts), which scripts/install-deps.sh installs.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// What a shell command line writes on its standard output; "" when it cannot run.
inline std::string Comando(const std::string& riga) {
    std::string out;
    if (FILE* p = ::popen(riga.c_str(), "r")) {
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

// The text of each page of a PDF file as pdftotext lays it out (UTF-8).
inline std::vector<std::string> PagineTesto(const std::filesystem::path& pdf) {
    const std::string tutto = Comando("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null");
    std::vector<std::string> pagine;
    size_t inizio = 0;
    for (size_t ff; (ff = tutto.find('\f', inizio)) != std::string::npos; inizio = ff + 1)
        pagine.push_back(tutto.substr(inizio, ff - inizio));
    return pagine;
}

// Whether the first page of a PDF file is landscape: pdfinfo's "Page size:
// 841.89 x 595.276 pts (A4)", width above height.
inline bool PaginaOrizzontale(const std::filesystem::path& pdf) {
    const std::string info = Comando("pdfinfo '" + pdf.string() + "' 2>/dev/null");
    const size_t p = info.find("Page size:");
    if (p == std::string::npos) return false;
    double l = 0, a = 0;
    std::sscanf(info.c_str() + p, "Page size: %lf x %lf", &l, &a);
    return l > a;
}

}  // namespace testsupport
