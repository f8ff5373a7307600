#pragma once
// The colour editor "Color edit" (dialog 147): the 18 display colours as
// swatches in four groups. The dialog window only shows these rules: a
// chosen colour is kept at once, Cancel puts every colour back, OK hands them
// to the options (then the graph applies them).
#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "model/settings.h"

namespace rfv {

struct ColourGroup {
    int id;
    std::string_view text;
};

struct ColourSwatch {
    int button;  // 1500 to 1517
    int label;
    std::string_view text;
    int group;  // ColourGroup id
};

class ColourEditor {
public:
    static constexpr int kSwatches = 18;
    static std::span<const ColourGroup> groups();
    static std::span<const ColourSwatch> swatches();

    // Copies the colours as they are when the dialog opens.
    explicit ColourEditor(const AppOptions& options);

    // The colour a swatch shows now; 0 for a button that is none of them.
    Colour colour(int button) const;
    // The chooser's answer; nothing when it was cancelled, which keeps the colour.
    void choose(int button, std::optional<Colour> picked);
    // Cancel: every colour back to what it was when the dialog opened.
    void restore() { current_ = original_; }
    // OK: the colours into the options.
    void writeTo(AppOptions& options) const;

private:
    std::array<Colour, kSwatches> original_{};
    std::array<Colour, kSwatches> current_{};
};

}  // namespace rfv
