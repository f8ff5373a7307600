#pragma once
// The main window's status line: states the view reports beside the form,
// each in a field of its own that the part owning it sets and clears. A
// field holds a lasting state ("No reply from the instrument — retrying")
// that stands until the view clears it, or a note of what has just happened
// ("The line is back"), which the window lets fade. An empty field is not
// shown. The desktop reflects the fields, left to right in their order here,
// into a status bar under the form. The texts are UTF-8, the program's own
// words, never a text from the line.
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>

namespace rfv {

enum class StatusField : int {
    Link,       // the instrument line: being connected, silent, back
    Limits,     // the limit lines' verdict on the sweep shown: "PASS", "FAIL 12 points, ..."
    History,    // the holds, a restart of them, the recording
    Waterfall,  // the waterfall under the pointer, or the row shown over the graph
};
// How many fields there are: one more for each added above.
inline constexpr std::size_t kStatusFields = 4;

class StatusModel {
public:
    enum class Kind { None, Lasting, Note };
    using Listener = std::function<void(StatusField field)>;
    void setListener(Listener l) { listener_ = std::move(l); }

    void show(StatusField field, Kind kind, std::string text) {
        if (text.empty()) kind = Kind::None;
        if (kind == Kind::None) text.clear();
        Entry& e = entries_[index(field)];
        if (e.kind == kind && e.text == text) return;
        e.kind = kind;
        e.text = std::move(text);
        if (listener_) listener_(field);
    }
    // A lasting state; an empty text clears the field.
    void setText(StatusField field, std::string text) {
        show(field, Kind::Lasting, std::move(text));
    }
    void showNote(StatusField field, std::string text) {
        show(field, Kind::Note, std::move(text));
    }
    void clear(StatusField field) { show(field, Kind::None, {}); }

    const std::string& text(StatusField field) const { return entries_[index(field)].text; }
    Kind kind(StatusField field) const { return entries_[index(field)].kind; }

private:
    struct Entry {
        Kind kind = Kind::None;
        std::string text;
    };
    static std::size_t index(StatusField field) { return static_cast<std::size_t>(field); }

    std::array<Entry, kStatusFields> entries_;
    Listener listener_;
};

}  // namespace rfv
