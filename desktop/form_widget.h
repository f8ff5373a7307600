#pragma once
// The main form: one widget per control of the form model, placed at the
// model's rectangle in client pixels. Program changes are reflected with the
// widget's signals blocked; user actions are recorded in the model and then
// reported to the view.
#include <QWidget>
#include <map>

class QButtonGroup;
class QRadioButton;

#include "desktop/view_events.h"
#include "display/graph_control.h"
#include "model/form_model.h"

namespace rfv {

class GraphWidget;

class FormWidget : public QWidget {
    Q_OBJECT
public:
    FormWidget(FormModel& form, GraphControl& graph, ViewEvents& events, QWidget* parent = nullptr);
    ~FormWidget() override;

    QWidget* widgetFor(int id) const;
    GraphWidget* graphWidget() const { return graph_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* create(const ControlState& c);
    void reflect(int id, ControlChange what);
    void reflectAll(int id);
    void radioClicked(int id);
    static void setRadioChecked(QRadioButton* r, bool on);
    void upDownStep(int id, int delta);

    FormModel& form_;
    ViewEvents& events_;
    GraphWidget* graph_ = nullptr;
    std::map<int, QWidget*> widgets_;
    std::map<int, QButtonGroup*> radioGroups_;  // by the group's first radio
};

// Two small arrow buttons that step a position within a range, as an up-down
// control does; the form reports each step and the release of a button.
class UpDownWidget : public QWidget {
    Q_OBJECT
public:
    explicit UpDownWidget(QWidget* parent = nullptr);
signals:
    void stepped(int delta);
    void released();
};

}  // namespace rfv
