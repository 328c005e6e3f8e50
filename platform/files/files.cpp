#include "platform/files/files.h"
#include "platform/files/current_folder.h"
#include "platform/files/noted.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <unordered_map>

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

// ---- Folder listings --------------------------------------------------------------
// A name that is missing, or spelt with other letter case, needs the folder's
// listing. Listings are kept and used again while the folder is unchanged:
// each look-up stats the folder (one call instead of a listing), and any entry
// added, removed or renamed there, by this process or by another workstation,
// gives the folder a new modification time. Two changes within one tick of the
// file system's clock share a time, so a listing taken too soon after the
// folder's last change may lack a second change of that tick: while it
// changed that recently, each look-up reads the folder for itself and nothing
// is kept (git's "racy" rule). A name found in a kept listing is checked on
// the disk before it is returned.

std::string Folded(std::string_view name1252) {
    std::string out(name1252);
    for (char& c : out) c = static_cast<char>(text::FoldCase(static_cast<unsigned char>(c)));
    return out;
}

bool Ascii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A name on the disk (UTF-8) as the program holds it (1252); most are plain ASCII.
std::string NameFromDisk(std::string_view entry) { return Ascii(entry) ? std::string(entry) : text::FromUtf8(entry); }

// The names in a folder, "." and ".." left out, with what readdir knows of
// their type (DT_UNKNOWN when it does not say). False when it cannot be read.
std::atomic<long long> folderReads{0}, fileReads{0}, folderAsks{0};

template <typename F>
bool ForEachEntry(const fs::path& folder, F&& each) {
    DIR* d = ::opendir(folder.c_str());
    if (!d) return false;
    ++folderReads;
    errno = 0;
    while (const struct dirent* e = ::readdir(d)) {
        const std::string_view name(e->d_name);
        if (name != "." && name != "..") each(name, e->d_type);
        errno = 0;
    }
    const bool ok = errno == 0;
    ::closedir(d);
    return ok;
}

struct Listing {
    struct stat folder{};  // as the folder was when listed
    std::unordered_map<std::string, std::string> byName;  // folded 1252 name -> entry, UTF-8
    std::vector<std::string> temps;  // entries "~....tmp" (see RemoveLeftoverTemps)
    // Every entry as read (UTF-8) with its type as readdir told it, for
    // List within an action; DT_UNKNOWN for one the process made since.
    std::vector<std::pair<std::string, unsigned char>> entries;
    bool quiet = false;       // taken when the folder's last change was safely past
    bool twoSpellings = false;  // some name is there under two spellings (a case-sensitive disk)
    long long action = 0;     // the action it serves whatever the folder's stamp, 0 none
    // What List found for a pattern in these entries, while they stay as
    // they are; only answers that needed no stat (every match a plain file).
    std::vector<std::pair<std::string, std::vector<std::string>>> matches;
};

// ---- The action under way ----------------------------------------------------------
// Per thread: each thread's actions are its own. The number tags the
// listings taken for the action; an action that goes on after one within it
// gets a new number, so that it lists again what a long dialog may have
// seen change.
std::atomic<long long> lastAction{0};
struct ActionState {
    std::vector<long long> numbers;
    std::unordered_map<std::string, int> written;  // folded last name part -> writes
    long long folderOf = 0;  // the action `folder` was asked in, 0 none
    std::string folder;
};
// Never destroyed: a window unloaded while the program's statics are torn
// down still opens and ends an action.
ActionState& State() {
    thread_local ActionState* state = new ActionState;
    return *state;
}

long long CurrentAction() { return State().numbers.empty() ? 0 : State().numbers.back(); }

bool Unchanged(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec && a.st_size == b.st_size;
}

// How long after a folder's last change a listing may still miss a change
// stamped with the same time. Local disks stamp with the kernel's clock, in
// ticks of its coarse clock; any other file system (a network share, whose
// server stamps with its own clock, or one keeping seconds or two) gets two
// seconds: workstations whose clocks differ by more than that are not served.
std::chrono::nanoseconds RacyWindow(const fs::path& folder) {
    struct statfs info{};
    if (::statfs(folder.c_str(), &info) == 0) {
        switch (static_cast<unsigned long>(info.f_type)) {
        case EXT4_SUPER_MAGIC:
        case XFS_SUPER_MAGIC:
        case BTRFS_SUPER_MAGIC:
        case TMPFS_MAGIC:
        case F2FS_SUPER_MAGIC:
        case OVERLAYFS_SUPER_MAGIC: {
            struct timespec res{};
            ::clock_getres(CLOCK_REALTIME_COARSE, &res);
            const auto tick = std::chrono::seconds(res.tv_sec) + std::chrono::nanoseconds(res.tv_nsec);
            return std::max<std::chrono::nanoseconds>(2 * tick, std::chrono::milliseconds(20));
        }
        default: break;
        }
    }
    return std::chrono::seconds(2);
}

std::chrono::nanoseconds Since(const struct timespec& now, const struct timespec& then) {
    return std::chrono::seconds(now.tv_sec - then.tv_sec) + std::chrono::nanoseconds(now.tv_nsec - then.tv_nsec);
}

class Listings {
public:
    // The kept listing of `folder` (whose stat is `st`): within an action, the
    // one taken for it; else one the folder is unchanged since; else a new
    // one when it can be kept (always, within an action); else nullptr: the
    // folder changed too recently, and the caller reads it for itself.
    Listing* Of(const fs::path& folder, const struct stat& st) {
        const long long action = CurrentAction();
        const auto key = std::make_pair(st.st_dev, st.st_ino);
        auto it = kept_.find(key);
        if (it != kept_.end()) {
            Listing& l = it->second;
            if (action != 0 && l.action == action) return &l;
            if (l.quiet && Unchanged(l.folder, st)) {
                l.action = action;
                return &l;
            }
        }
        struct timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);  // before reading: a change after this may be missing
        const auto age = Since(now, st.st_mtim);
        const bool quiet = age.count() >= 0 && age >= Window(folder, st.st_dev);
        if (!quiet && action == 0) {
            if (it != kept_.end()) kept_.erase(it);
            return nullptr;
        }
        // The folder is read once. When it holds what a kept listing holds,
        // entry by entry (as after a save whose own files made the folder's
        // stamp recent), that listing is kept with what was worked out from
        // it; otherwise a new one is made from what was read.
        Listing* old = it != kept_.end() ? &it->second : nullptr;
        std::vector<std::pair<std::string, unsigned char>> entries;
        if (old) entries.reserve(old->entries.size());
        size_t same = 0;  // leading entries read as the kept listing has them
        const bool read = ForEachEntry(folder, [&](std::string_view entry, unsigned char type) {
            // An entry this process made itself is kept with its type unknown
            // (DT_UNKNOWN): the folder now tells it.
            if (old && same == entries.size() && same < old->entries.size() && old->entries[same].first == entry &&
                (old->entries[same].second == type || old->entries[same].second == DT_UNKNOWN)) {
                old->entries[same].second = type;
                ++same;
                entries.emplace_back();  // a place only: the kept entry stands for it
                return;
            }
            if (old && same == entries.size())
                for (size_t i = 0; i < same; ++i) entries[i] = old->entries[i];
            entries.emplace_back(entry, type);
        });
        if (!read) {
            if (old) kept_.erase(it);
            return nullptr;
        }
        if (old && same == entries.size() && same == old->entries.size()) {
            old->folder = st;
            old->quiet = quiet;
            old->action = action;
            return old;
        }
        if (old && same == entries.size())  // the kept entries, and fewer than it holds
            for (size_t i = 0; i < same; ++i) entries[i] = old->entries[i];
        if (old) kept_.erase(it);
        Listing l;
        l.folder = st;
        l.quiet = quiet;
        l.action = action;
        for (const auto& [entry, type] : entries) {
            if (entry.starts_with('~') && entry.ends_with(".tmp")) l.temps.emplace_back(entry);
            auto [at, added] = l.byName.try_emplace(Folded(NameFromDisk(entry)), entry);
            // Several spellings on a case-sensitive disk: the lowest, so the
            // choice never depends on directory order.
            if (!added) {
                l.twoSpellings = true;
                if (entry < at->second) at->second = entry;
            }
        }
        l.entries = std::move(entries);
        if (kept_.size() >= 64) kept_.clear();
        return &kept_.emplace(key, std::move(l)).first->second;
    }
    void Forget(const struct stat& st) { kept_.erase(std::make_pair(st.st_dev, st.st_ino)); }
    // This process made (`present`) or removed the entry `entry` of the
    // folder whose stat is `st`: a listing kept for the action under way
    // takes it in; any other is no longer what the folder holds.
    void Changed(const struct stat& st, const std::string& entry, bool present) {
        auto it = kept_.find(std::make_pair(st.st_dev, st.st_ino));
        if (it == kept_.end()) return;
        Listing& l = it->second;
        const long long action = CurrentAction();
        if (action == 0 || l.action != action) {
            kept_.erase(it);
            return;
        }
        const bool temp = entry.starts_with('~') && entry.ends_with(".tmp");
        const std::string folded = Folded(NameFromDisk(entry));
        l.matches.clear();
        // A file made again over one of its name (written whole, then
        // renamed) keeps its place, as the folder keeps it.
        const auto kept = std::find_if(l.entries.begin(), l.entries.end(), [&](const auto& e) { return e.first == entry; });
        if (present && kept != l.entries.end()) kept->second = DT_UNKNOWN;
        else if (present) l.entries.emplace_back(entry, DT_UNKNOWN);
        else if (kept != l.entries.end()) l.entries.erase(kept);
        if (present) {
            auto [at, added] = l.byName.try_emplace(folded, entry);
            if (!added && at->second != entry) {
                l.twoSpellings = true;
                if (entry < at->second) at->second = entry;
            }
            if (temp && std::find(l.temps.begin(), l.temps.end(), entry) == l.temps.end()) l.temps.push_back(entry);
            return;
        }
        if (temp) std::erase(l.temps, entry);
        const auto at = l.byName.find(folded);
        if (at == l.byName.end() || at->second != entry) return;
        // Another spelling of the name may still be there: only the folder says.
        if (l.twoSpellings) kept_.erase(it);
        else l.byName.erase(at);
    }
    std::mutex mutex;

private:
    std::chrono::nanoseconds Window(const fs::path& folder, dev_t dev) {
        auto it = windows_.find(dev);
        if (it == windows_.end()) it = windows_.emplace(dev, RacyWindow(folder)).first;
        return it->second;
    }
    std::map<std::pair<dev_t, ino_t>, Listing> kept_;
    std::map<dev_t, std::chrono::nanoseconds> windows_;
};

Listings& Kept() {
    static Listings* listings = new Listings;  // never destroyed, as State()
    return *listings;
}

fs::path Folder(const fs::path& dir) { return dir.empty() ? fs::path(".") : dir; }

// This process made or removed `target`: the listing of its folder is told,
// and the action counts a write of that name.
void NotedHere(const fs::path& target, bool present) {
    const std::string entry = target.filename().string();
    if (entry.empty()) return;
    if (!State().numbers.empty()) ++State().written[Folded(NameFromDisk(entry))];
    struct stat st{};
    if (::stat(Folder(target.parent_path()).c_str(), &st) != 0) return;
    std::lock_guard lock(Kept().mutex);
    Kept().Changed(st, entry, present);
}

// The entry of `folder` named `part` ignoring case, read from the folder itself.
std::optional<std::string> Scan(const fs::path& folder, std::string_view part) {
    std::optional<std::string> found;
    ForEachEntry(folder, [&](std::string_view entry, unsigned char) {
        if (Ascii(entry) ? !text::EqualsNoCase(entry, part) : !text::EqualsNoCase(text::FromUtf8(entry), part)) return;
        if (!found || entry < *found) found = std::string(entry);  // the lowest spelling, as above
    });
    return found;
}

// The entry of `dir` named `part` ignoring case; the exact spelling wins.
std::optional<fs::path> FindEntry(const fs::path& dir, const std::string& part) {
    std::error_code ec;
    const fs::path exact = dir / text::ToUtf8(part);
    if (fs::exists(fs::symlink_status(exact, ec))) return exact;
    if (part == "." || part == "..") return std::nullopt;
    const fs::path folder = Folder(dir);
    struct stat st{};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    {
        std::lock_guard lock(Kept().mutex);
        if (const Listing* l = Kept().Of(folder, st)) {
            const auto it = l->byName.find(Folded(part));
            if (it == l->byName.end()) return std::nullopt;
            fs::path found = dir / it->second;
            if (fs::exists(fs::symlink_status(found, ec))) return found;
            // Gone though the folder looked unchanged, or removed by another
            // workstation within the action: read the folder itself.
            Kept().Forget(st);
        }
    }
    const auto found = Scan(folder, part);
    if (!found) return std::nullopt;
    return dir / *found;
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
// The folder's listing (kept while the folder is unchanged) says which
// temporary files are there.
void RemoveLeftoverTemps(const fs::path& target) {
    const std::string name = target.filename().string();
    const fs::path folder = Folder(target.parent_path());
    std::vector<std::string> temps;
    {
        struct stat st{};
        if (::stat(folder.c_str(), &st) != 0) return;
        std::lock_guard lock(Kept().mutex);
        if (const Listing* l = Kept().Of(folder, st)) {
            for (const std::string& entry : l->temps)
                if (TempWriter(entry, name) > 0) temps.push_back(entry);
        } else {
            ForEachEntry(folder, [&](std::string_view entry, unsigned char) {
                if (entry.starts_with('~') && TempWriter(std::string(entry), name) > 0) temps.emplace_back(entry);
            });
        }
    }
    if (temps.empty()) return;
    const auto now = fs::file_time_type::clock::now();
    std::error_code ec;
    for (const std::string& entry : temps) {
        const fs::path p = target.parent_path() / entry;
        std::error_code timeEc;
        const auto written = fs::last_write_time(p, timeEc);
        if (!timeEc && Running(TempWriter(entry, name)) && now - written < std::chrono::minutes(1)) continue;
        fs::remove(p, ec);
        if (!fs::exists(fs::symlink_status(p, ec))) NotedHere(p, false);
    }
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
    NotedHere(target, true);
    return true;
}

// Whether `target` is a regular file holding exactly `bytes`.
bool Holds(const fs::path& target, std::string_view bytes) {
    const int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    struct stat st{};
    bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<size_t>(st.st_size) == bytes.size();
    char buffer[16384];
    for (size_t at = 0; same && at < bytes.size();) {
        const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, bytes.size() - at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || std::string_view(buffer, static_cast<size_t>(n)) != bytes.substr(at, static_cast<size_t>(n))) same = false;
        else at += static_cast<size_t>(n);
    }
    ::close(fd);
    return same;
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

std::optional<fs::path> WriteTarget(std::string_view name) {
    std::error_code ec;
    const fs::path p = fs::absolute(PathFor(name), ec);
    if (ec || p.empty()) return std::nullopt;
    fs::path out = fs::weakly_canonical(p, ec);
    if (ec) return std::nullopt;
    // weakly_canonical leaves a link to nothing as it is: writing through it
    // would create its target, wherever that is.
    if (fs::is_symlink(fs::symlink_status(out, ec))) return std::nullopt;
    return out;
}

std::string CurrentFolder() {
    ActionState& state = State();
    const long long action = state.numbers.empty() ? 0 : state.numbers.back();
    if (action != 0 && state.folderOf == action) return state.folder;
    char buf[4096];
    ++folderAsks;
    std::string folder = ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
    if (action != 0) {
        state.folderOf = action;
        state.folder = folder;
    }
    return folder;
}

fs::path DataFolder() {
    std::error_code ec;
    fs::path p = fs::canonical(fs::current_path(ec), ec);
    return ec ? fs::absolute(".", ec).lexically_normal() : p;
}

std::optional<std::string> ReadAll(std::string_view name) {
    const auto path = Resolve(name);
    std::error_code ec;
    if (!path || fs::is_directory(*path, ec)) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return std::nullopt;
    ++fileReads;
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
    return SplitLines(all);
}

std::vector<std::string> SplitLines(std::string_view all) {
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
    // A file that already holds these bytes stays the file it is, its time
    // touched as a write would: readers that watch its time see it written,
    // and the folder does not change (its listing stays good).
    if (Holds(target, bytes) && ::utimensat(AT_FDCWD, target.c_str(), nullptr, 0) == 0) {
        NotedHere(target, true);
        return true;
    }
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
    const bool closed = ::close(fd) == 0;
    NotedHere(target, true);
    return closed && ok;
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
    bool statted = false;  // some match is a plain file only as stat saw it now
    std::string converted;
    const auto each = [&](std::string_view entry, unsigned char type) {
        std::string_view name = entry;  // most names are plain ASCII: matched as read
        if (!Ascii(entry)) name = converted = text::FromUtf8(entry);
        if (!text::MatchesPattern(name, filePattern)) return;
        if (type != DT_REG) {  // a link, or a file system that does not say: as stat sees it
            struct stat st{};
            if (type != DT_LNK && type != DT_UNKNOWN) return;
            statted = true;
            if (::stat((folder / entry).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
        }
        names.emplace_back(name);
    };
    const auto sort = [&] {
        std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
            const int c = text::CompareNoCase(a, b);
            return c != 0 ? c < 0 : a < b;
        });
    };
    // Within an action, from the folder's listing of the action.
    if (CurrentAction() != 0) {
        struct stat st{};
        if (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            std::lock_guard lock(Kept().mutex);
            if (Listing* l = Kept().Of(folder, st)) {
                for (const auto& [p, found] : l->matches)
                    if (p == filePattern) return found;
                for (const auto& [entry, type] : l->entries) each(entry, type);
                sort();
                if (!statted) l->matches.emplace_back(std::string(filePattern), names);
                return names;
            }
        }
    }
    ForEachEntry(folder, each);
    sort();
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
    const bool gone = !fs::exists(fs::symlink_status(*path, ec));
    if (gone) NotedHere(*path, false);
    return gone;
}

bool MakeFolder(std::string_view name) {
    const fs::path path = PathFor(name);
    std::error_code ec;
    const bool there = fs::is_directory(path, ec);
    if (!there) fs::create_directories(path, ec);
    const bool made = fs::is_directory(path, ec);
    if (made && !there) {
        // Every folder made on the way is new in the one above it.
        for (fs::path p = path; !p.empty() && p.has_filename(); p = p.parent_path()) NotedHere(p, true);
    }
    return made;
}

Azione::Azione() { State().numbers.push_back(++lastAction); }

Azione::~Azione() {
    State().numbers.pop_back();
    if (State().numbers.empty()) State().written.clear();
    else State().numbers.back() = ++lastAction;
}

long long AzioneCorrente() { return CurrentAction(); }

int ScrittureNellAzione(std::string_view name) {
    if (State().written.empty()) return 0;
    const size_t cut = name.find_last_of("\\/");
    const auto it = State().written.find(Folded(cut == std::string_view::npos ? name : name.substr(cut + 1)));
    return it == State().written.end() ? 0 : it->second;
}

void Noted(const fs::path& path, bool present) { NotedHere(path, present); }

long long FolderReads() { return folderReads; }
long long CurrentFolderAsks() { return folderAsks; }
long long FileReads() { return fileReads; }

}  // namespace files
