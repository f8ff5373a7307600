#pragma once
// What the window says of the line besides the form: a lasting state ("No
// reply from the instrument — retrying") that stands until the view clears
// it, or a note of what has just happened ("The line is back"), which the
// window may let fade. The view sets it; the desktop reflects it. The texts
// are UTF-8, the program's own words, never a text from the line.
#include <functional>
#include <string>
#include <utility>

namespace rfv {

class StatusModel {
public:
    enum class Kind { None, Lasting, Note };
    using Listener = std::function<void()>;
    void setListener(Listener l) { listener_ = std::move(l); }

    void showLasting(std::string text) { show(Kind::Lasting, std::move(text)); }
    void showNote(std::string text) { show(Kind::Note, std::move(text)); }
    void clear() { show(Kind::None, {}); }
    void show(Kind kind, std::string text) {
        if (kind == Kind::None) text.clear();
        if (kind == kind_ && text == text_) return;
        kind_ = kind;
        text_ = std::move(text);
        if (listener_) listener_();
    }

    Kind kind() const { return kind_; }
    const std::string& text() const { return text_; }

private:
    Kind kind_ = Kind::None;
    std::string text_;
    Listener listener_;
};

}  // namespace rfv
