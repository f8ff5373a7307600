/*
 * Lets the user edit the graph's colours through a grid of swatches. A chosen colour goes into the
 * shared ColourEditor at once and the swatch is repainted from there, so the rules hold the edits
 * while the dialog is open. OK therefore has nothing left to store, while every way of rejecting
 * the dialog must restore the old colours.
 */
#include "desktop/colour_editor_dialog.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QVBoxLayout>

#include "desktop/graph_widget.h"
#include "desktop/qt_seams.h"

namespace rfv {

namespace {

// The length is passed because a string_view need not end in a null character.
QString text(std::string_view s) {
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

}  // namespace

// Packs red into the lowest byte, then green, then blue: red 255, green 128, blue 0 gives
// 0x0080FF.
std::optional<Colour> fromQColor(const QColor& c) {
    if (!c.isValid()) return std::nullopt;
    return static_cast<Colour>(c.red()) | static_cast<Colour>(c.green()) << 8 |
           static_cast<Colour>(c.blue()) << 16;
}

void SwatchButton::setColour(const QColor& c) {
    colour_ = c;
    // Gives a screen reader the colour as text, in the form #rrggbb.
    setAccessibleDescription(c.name());
    update();
}

void SwatchButton::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    QPainter painter(this);
    // Painted after the button itself, leaving its edge visible: on a 24 by 22 button the colour
    // covers 20 by 18.
    painter.fillRect(rect().adjusted(2, 2, -2, -2), colour_);
}

ColourEditorDialog::ColourEditorDialog(ColourEditor& rules, QWidget* parent)
    : QDialog(parent), rules_(rules) {
    setWindowTitle("Color edit");
    chooseColour = [this](const QColor& initial, const QString& title) {
        return QColorDialog::getColor(initial, this, title);
    };

    auto* groups = new QGridLayout;
    int k = 0;
    for (const ColourGroup& g : ColourEditor::groups()) {
        auto* box = new QGroupBox(text(g.text));
        auto* rows = new QGridLayout(box);
        int row = 0;
        for (const ColourSwatch& s : ColourEditor::swatches()) {
            if (s.group != g.id) continue;
            auto* b = new SwatchButton;
            b->setObjectName(QString("swatch%1").arg(s.button));
            b->setAccessibleName(text(s.text));
            b->setFixedSize(24, 22);
            b->setColour(toQColor(rules_.colour(s.button)));
            // The click handler outlives this loop, so it captures copies of the id and title.
            const int id = s.button;
            const QString title = text(s.text);
            connect(b, &QPushButton::clicked, this, [this, id, title] { choose(id, title); });
            auto* label = new QLabel(text(s.text));
            label->setBuddy(b);
            rows->addWidget(b, row, 0);
            rows->addWidget(label, row, 1);
            swatches_[s.button] = b;
            ++row;
        }
        // The empty row after the last swatch takes up spare height and keeps the swatches
        // together at the top.
        rows->setRowStretch(row, 1);
        // Traces take the first column, the other groups share the second.
        if (k == 0)
            groups->addWidget(box, 0, 0, 3, 1);
        else
            groups->addWidget(box, k - 1, 1);
        ++k;
    }

    auto* ok = new QPushButton("OK");
    ok->setDefault(true);
    auto* cancel = new QPushButton("CANCEL");
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(buttons);
}

SwatchButton* ColourEditorDialog::swatch(int button) const {
    auto it = swatches_.find(button);
    return it == swatches_.end() ? nullptr : it->second;
}

// A cancelled chooser reaches the rules as an empty optional. The swatch is then set from the
// rules, not from the chooser's answer, so it shows what they actually hold.
void ColourEditorDialog::choose(int button, const QString& title) {
    rules_.choose(button, fromQColor(chooseColour(toQColor(rules_.colour(button)), title)));
    swatch(button)->setColour(toQColor(rules_.colour(button)));
}

// CANCEL, Escape and the window's close button all end here, and the colours are back before the
// dialog finishes.
void ColourEditorDialog::reject() {
    rules_.restore();
    QDialog::reject();
}

// Blocks until the dialog ends. True means the edits stay in the rules; on false they have already
// been undone.
bool QtDialogs::colourEditor(ColourEditor& rules) {
    ColourEditorDialog dialog(rules, parent_);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace rfv
