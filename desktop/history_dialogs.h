#pragma once
// The View menu's dialogs and the replay window's Export Range: each shows
// its rules (app/view_dialogs.h) and hands them what the user entered on OK;
// a message of the rules keeps the dialog open.
#include <QDialog>
#include <array>

#include "app/view_dialogs.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;

namespace rfv {

// Shows a refusal of the rules over the dialog (tests read it instead).
class RulesDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;
    const QString& refusal() const { return refusal_; }
    void setShowsRefusal(bool shows) { showsRefusal_ = shows; }

protected:
    // OK: closes when the rules give no message, else shows it and stays.
    void acceptUnless(const std::optional<std::string>& refused, QWidget* focus);
    // The OK and Cancel row under `content`.
    void finish(QLayout* content);

private:
    QString refusal_;
    bool showsRefusal_ = true;
};

class AverageCountForm final : public RulesDialog {
    Q_OBJECT
public:
    AverageCountForm(AverageCountDialog& rules, QWidget* parent = nullptr);
    void accept() override;
    QLineEdit* countEdit() const { return count_; }

private:
    AverageCountDialog& rules_;
    QLineEdit* count_;
};

class WaterfallSettingsForm final : public RulesDialog {
    Q_OBJECT
public:
    WaterfallSettingsForm(WaterfallSettingsDialog& rules, QWidget* parent = nullptr);
    void accept() override;
    QLineEdit* rowsEdit() const { return rows_; }
    QCheckBox* followBox() const { return follow_; }
    QLineEdit* topEdit() const { return top_; }
    QLineEdit* bottomEdit() const { return bottom_; }
    QComboBox* paletteList() const { return palette_; }

private:
    void showPalette(int index);

    WaterfallSettingsDialog& rules_;
    QLineEdit* rows_;
    QCheckBox* follow_;
    QLineEdit *top_, *bottom_;
    QComboBox* palette_;
    QLabel* preview_;
};

class StoreHoldForm final : public RulesDialog {
    Q_OBJECT
public:
    StoreHoldForm(StoreHoldDialog& rules, QWidget* parent = nullptr);
    void accept() override;
    QRadioButton* holdButton(HoldKind k) const { return holds_[std::size_t(k)]; }
    QComboBox* traceList() const { return trace_; }

private:
    StoreHoldDialog& rules_;
    std::array<QRadioButton*, kHoldKinds> holds_{};
    QComboBox* trace_;
};

class ExportRangeForm final : public RulesDialog {
    Q_OBJECT
public:
    ExportRangeForm(ExportRangeDialog& rules, QWidget* parent = nullptr);
    void accept() override;
    QSlider* fromSlider() const { return from_; }
    QSlider* toSlider() const { return to_; }
    QLabel* fromTime() const { return fromTime_; }
    QLabel* toTime() const { return toTime_; }
    QRadioButton* formatButton(ExportFormat f) const {
        return f == ExportFormat::RtlPower ? rtlPower_ : csv_;
    }

private:
    void showRange();

    ExportRangeDialog& rules_;
    QSlider *from_, *to_;
    QLabel *fromTime_, *toTime_, *count_;
    QRadioButton *csv_, *rtlPower_;
};

}  // namespace rfv
