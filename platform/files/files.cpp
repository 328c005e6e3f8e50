#include "platform/files/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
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

// "~name.pid.n.tmp" beside the file it will replace.
fs::path TempBeside(const fs::path& target) {
    static std::atomic<unsigned> counter{0};
    return target.parent_path() / ("~" + target.filename().string() + "." + std::to_string(::getpid()) + "." +
                                   std::to_string(counter++) + ".tmp");
}

// The writer's process id when `entry` is a temporary file for `name` (letter
// case ignored, as names are), else 0.
pid_t TempWriter(const std::string& entry, const std::string& name) {
    if (entry.size() < name.size() + 8 || entry[0] != '~' || !entry.ends_with(".tmp")) return 0;
    const std::string_view rest = std::string_view(entry).substr(0, entry.size() - 4);
    const size_t dotCounter = rest.rfind('.');
    if (dotCounter == std::string_view::npos || dotCounter == 0) return 0;
    const size_t dotPid = rest.rfind('.', dotCounter - 1);
    if (dotPid == std::string_view::npos || dotPid != name.size() + 1) return 0;
    const auto digits = [](std::string_view d) {
        return !d.empty() && d.size() <= 9 && std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const std::string_view pid = rest.substr(dotPid + 1, dotCounter - dotPid - 1);
    if (!digits(pid) || !digits(rest.substr(dotCounter + 1))) return 0;
    if (!text::EqualsNoCase(text::FromUtf8(rest.substr(1, name.size())), text::FromUtf8(name))) return 0;
    return static_cast<pid_t>(std::stol(std::string(pid)));
}

bool Running(pid_t pid) { return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM; }

// A writer killed between creating its temporary file and renaming it leaves
// the temporary file behind; the next writer of the same file takes it away.
// Left alone: the temporary file of a writer still running, unless it is older
// than a minute. A write takes milliseconds, so such a file belongs to a
// process that took over a dead writer's number, or to a writer stopped that
// long, whose rename then fails and is reported while the file stays whole.
void RemoveLeftoverTemps(const fs::path& target) {
    const std::string name = target.filename().string();
    const auto now = fs::file_time_type::clock::now();
    std::vector<fs::path> leftovers;
    std::error_code ec;
    for (fs::directory_iterator it(target.parent_path().empty() ? fs::path(".") : target.parent_path(), ec), end;
         !ec && it != end; it.increment(ec)) {
        const pid_t pid = TempWriter(it->path().filename().string(), name);
        if (pid <= 0) continue;
        std::error_code timeEc;
        const auto written = fs::last_write_time(it->path(), timeEc);
        if (!timeEc && Running(pid) && now - written < std::chrono::minutes(1)) continue;
        leftovers.push_back(it->path());
    }
    for (const fs::path& p : leftovers) fs::remove(p, ec);
}

// Puts the finished temporary file in the target's place, with the mode of the
// file it replaces. Not flushed to disk: these files hand settings and requests
// between programs and workstations, and none holds a booking, so after a power
// cut one may hold its previous content; a flush per file would make every save
// wait on the disk (a save writes a flag for every workstation).
bool Commit(int fd, const fs::path& temp, const fs::path& target) {
    struct stat st{};
    if (::stat(target.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
    if (::close(fd) != 0 || ::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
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
    RemoveLeftoverTemps(target);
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
    // One write: another writer's line goes before or after, never inside.
    const std::string whole = std::string(line) + "\r\n";
    ssize_t n;
    while ((n = ::write(fd, whole.data(), whole.size())) < 0 && errno == EINTR) {
    }
    const bool ok = n == static_cast<ssize_t>(whole.size());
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
    RemoveLeftoverTemps(target);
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
