#pragma once
// Dialog 101 on Qt: the notice, the question and OK / ｷｬﾝｾﾙ, placed in dialog
// units of its font. OK runs the update and shows its failure, if any;
// ｷｬﾝｾﾙ, Escape and closing the window run nothing.
#include <QDialog>
#include <functional>
#include <optional>

#include "updater/update_sequence.h"

class QLabel;
class QPushButton;

namespace rfv::updater {

class UpdateDialog : public QDialog {
public:
    using UpdateAction = std::function<std::optional<FailureMessage>()>;
    using FailureView = std::function<void(QWidget* parent, const FailureMessage&)>;

    UpdateDialog(UpdateAction update, FailureView showFailure);

    // True when OK was chosen and the update failed.
    bool failed() const { return failed_; }

private:
    void runUpdate();

    UpdateAction update_;
    FailureView showFailure_;
    bool failed_ = false;
};

}  // namespace rfv::updater
