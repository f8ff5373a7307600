#pragma once
// The main window's status line: lasting states the view reports beside the
// form, each in a field of its own that the part owning it sets and clears.
// An empty field is not shown. The desktop reflects the fields, left to right
// in their order here, into a status bar under the form.
#include <array>
#include <cstddef>
#include <functional>
#include <string>

namespace rfv {

enum class StatusField : int {
    Link,  // the instrument line: being connected, silent
};
// How many fields there are: one more for each added above.
inline constexpr std::size_t kStatusFields = 1;

class StatusModel {
public:
    using Listener = std::function<void(StatusField field)>;
    void setListener(Listener l) { listener_ = std::move(l); }

    void setText(StatusField field, std::string text) {
        std::string& t = texts_[index(field)];
        if (t == text) return;
        t = std::move(text);
        if (listener_) listener_(field);
    }
    void clear(StatusField field) { setText(field, {}); }
    const std::string& text(StatusField field) const { return texts_[index(field)]; }

private:
    static std::size_t index(StatusField field) { return static_cast<std::size_t>(field); }

    std::array<std::string, kStatusFields> texts_;
    Listener listener_;
};

}  // namespace rfv
