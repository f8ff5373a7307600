#include "desktop/measuring_function_dialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QMainWindow>
#include <QRadioButton>
#include <QVBoxLayout>

#include "desktop/qt_seams.h"

namespace rfv {

namespace {

QString latin(std::string_view s) {
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

// Where each group box stands (row, column) and the order of its radios on
// screen; the antennas read EA11 to EA16, then USER.
struct GroupPlace {
    std::string_view group;
    int row, column;
    std::initializer_list<int> radios;
};
const GroupPlace kPlaces[] = {
    {"", 0, 0, {MeasOffRadio}},
    {"Channel Power", 1, 0, {CpTotalRadio, CpBandRadio}},
    {"Adj Ch Power", 2, 0, {AcpTotalRadio, AcpBandRadio, AcpPeakRadio}},
    {"Occ BW", 3, 0, {ObwRatioRadio, ObwDownRadio}},
    {"E/F Antenna",
     0,
     1,
     {Ea11Radio, Ea12Radio, Ea13Radio, Ea14Radio, Ea15Radio, Ea16Radio, EfUserRadio}},
    {"M/F Probe", 2, 1, {Lp7tRadio, MfUserRadio}},
    {"FC", 3, 1, {CounterRadio}},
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
    group->setExclusive(true);
    auto* grid = new QGridLayout;
    for (const GroupPlace& place : kPlaces) {
        QWidget* holder = this;
        QVBoxLayout* column = nullptr;
        if (!place.group.empty()) {
            auto* box = new QGroupBox(latin(place.group), this);
            column = new QVBoxLayout(box);
            holder = box;
            grid->addWidget(box, place.row, place.column, place.group == "E/F Antenna" ? 2 : 1, 1);
        }
        for (int id : place.radios) {
            const MeasuringFunctionRadio* r = radioRow(id);
            auto* button = new QRadioButton(latin(r->text), holder);
            button->setObjectName(QString("radio%1").arg(id));
            // "Total" and "USER" stand in more than one box: the name says which.
            button->setAccessibleName(
                place.group.empty() ? latin(r->text) : latin(place.group) + " " + latin(r->text));
            button->setEnabled(rules.enabled(id));
            button->setChecked(rules.checked(id));
            group->addButton(button, id);
            radios_[id] = button;
            if (column)
                column->addWidget(button);
            else
                grid->addWidget(button, place.row, place.column);
        }
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

QRadioButton* MeasuringFunctionDialog::radio(int id) const {
    auto it = radios_.find(id);
    return it == radios_.end() ? nullptr : it->second;
}

void MeasuringFunctionDialog::accept() {
    for (const auto& r : MeasuringFunctionChoice::radios())
        if (QRadioButton* b = radio(r.id); b && b->isChecked()) {
            rules_.check(r.id);
            break;
        }
    QDialog::accept();
}

bool QtDialogs::measuringFunction(MeasuringFunctionChoice& rules) {
    MeasuringFunctionDialog dialog(rules, parent_);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace rfv
