#pragma once
// Dialog 133 "Measuring Function": the function and its sub-mode as one group
// of radio buttons in their group boxes. The rules (order, restrictions, the
// six values) stay in MeasuringFunctionChoice.
#include <QDialog>
#include <map>

#include "measure/measuring_function_choice.h"

class QRadioButton;

namespace rfv {

class MeasuringFunctionDialog final : public QDialog {
    Q_OBJECT
public:
    MeasuringFunctionDialog(MeasuringFunctionChoice& rules, QWidget* parent = nullptr);

    // OK leaves the checked radio in the rules.
    void accept() override;

    QRadioButton* radio(int id) const;

private:
    MeasuringFunctionChoice& rules_;
    std::map<int, QRadioButton*> radios_;
};

}  // namespace rfv
