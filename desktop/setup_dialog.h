#pragma once
// The Setup property sheet "Setup dialog" with its pages "Comm Setup" and
// "Starting setup", OK, Cancel and Apply. The rules (lists, changed marks,
// what Apply stores, the COM names' devices) stay in SetupSheet.
#include <QDialog>
#include <array>
#include <functional>
#include <map>

#include "app/setup_sheet.h"

class QComboBox;
class QGridLayout;
class QInputDialog;
class QLabel;
class QPushButton;
class QSlider;
class QTabWidget;

namespace rfv {

// The question behind "Other device...": wide enough for its caption and for
// a /dev/serial/by-id path shown whole.
QInputDialog* newDeviceDialog(int comPort, const QString& current, QWidget* parent = nullptr);

class SetupDialog final : public QDialog {
    Q_OBJECT
public:
    SetupDialog(SetupSheet& rules, QWidget* parent = nullptr);

    QComboBox* list(SetupControl id) const;
    QSlider* slider(SetupControl id) const;
    QComboBox* deviceList(int comPort) const { return devices_[static_cast<std::size_t>(comPort)]; }
    QLabel* deviceOpened() const { return opened_; }
    QLabel* deviceProblem() const { return problem_; }
    QPushButton* applyButton() const { return apply_; }
    QTabWidget* pages() const { return pages_; }

    // Asks for a device path for "Other device..."; tests replace it.
    std::function<std::optional<QString>(int comPort, const QString& current)> askDevice;

private:
    QWidget* commPage();
    QWidget* startPage();
    QComboBox* addList(SetupControl id, const QString& label, QGridLayout* grid, int row);
    QSlider* addSlider(SetupControl id, const QString& label, QGridLayout* grid, int row);
    QWidget* devicesGroup();
    void fillDevices(int comPort);
    void deviceActivated(int comPort, int index);
    void refresh();

    SetupSheet& rules_;
    QTabWidget* pages_ = nullptr;
    std::map<SetupControl, QComboBox*> lists_;
    std::map<SetupControl, QSlider*> sliders_;
    std::array<QComboBox*, kComPorts> devices_{};
    QLabel* opened_ = nullptr;
    QLabel* problem_ = nullptr;
    QPushButton* apply_ = nullptr;
};

}  // namespace rfv
