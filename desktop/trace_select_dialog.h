#pragma once
// Dialog 141 "Trace Select": the active trace (one radio per trace) and the
// viewed traces (a "View" box per trace). The rules stay in TraceSelection.
#include <QDialog>
#include <array>

#include "display/trace_selection.h"

class QCheckBox;
class QRadioButton;

namespace rfv {

class TraceSelectDialog final : public QDialog {
    Q_OBJECT
public:
    TraceSelectDialog(TraceSelection& rules, QWidget* parent = nullptr);

    // OK leaves the checks in the rules.
    void accept() override;

    // Trace k = 1..10.
    QRadioButton* traceButton(int k) const;
    QCheckBox* viewBox(int k) const;

private:
    TraceSelection& rules_;
    std::array<QRadioButton*, kStoredTraces + 1> radios_{};
    std::array<QCheckBox*, kStoredTraces + 1> views_{};
};

}  // namespace rfv
