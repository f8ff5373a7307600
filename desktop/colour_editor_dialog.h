#pragma once
// Dialog 147 "Color edit": 18 swatch buttons in four groups. A click opens
// the system's colour chooser; the rules in ColourEditor keep the colours.
#include <QColor>
#include <QDialog>
#include <QPushButton>
#include <functional>
#include <map>
#include <optional>

#include "display/colour_editor.h"

namespace rfv {

// The colour of a chooser's answer; nothing for the invalid colour of a
// cancelled chooser.
std::optional<Colour> fromQColor(const QColor& c);

// A button that shows its colour over its face, 2 pixels inside its edge.
class SwatchButton final : public QPushButton {
    Q_OBJECT
public:
    explicit SwatchButton(QWidget* parent = nullptr) : QPushButton(parent) {}
    void setColour(const QColor& c);
    QColor colour() const { return colour_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_;
};

class ColourEditorDialog final : public QDialog {
    Q_OBJECT
public:
    ColourEditorDialog(ColourEditor& rules, QWidget* parent = nullptr);

    // Cancel, and closing the dialog otherwise: every colour as it was.
    void reject() override;

    SwatchButton* swatch(int button) const;
    // The chooser, starting at a colour; an invalid colour means cancelled.
    // Tests replace it.
    std::function<QColor(const QColor& initial, const QString& title)> chooseColour;

private:
    void choose(int button, const QString& title);

    ColourEditor& rules_;
    std::map<int, SwatchButton*> swatches_;
};

}  // namespace rfv
