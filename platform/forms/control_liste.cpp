// Controls: list and combo boxes.
#include "platform/forms/control_interno.h"

namespace forms {

namespace {

const std::string& emptyString() {
    // List returns a reference, so its answer for a bad index must be an object that outlives the
    // call.
    static const std::string e;
    return e;
}

}  // namespace

// ---- Lists

int Control::findItemExact(std::string_view text) const {
    // The comparison is case-sensitive, unlike the sort order, and the first of several equal
    // items wins.
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].text == text) return int(i);
    return -1;
}

void Control::insertItem(std::string_view text, int index) {
    int n = int(items_.size());
    // An index equal to the count appends; -1 leaves the choice of place to the code below.
    if (index < -1 || index > n)
        throw UiError(describe() + ".AddItem: index " + std::to_string(index) + " out of range");
    if (index == -1) {
        if (sorted_) {
            std::string t(text);
            // upper_bound puts the new item after those that compare equal: adding "b" to "a",
            // "B", "c" gives index 2. An explicit index skips this search, even in a sorted list.
            index = int(std::upper_bound(items_.begin(), items_.end(), t,
                                         [](const std::string& a, const Item& b) {
                                             return text::CompareNoCase(a, b.text) < 0;
                                         }) - items_.begin());
        } else {
            index = n;
        }
    }
    items_.insert(items_.begin() + index, Item{std::string(text)});
    // Keeps the same item chosen when it moves down: with item 2 chosen, an insertion at 2 makes
    // it 3. Without a choice, -1 is below every index and stays.
    if (listIndex_ >= index) ++listIndex_;
    newIndex_ = index;
    notify(Prop::ItemAdded, index);
}

Control& Control::AddItem(std::string_view text, int index) {
    if (kind_ == Kind::Grid) {
        // In a grid any negative index appends a row.
        int at = index < 0 ? rows_ : index;
        if (at > rows_) throw UiError(describe() + ".AddItem: row " + std::to_string(at) + " out of range");
        std::vector<Cell> row(cols_);
        size_t start = 0;
        // Cells are separated by tabs. In a grid of 3 columns "a\tb" fills two cells and leaves
        // the third empty; fields beyond the last column are dropped.
        for (int c = 0; c < cols_ && start <= text.size(); ++c) {
            size_t tab = text.find('\t', start);
            if (tab == std::string_view::npos) tab = text.size();
            row[c].text = text.substr(start, tab - start);
            start = tab + 1;
        }
        cells_.insert(cells_.begin() + at, std::move(row));
        ++rows_;
        notify(Prop::GridShape);
        return *this;
    }
    requireKind({Kind::ListBox, Kind::ComboBox}, "AddItem");
    insertItem(text, index);
    return *this;
}

Control& Control::RemoveItem(int index) {
    if (kind_ == Kind::Grid) {
        // Fixed rows cannot go, and at least one row that is not fixed must remain. With 3 rows, 1
        // of them fixed, one removal succeeds and the next is refused.
        if (index < fixedRows_ || index >= rows_ || rows_ - 1 <= fixedRows_)
            throw UiError(describe() + ".RemoveItem: row " + std::to_string(index) + " cannot be removed");
        cells_.erase(cells_.begin() + index);
        --rows_;
        if (row_ >= rows_) row_ = rows_ - 1;
        notify(Prop::GridShape);
        return *this;
    }
    requireKind({Kind::ListBox, Kind::ComboBox}, "RemoveItem");
    if (index < 0 || index >= int(items_.size()))
        throw UiError(describe() + ".RemoveItem: index " + std::to_string(index) + " out of range");
    items_.erase(items_.begin() + index);
    // Losing the chosen item leaves no choice and fires no Click. Only a combo of style 2 loses
    // its text as well; the other styles keep what the edit part shows.
    if (listIndex_ == index) {
        listIndex_ = -1;
        if (kind_ == Kind::ComboBox && style_ == 2) text_.clear();
    } else if (listIndex_ > index) {
        // The chosen item moved up one place, so its index follows it.
        --listIndex_;
    }
    if (topIndex_ >= int(items_.size())) topIndex_ = std::max(0, int(items_.size()) - 1);
    notify(Prop::ItemRemoved, index);
    return *this;
}

Control& Control::Clear() {
    if (kind_ == Kind::Grid) {
        // A grid loses only its texts: the number of rows and columns, the colours and the current
        // cell stay.
        for (auto& row : cells_)
            for (auto& c : row) c.text.clear();
        notify(Prop::GridShape);
        return *this;
    }
    requireKind({Kind::ListBox, Kind::ComboBox}, "Clear");
    items_.clear();
    listIndex_ = -1;
    topIndex_ = 0;
    if (kind_ == Kind::ComboBox) {
        text_.clear();
        selStart_ = selLength_ = 0;
    }
    notify(Prop::Items);
    return *this;
}

const std::string& Control::List(int i) const {
    // Reading outside the list gives an empty string, which FileName and chooseItem rely on for
    // index -1; SetList and ItemData throw instead.
    if (i < 0 || i >= int(items_.size())) return emptyString();
    return items_[i].text;
}

Control& Control::SetList(int i, std::string_view text) {
    if (i < 0 || i >= int(items_.size()))
        throw UiError(describe() + ".List(" + std::to_string(i) + ") out of range");
    items_[i].text = text;
    notify(Prop::ItemText, i);
    // The edit part shows the chosen item, so renaming that item must change text_ too.
    if (kind_ == Kind::ComboBox && i == listIndex_) {
        text_ = text;
        notify(Prop::Text);
    }
    return *this;
}

void Control::fireClick() { fire(array_->Click, index_); }

Control& Control::SetListIndex(int i) {
    if (!isListKind()) requireKind({Kind::ListBox, Kind::ComboBox}, "ListIndex");
    if (i < -1 || i >= int(items_.size()))
        throw UiError(describe() + ".ListIndex = " + std::to_string(i) + ": out of range");
    // Setting the index it already has does nothing, not even Click. Otherwise the choice is
    // complete before Click runs, so the handler sees the new item.
    if (i == listIndex_) return *this;
    chooseItem(i);
    fireClick();
    return *this;
}

// The chosen item changes; a combo's edit part shows it.
void Control::chooseItem(int i) {
    listIndex_ = i;
    if (kind_ == Kind::ComboBox) {
        // For -1 List gives an empty string, so dropping the choice also empties the combo's text.
        // Click is left to the callers.
        text_ = List(i);
        selStart_ = selLength_ = 0;
        notify(Prop::Text);
    }
    notify(Prop::ListIndex);
}

int Control::ItemData(int i) const {
    if (i < 0 || i >= int(items_.size()))
        throw UiError(describe() + ".ItemData(" + std::to_string(i) + ") out of range");
    return items_[i].data;
}

Control& Control::SetItemData(int i, int v) {
    if (i < 0 || i >= int(items_.size()))
        throw UiError(describe() + ".ItemData(" + std::to_string(i) + ") out of range");
    items_[i].data = v;
    return *this;
}

bool Control::Selected(int i) const {
    if (i < 0 || i >= int(items_.size())) return false;
    // The selected flags count only with multiple selection; otherwise the answer follows from
    // listIndex_.
    return multiSelect_ ? items_[i].selected : i == listIndex_;
}

Control& Control::SetSelected(int i, bool v) {
    if (i < 0 || i >= int(items_.size()))
        throw UiError(describe() + ".Selected(" + std::to_string(i) + ") out of range");
    if (!multiSelect_) {
        // With single selection this goes through SetListIndex, which fires Click on a change.
        // Deselecting an item that is not the chosen one does nothing.
        if (v) return SetListIndex(i);
        if (listIndex_ == i) return SetListIndex(-1);
        return *this;
    }
    if (items_[i].selected == v) return *this;
    items_[i].selected = v;
    // The current item follows the one just toggled, even when it was deselected.
    listIndex_ = i;
    notify(Prop::ItemSelected, i);
    notify(Prop::ListIndex);
    fireClick();
    return *this;
}

Control& Control::SetMultiSelect(int v) {
    if (multiSelect_ != v) {
        multiSelect_ = v;
        notify(Prop::Style);
    }
    return *this;
}

int Control::SelCount() const {
    if (!multiSelect_) return listIndex_ >= 0 ? 1 : 0;
    return int(std::count_if(items_.begin(), items_.end(), [](const Item& it) { return it.selected; }));
}

Control& Control::SetTopIndex(int v) {
    // On an empty list the upper bound is held at 0, since clamp needs a range that is not
    // reversed.
    v = std::clamp(v, 0, std::max(0, int(items_.size()) - 1));
    if (v != topIndex_) {
        topIndex_ = v;
        notify(Prop::TopIndex);
    }
    return *this;
}

Control& Control::SetSorted(bool v) {
    if (sorted_ == v) return *this;
    sorted_ = v;
    if (v && !items_.empty()) {
        // Positions are sorted rather than items, so that the chosen item can be found again. For
        // "c", "a", "b" with item 0 chosen, order becomes 1, 2, 0 and the new index is 2.
        std::vector<int> order(items_.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
            return text::CompareNoCase(items_[a].text, items_[b].text) < 0;
        });
        std::vector<Item> sorted;
        int newListIndex = -1;
        for (int k = 0; k < int(order.size()); ++k) {
            // Moving out of items_ must wait until the sort is over, because its comparison reads
            // the texts there. Data and selected flags travel with their item.
            sorted.push_back(std::move(items_[order[k]]));
            if (order[k] == listIndex_) newListIndex = k;
        }
        items_ = std::move(sorted);
        listIndex_ = newListIndex;
        notify(Prop::Items);
    }
    return *this;
}

}  // namespace forms
