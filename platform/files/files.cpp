#include "platform/files/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>

#include "platform/text/text.h"

namespace fs = std::filesystem;

namespace files {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

struct SplitName {
    bool absolute = false;
    std::vector<std::string> parts;  // 1252
};

SplitName Split(std::string_view name) {
    SplitName out;
    out.absolute = !name.empty() && IsSeparator(name[0]);
    size_t start = 0;
    for (size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || IsSeparator(name[i])) {
            if (i > start) out.parts.emplace_back(name.substr(start, i - start));
            start = i + 1;
        }
    }
    return out;
}

// The entry of `dir` named `part` ignoring case; the exact spelling wins.
std::optional<fs::path> FindEntry(const fs::path& dir, const std::string& part) {
    std::error_code ec;
    const fs::path exact = dir / text::ToUtf8(part);
    if (fs::exists(fs::symlink_status(exact, ec))) return exact;
    if (part == "." || part == "..") return std::nullopt;
    std::optional<fs::path> found;
    for (fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (!text::EqualsNoCase(text::FromUtf8(entry), part)) continue;
        // Several spellings on a case-sensitive disk: take the lowest, so the
        // choice never depends on directory order.
        if (!found || entry < found->filename().string()) found = dir / entry;
    }
    return found;
}

// Resolves as many leading components as exist; `resolved` counts them.
fs::path Walk(std::string_view name, size_t& resolved, size_t& total, SplitName& split) {
    split = Split(name);
    fs::path cur = split.absolute ? fs::path("/") : fs::path();
    total = split.parts.size();
    resolved = 0;
    for (const auto& part : split.parts) {
        auto next = FindEntry(cur, part);
        if (!next) break;
        cur = std::move(*next);
        ++resolved;
    }
    return cur;
}

bool WriteFd(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

fs::path TempBeside(const fs::path& target) {
    static std::atomic<unsigned> counter{0};
    return target.parent_path() / ("~" + target.filename().string() + "." + std::to_string(::getpid()) + "." +
                                   std::to_string(counter++) + ".tmp");
}

void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Puts the finished temporary file in the target's place: same mode as the
// file it replaces, flushed, renamed, folder flushed.
bool Commit(int fd, const fs::path& temp, const fs::path& target) {
    struct stat st{};
    if (::stat(target.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
    const bool ok = ::fsync(fd) == 0;
    if (::close(fd) != 0 || !ok || ::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(target.parent_path());
    return true;
}

}  // namespace

std::optional<fs::path> Resolve(std::string_view name) {
    size_t resolved, total;
    SplitName split;
    fs::path p = Walk(name, resolved, total, split);
    if (resolved != total || (total == 0 && !split.absolute)) return std::nullopt;
    return p;
}

bool Exists(std::string_view name) { return Resolve(name).has_value(); }

fs::path PathFor(std::string_view name) {
    size_t resolved, total;
    SplitName split;
    fs::path p = Walk(name, resolved, total, split);
    for (size_t i = resolved; i < total; ++i) p /= text::ToUtf8(split.parts[i]);
    return p;
}

std::optional<std::string> ReadAll(std::string_view name) {
    const auto path = Resolve(name);
    std::error_code ec;
    if (!path || fs::is_directory(*path, ec)) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<std::vector<std::string>> ReadLines(std::string_view name) {
    auto bytes = ReadAll(name);
    if (!bytes) return std::nullopt;
    std::string_view all = *bytes;
    std::string converted;
    const bool bom = all.starts_with("\xEF\xBB\xBF");
    if (bom) all.remove_prefix(3);
    if (bom || text::IsMultiByteUtf8(all)) {
        converted = text::FromUtf8(all);
        all = converted;
    }
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i] != '\r' && all[i] != '\n') continue;
        lines.emplace_back(all.substr(start, i - start));
        if (all[i] == '\r' && i + 1 < all.size() && all[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < all.size()) lines.emplace_back(all.substr(start));
    return lines;
}

bool WriteAll(std::string_view name, std::string_view bytes) {
    const fs::path target = PathFor(name);
    if (target.empty()) return false;
    const fs::path temp = TempBeside(target);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    if (!WriteFd(fd, bytes)) {
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    return Commit(fd, temp, target);
}

bool WriteLines(std::string_view name, const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& line : lines) {
        all += line;
        all += "\r\n";
    }
    return WriteAll(name, all);
}

bool AppendLine(std::string_view name, std::string_view line) {
    const fs::path target = PathFor(name);
    if (target.empty()) return false;
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const bool ok = WriteFd(fd, std::string(line) + "\r\n");
    return ::close(fd) == 0 && ok;
}

std::vector<std::string> List(std::string_view pattern) {
    const size_t cut = pattern.find_last_of("\\/");
    const std::string_view filePattern = cut == std::string_view::npos ? pattern : pattern.substr(cut + 1);
    fs::path folder(".");
    if (cut != std::string_view::npos) {
        // "\x" names the root; "Modelli\x" a subfolder.
        const auto resolved = cut == 0 ? std::optional<fs::path>("/") : Resolve(pattern.substr(0, cut));
        if (!resolved) return {};
        folder = *resolved;
    }
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeEc;
        if (!it->is_regular_file(typeEc)) continue;
        std::string name = text::FromUtf8(it->path().filename().string());
        if (text::MatchesPattern(name, filePattern)) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int c = text::CompareNoCase(a, b);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

bool Copy(std::string_view from, std::string_view to, bool overwrite) {
    const auto source = Resolve(from);
    std::error_code ec;
    if (!source || !fs::is_regular_file(*source, ec)) return false;
    const fs::path target = PathFor(to);
    if (fs::exists(target, ec)) {
        if (!overwrite) return false;
        if (fs::equivalent(*source, target, ec)) return true;
    }
    const fs::path temp = TempBeside(target);
    if (!fs::copy_file(*source, temp, ec)) {
        fs::remove(temp, ec);
        return false;
    }
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        fs::remove(temp, ec);
        return false;
    }
    return Commit(fd, temp, target);
}

bool Delete(std::string_view name) {
    const auto path = Resolve(name);
    if (!path) return true;
    std::error_code ec;
    fs::remove(*path, ec);
    return !fs::exists(fs::symlink_status(*path, ec));
}

bool MakeFolder(std::string_view name) {
    const fs::path path = PathFor(name);
    std::error_code ec;
    fs::create_directories(path, ec);
    return fs::is_directory(path, ec);
}

}  // namespace files
