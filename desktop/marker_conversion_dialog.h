#pragma once
// Dialog 140 "Marker Conversion": the logarithmic or linear unit of the
// marker readouts. The rules (texts, check, result) stay in MarkerConversion.
#include <QDialog>

#include "display/marker_conversion.h"

class QRadioButton;

namespace rfv {

class MarkerConversionDialog final : public QDialog {
    Q_OBJECT
public:
    MarkerConversionDialog(MarkerConversion& rules, QWidget* parent = nullptr);

    // OK leaves the checked radio in the rules.
    void accept() override;

    QRadioButton* logarithmicButton() const { return logarithmic_; }  // radio 1024
    QRadioButton* linearButton() const { return linear_; }            // radio 1025

private:
    MarkerConversion& rules_;
    QRadioButton* logarithmic_;
    QRadioButton* linear_;
};

}  // namespace rfv
