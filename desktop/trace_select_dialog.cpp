/*
 * Lets the user choose one active trace and tick the traces to be viewed. The constructor copies
 * the present choice from the rules into the widgets, and accept() writes it back, so Cancel
 * leaves the rules as they were. traceSelect() runs the dialog modally and returns true on OK.
 */
#include "desktop/trace_select_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QMainWindow>
#include <QRadioButton>
#include <QVBoxLayout>

#include "desktop/qt_seams.h"

namespace rfv {

TraceSelectDialog::TraceSelectDialog(TraceSelection& rules, QWidget* parent)
    : QDialog(parent), rules_(rules) {
    setWindowTitle("Trace Select");
    // The group keeps the radios exclusive: checking one clears the others.
    auto* group = new QButtonGroup(this);
    auto* grid = new QGridLayout;
    // Two traces a row, each a radio and its "View" box, as the resource has them.
    for (int k = 1; k <= kStoredTraces; ++k) {
        // The widget arrays are indexed by trace number and leave slot 0 null, while the id tables
        // start at 0, hence i - 1 there.
        const auto i = static_cast<std::size_t>(k);
        const QString name = QString("Trace%1").arg(k);
        auto* radio = new QRadioButton(name, this);
        radio->setObjectName(QString("radio%1").arg(TraceSelection::kRadioIds[i - 1]));
        radio->setAccessibleName(name);
        group->addButton(radio);
        radio->setChecked(rules.checkedTrace() == k);
        auto* view = new QCheckBox("View", this);
        view->setObjectName(QString("check%1").arg(TraceSelection::kViewIds[i - 1]));
        view->setAccessibleName(name + " View");
        view->setChecked(rules.viewChecked(k));
        // Radios fall in columns 0 and 2, each with its box to the right: trace 4 gets row 1,
        // column 2, and its box column 3.
        const int row = (k - 1) / 2, column = (k - 1) % 2 * 2;
        grid->addWidget(radio, row, column);
        grid->addWidget(view, row, column + 1);
        radios_[i] = radio;
        views_[i] = view;
    }
    grid->setColumnMinimumWidth(1, 80);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

// A number outside 1 to kStoredTraces gives null, as in viewBox().
QRadioButton* TraceSelectDialog::traceButton(int k) const {
    return k >= 1 && k <= kStoredTraces ? radios_[static_cast<std::size_t>(k)] : nullptr;
}

QCheckBox* TraceSelectDialog::viewBox(int k) const {
    return k >= 1 && k <= kStoredTraces ? views_[static_cast<std::size_t>(k)] : nullptr;
}

// Each View state is written, ticked or not, but checkTrace() is called just for the radio that is
// on.
void TraceSelectDialog::accept() {
    for (int k = 1; k <= kStoredTraces; ++k) {
        const auto i = static_cast<std::size_t>(k);
        if (radios_[i]->isChecked()) rules_.checkTrace(k);
        rules_.setViewChecked(k, views_[i]->isChecked());
    }
    QDialog::accept();
}

bool QtDialogs::traceSelect(TraceSelection& rules) {
    TraceSelectDialog dialog(rules, parent_);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace rfv
