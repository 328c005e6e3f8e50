// Controls: drive, folder and file lists.
#include "platform/forms/control_interno.h"

namespace forms {

namespace {

// "*.*" and "*" match every name; several patterns may be separated by ";".
bool patternMatch(std::string_view patterns, std::string_view name) {
    size_t start = 0;
    // An empty pattern list still gets one pass, with an empty p that matches nothing, so the
    // result is false. For "*.txt;*.doc" (11 characters) start goes 0, 6, 12 and the loop ends.
    while (start <= patterns.size()) {
        size_t end = patterns.find(';', start);
        if (end == std::string_view::npos) end = patterns.size();
        std::string p = text::Trim(patterns.substr(start, end - start));
        if (p == "*.*" || p == "*" || (!p.empty() && text::MatchesPattern(name, p))) return true;
        start = end + 1;
    }
    return false;
}

bool lessNoCase(const std::string& a, const std::string& b) { return text::CompareNoCase(a, b) < 0; }

}  // namespace

// ---- Drive, folder and file lists

void Control::refreshFileSystem() {
    // Selection and scroll position go with the old items. No notification is sent from here: the
    // setters that call this do it once the new list is complete.
    items_.clear();
    listIndex_ = -1;
    topIndex_ = 0;
    if (kind_ == Kind::DriveList) {
        items_.push_back(Item{"/"});
        listIndex_ = 0;
        return;
    }
    std::vector<std::string> names;
    std::error_code ec;
    // Opening and advancing both report through ec instead of throwing, so a folder that cannot be
    // read gives an empty or shorter list.
    for (fs::directory_iterator it(fs::path(text::ToUtf8(path_)), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string name = text::FromUtf8(it->path().filename().string());
        if (name.empty() || name[0] == '.') continue;
        std::error_code ec2;
        bool dir = it->is_directory(ec2);
        // A folder list takes directories only. A file list takes the rest, when pattern_ accepts
        // the name and exclude_ does not; an empty exclude_ drops nothing.
        const bool listed = kind_ == Kind::DirList
                                ? dir
                                : !dir && patternMatch(pattern_, name) && (exclude_.empty() || !patternMatch(exclude_, name));
        if (listed) names.push_back(name);
    }
    std::sort(names.begin(), names.end(), lessNoCase);
    // Added after the sort so that it stays on top; the root has no parent to offer.
    if (kind_ == Kind::DirList && path_ != "/") items_.push_back(Item{".."});
    for (auto& n : names) items_.push_back(Item{std::move(n)});
}

Control& Control::SetPath(std::string_view v) {
    requireKind({Kind::DirList, Kind::FileList}, "Path");
    std::error_code ec;
    // weakly_canonical accepts a path whose tail does not exist, so the is_directory test below is
    // what rejects missing folders. The throw comes before any member changes.
    fs::path p = fs::weakly_canonical(fs::absolute(fs::path(text::ToUtf8(v)), ec), ec);
    std::error_code ec2;
    if (ec || !fs::is_directory(p, ec2))
        throw std::runtime_error("Percorso non trovato: " + std::string(v));
    std::string np = text::FromUtf8(p.string());
    // fireDblClick joins path_ and an item with "/", so only the root may end in one: "/home/" is
    // stored as "/home".
    if (np.size() > 1 && np.back() == '/') np.pop_back();
    bool changed = np != path_;
    path_ = np;
    refreshFileSystem();
    notify(Prop::Path);
    notify(Prop::Items);
    // The folder is re-read even when the path is the same, but Change needs a different path and
    // a folder list.
    if (changed && kind_ == Kind::DirList) fire(array_->Change, index_);
    return *this;
}

Control& Control::SetPattern(std::string_view v) {
    requireKind({Kind::FileList}, "Pattern");
    pattern_ = v;
    refreshFileSystem();
    notify(Prop::Path);
    notify(Prop::Items);
    return *this;
}

Control& Control::SetExclude(std::string_view v) {
    requireKind({Kind::FileList}, "Exclude");
    if (v == exclude_) return *this;
    exclude_ = v;
    refreshFileSystem();
    notify(Prop::Items);
    return *this;
}

// With nothing chosen listIndex_ is -1, and List answers that with an empty string.
std::string Control::FileName() const { return List(listIndex_); }

Control& Control::SetFileName(std::string_view v) {
    requireKind({Kind::FileList}, "FileName");
    return SetText(v);  // a file list's text is its chosen name
}

Control& Control::SetDrive(std::string_view v) {
    requireKind({Kind::DriveList}, "Drive");
    if (v == drive_) return *this;
    drive_ = v;
    notify(Prop::Path);
    fire(array_->Change, index_);
    return *this;
}

}  // namespace forms
