#pragma once
// Dialog 146: the memory numbers of a save, a delete or a load. The rules
// (caption, what is shown, ranges, the range check) stay in Csavenumber.
#include <QDialog>
#include <QSpinBox>

#include "files/save_number.h"

class QCheckBox;
class QLabel;

namespace rfv {

// A number edit with its up-down button: any number can be typed, the
// buttons stop at the dialog's range.
class MemoryNumberBox final : public QSpinBox {
    Q_OBJECT
public:
    MemoryNumberBox(int stepMinimum, int stepMaximum, QWidget* parent);
    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;

private:
    int stepMinimum_;
    int stepMaximum_;
};

class SaveNumberDialog final : public QDialog {
    Q_OBJECT
public:
    SaveNumberDialog(Csavenumber& rules, QWidget* parent = nullptr);

    // OK hands the rules what was typed; numbers they refuse keep the dialog
    // open after their message, and so does No to their question.
    void accept() override;

    MemoryNumberBox* startBox() const { return start_; }  // edit 1126, up-down 1124
    MemoryNumberBox* endBox() const { return end_; }      // edit 1015, up-down 1125
    QCheckBox* traceBox() const { return trace_; }        // 1207
    QCheckBox* paramBox() const { return param_; }        // 1208
    // The message of the last refused OK (tests look at it instead of a box).
    const QString& refusal() const { return refusal_; }
    void setShowsRefusal(bool shows) { showsRefusal_ = shows; }

private:
    Csavenumber& rules_;
    MemoryNumberBox* start_;
    MemoryNumberBox* end_;
    QCheckBox* trace_;
    QCheckBox* param_;
    QString refusal_;
    bool showsRefusal_ = true;
};

}  // namespace rfv
