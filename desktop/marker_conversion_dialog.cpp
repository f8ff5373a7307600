/*
 * Asks for one of two units in a modal dialog that edits a MarkerConversion owned by the caller.
 * The radios take their texts and start state from it, and the choice goes back only on OK.
 */
#include "desktop/marker_conversion_dialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QMainWindow>
#include <QRadioButton>
#include <QVBoxLayout>

#include "desktop/program_text.h"
#include "desktop/qt_seams.h"

namespace rfv {

MarkerConversionDialog::MarkerConversionDialog(MarkerConversion& rules, QWidget* parent)
    : QDialog(parent),
      rules_(rules),
      logarithmic_(new QRadioButton(programText(rules.logarithmicText()), this)),
      linear_(new QRadioButton(programText(rules.linearText()), this)) {
    setWindowTitle("Marker Conversion");
    logarithmic_->setObjectName("radio1024");
    linear_->setObjectName("radio1025");
    auto* group = new QButtonGroup(this);
    group->addButton(logarithmic_);
    group->addButton(linear_);
    (rules.linearChecked() ? linear_ : logarithmic_)->setChecked(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // accept is virtual, so OK reaches the override below, which stores the choice first.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(logarithmic_);
    layout->addWidget(linear_);
    layout->addWidget(buttons);
    keepCaptionRoom(*this);
}

// One radio tells all, since the exclusive group keeps the other opposite. It is stored before the
// base call ends exec().
void MarkerConversionDialog::accept() {
    rules_.checkLinear(linear_->isChecked());
    QDialog::accept();
}

// On Cancel the result is false and the rules are unchanged.
bool QtDialogs::markerConversion(MarkerConversion& rules) {
    MarkerConversionDialog dialog(rules, parent_);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace rfv
