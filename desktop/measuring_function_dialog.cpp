/*
 * Offers the measuring functions as radios in two columns of boxes, of which one can be chosen. A
 * local table gives the layout, while texts, enabled states and the current choice come from the
 * caller's MeasuringFunctionChoice. Both sides are joined by radio id, and the choice is written
 * back only on OK.
 */
#include "desktop/measuring_function_dialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QRadioButton>
#include <QVBoxLayout>

#include "desktop/program_text.h"
#include "desktop/qt_seams.h"

namespace rfv {

namespace {

// The column each group box stands in, top to bottom, and the order of its
// radios on screen: the antennas read EA11 to EA16, then USER.
struct GroupPlace {
    std::string_view group;
    int column;
    std::initializer_list<int> radios;
};
// An empty group name puts its radio straight into the column, without a box. An id listed here
// needs a row in MeasuringFunctionChoice::radios(), because the constructor uses the row's text
// without a null test.
const GroupPlace kPlaces[] = {
    {"", 0, {MeasOffRadio}},
    {"Channel Power", 0, {CpTotalRadio, CpBandRadio}},
    {"Adj Ch Power", 0, {AcpTotalRadio, AcpBandRadio, AcpPeakRadio}},
    {"Occ BW", 0, {ObwRatioRadio, ObwDownRadio}},
    {"E/F Antenna",
     1,
     {Ea11Radio, Ea12Radio, Ea13Radio, Ea14Radio, Ea15Radio, Ea16Radio, EfUserRadio}},
    {"M/F Probe", 1, {Lp7tRadio, MfUserRadio}},
    {"FC", 1, {CounterRadio}},
};

const MeasuringFunctionRadio* radioRow(int id) {
    for (const auto& r : MeasuringFunctionChoice::radios())
        if (r.id == id) return &r;
    return nullptr;
}

}  // namespace

MeasuringFunctionDialog::MeasuringFunctionDialog(MeasuringFunctionChoice& rules, QWidget* parent)
    : QDialog(parent), rules_(rules) {
    setWindowTitle("Measuring Function");
    auto* group = new QButtonGroup(this);
    // Radios exclude each other by themselves only under the same parent; this group spans the
    // boxes, so choosing EA13 also clears one in "Occ BW".
    group->setExclusive(true);
    // Made without a parent; the dialog takes them over when they are added to the row and the row
    // to its layout.
    QVBoxLayout* columns[] = {new QVBoxLayout, new QVBoxLayout};
    for (const GroupPlace& place : kPlaces) {
        QWidget* holder = this;
        QVBoxLayout* column = columns[place.column];
        if (!place.group.empty()) {
            auto* box = new QGroupBox(programText(place.group), this);
            column->addWidget(box);
            // Only the local pointer moves to the box's inner layout, so the next group again
            // starts from the outer column.
            column = new QVBoxLayout(box);
            holder = box;
        }
        for (int id : place.radios) {
            const MeasuringFunctionRadio* r = radioRow(id);
            auto* button = new QRadioButton(programText(r->text), holder);
            button->setObjectName(QString("radio%1").arg(id));
            // "Total" and "USER" stand in more than one box: the name says which.
            button->setAccessibleName(place.group.empty()
                                          ? programText(r->text)
                                          : programText(place.group) + " " + programText(r->text));
            button->setEnabled(rules.enabled(id));
            button->setChecked(rules.checked(id));
            group->addButton(button, id);
            radios_[id] = button;
            column->addWidget(button);
        }
    }
    auto* row = new QHBoxLayout;
    for (QVBoxLayout* column : columns) {
        // The columns differ in height; the stretch takes up the spare room below, so the boxes
        // stay at the top.
        column->addStretch();
        row->addLayout(column);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

QRadioButton* MeasuringFunctionDialog::radio(int id) const {
    auto it = radios_.find(id);
    return it == radios_.end() ? nullptr : it->second;
}

// At most one radio is checked, so the search stops at the first. A row that kPlaces does not list
// has no button and is passed over; with nothing checked the rules keep their earlier choice.
void MeasuringFunctionDialog::accept() {
    for (const auto& r : MeasuringFunctionChoice::radios())
        if (QRadioButton* b = radio(r.id); b && b->isChecked()) {
            rules_.check(r.id);
            break;
        }
    QDialog::accept();
}

// Blocks until the dialog closes; true means OK, after accept() has updated the rules.
bool QtDialogs::measuringFunction(MeasuringFunctionChoice& rules) {
    MeasuringFunctionDialog dialog(rules, parent_);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace rfv
