#include "desktop/form_widget.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <qdrawutil.h>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "app/form_catalogue.h"
#include "desktop/graph_widget.h"
#include "display/colour_contrast.h"
#include "model/control_ids.h"

namespace rfv {

namespace {

QString qs(const std::string& s) {
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}
std::string ss(const QString& s) {
    return s.toLatin1().toStdString();
}
Colour toColour(const QColor& c) {
    return static_cast<Colour>(c.red()) | static_cast<Colour>(c.green()) << 8 |
           static_cast<Colour>(c.blue()) << 16;
}

// Check boxes drawn with the push-button look.
bool pushLike(int id) {
    return id == HoldRunCheck || id == AutoTuneCheck;
}

ScrollAction toScrollAction(int sliderAction) {
    switch (sliderAction) {
        case QAbstractSlider::SliderSingleStepSub:
            return ScrollAction::LineUp;
        case QAbstractSlider::SliderSingleStepAdd:
            return ScrollAction::LineDown;
        case QAbstractSlider::SliderPageStepSub:
            return ScrollAction::PageUp;
        case QAbstractSlider::SliderPageStepAdd:
            return ScrollAction::PageDown;
        case QAbstractSlider::SliderMove:
            return ScrollAction::Track;
        default:
            return ScrollAction::Position;
    }
}

// A check box or radio button of the form. A change of its check that comes
// neither from a click nor from the form itself (the form changes it with
// signals blocked) is the screen reader's Toggle action: it counts as a click.
template <class Button>
class FormButton final : public Button {
public:
    FormButton(QWidget* parent, std::function<void()> onToggled)
        : Button(parent), onToggled_(std::move(onToggled)) {}

protected:
    void checkStateSet() override {
        Button::checkStateSet();
        if (!this->signalsBlocked() && onToggled_) onToggled_();
    }

private:
    std::function<void()> onToggled_;
};

// A group box as the placements expect it: its frame's top line runs through
// the middle of the title, so a caption placed just below the title stands
// clear of the frame (drawn below the title, the line cut through it).
class FormGroupBox final : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QFontMetrics metrics = fontMetrics();
        // An etched line; the style's own group box frame keeps below the title.
        qDrawShadeRect(&p, rect().adjusted(0, metrics.height() / 2, 0, 0), palette(), true);
        if (title().isEmpty()) return;
        // The title on the window's colour, a small gap on either side.
        const int gap = metrics.averageCharWidth() / 2;
        const QRect text(metrics.averageCharWidth(), 0, metrics.horizontalAdvance(title()) + 2 * gap,
                         metrics.height());
        p.fillRect(text, palette().brush(QPalette::Window));
        style()->drawItemText(&p, text, Qt::AlignCenter, palette(), isEnabled(), title(),
                              QPalette::WindowText);
    }
};

// A scroll bar of the form. Its value changes by the user's actions (which
// report themselves), by the form (with signals blocked) or by assistive
// technology setting it: that last change acts as the user's scroll.
class FormScrollBar final : public QScrollBar {
public:
    using QScrollBar::QScrollBar;
    // The position the user's last action reported; the value change that
    // follows it is that action's own.
    std::optional<int> reported;
};

// Group boxes and frames go under the controls they hold; larger ones first.
int stackingOrder(const ControlState& c) {
    if (c.kind == ControlKind::Frame) return 0;
    if (c.kind == ControlKind::GroupBox) return 1;
    return 2;
}

}  // namespace

UpDownWidget::UpDownWidget(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int delta : {+1, -1}) {
        auto* b = new QToolButton(this);
        b->setArrowType(delta > 0 ? Qt::UpArrow : Qt::DownArrow);
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        b->setAccessibleName(delta > 0 ? "Up" : "Down");
        // Auto-repeat sends released, clicked and pressed again while held down;
        // only the last released comes with the button up.
        connect(b, &QToolButton::pressed, this, [this, delta] { emit stepped(delta); });
        connect(b, &QToolButton::released, this, [this, b] {
            if (!b->isDown()) emit released();
        });
        layout->addWidget(b);
    }
}

FormWidget::FormWidget(FormModel& form, GraphControl& graph, ViewEvents& events, QWidget* parent)
    : QWidget(parent), form_(form), events_(events) {
    // The placements are sized for a compact sans serif of 11 pixels; the
    // metric-compatible Arial families fit them best, any sans serif will do.
    QFont f = font();
    f.setFamilies({"Liberation Sans", "Arial", "Nimbus Sans", "Helvetica"});
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(11);
    setFont(f);

    std::vector<const ControlState*> order;
    for (const auto& [id, c] : form_.controls()) order.push_back(&c);
    std::stable_sort(order.begin(), order.end(), [](const ControlState* a, const ControlState* b) {
        const int oa = stackingOrder(*a), ob = stackingOrder(*b);
        if (oa != ob) return oa < ob;
        return a->rect.w * a->rect.h > b->rect.w * b->rect.h;
    });
    for (const ControlState* c : order) {
        QWidget* w =
            c->kind == ControlKind::Graph ? (graph_ = new GraphWidget(graph, this)) : create(*c);
        w->setObjectName(QString("control_%1").arg(c->id));
        widgets_[c->id] = w;
        reflectAll(c->id);
    }
    // The keyboard goes through the controls in the form's reading order,
    // not in the order they were stacked.
    QWidget* previous = nullptr;
    for (int id : form_.order()) {
        QWidget* w = widgetFor(id);
        if (!w || !(w->focusPolicy() & Qt::TabFocus)) continue;
        if (previous) setTabOrder(previous, w);
        previous = w;
    }
    // A caption is the label of the control it names: on Linux a screen
    // reader hears a list by that relation (its own name is its value).
    for (const auto& [id, w] : widgets_) {
        const int caption = form_.namedAfter(id);
        if (caption == 0 || caption == id) continue;
        if (auto* label = qobject_cast<QLabel*>(widgetFor(caption))) label->setBuddy(w);
    }
    form_.setListener([this](int id, ControlChange what) { reflect(id, what); });
}

FormWidget::~FormWidget() {
    form_.setListener(nullptr);
}

QWidget* FormWidget::widgetFor(int id) const {
    auto it = widgets_.find(id);
    return it == widgets_.end() ? nullptr : it->second;
}

void FormWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    events_.onSize(event->size().width(), event->size().height());
}

QWidget* FormWidget::create(const ControlState& c) {
    const int id = c.id;
    switch (c.kind) {
        case ControlKind::Edit:
        case ControlKind::ReadOnlyEdit: {
            auto* e = new QLineEdit(this);
            e->setReadOnly(c.kind == ControlKind::ReadOnlyEdit);
            // The model follows the typing; Enter commits.
            connect(e, &QLineEdit::textEdited, this,
                    [this, id](const QString& t) { form_.userText(id, ss(t)); });
            connect(e, &QLineEdit::returnPressed, this, [this, id, e] {
                if (e->isReadOnly()) return;
                form_.userText(id, ss(e->text()));
                events_.onEditCommitted(id);
            });
            return e;
        }
        case ControlKind::List: {
            auto* b = new QComboBox(this);
            b->setMaxVisibleItems(16);
            connect(b, &QComboBox::activated, this, [this, id](int pos) {
                form_.userSelect(id, pos);
                events_.onListSelected(id);
            });
            return b;
        }
        case ControlKind::CheckBox: {
            QAbstractButton* b = nullptr;
            auto clicked = [this, id] {
                auto* button = qobject_cast<QAbstractButton*>(widgetFor(id));
                form_.userChecked(id, button && button->isChecked() ? 1 : 0);
                events_.onClicked(id);
            };
            if (pushLike(id)) {
                b = new FormButton<QPushButton>(this, clicked);
                b->setCheckable(true);
            } else {
                b = new FormButton<QCheckBox>(this, clicked);
                // Opaque, so a box placed on a frame's line hides the line.
                b->setAutoFillBackground(true);
            }
            connect(b, &QAbstractButton::clicked, this, clicked);
            return b;
        }
        case ControlKind::Radio: {
            // Only the radio that becomes checked reports; its group's others
            // are cleared by the click.
            auto* r = new FormButton<QRadioButton>(this, [this, id] {
                if (auto* self = qobject_cast<QRadioButton*>(widgetFor(id));
                    self && self->isChecked())
                    radioClicked(id);
            });
            // Groups follow the form's own radio groups, not the widget tree.
            const std::vector<int> group = radioGroup(id);
            if (!group.empty()) {
                QButtonGroup*& g = radioGroups_[group.front()];
                if (!g) g = new QButtonGroup(this);
                g->addButton(r);
            }
            connect(r, &QRadioButton::clicked, this, [this, id] { radioClicked(id); });
            return r;
        }
        case ControlKind::Button: {
            auto* b = new QPushButton(this);
            connect(b, &QPushButton::clicked, this, [this, id] { events_.onClicked(id); });
            return b;
        }
        case ControlKind::StaticText:
            return new QLabel(this);
        case ControlKind::GroupBox:
            return new FormGroupBox(this);
        case ControlKind::Frame: {
            // A layout frame of the form that draws nothing and takes no
            // clicks: a plain widget, not a QFrame, which a screen reader
            // would announce as a window.
            auto* f = new QWidget(this);
            f->setAttribute(Qt::WA_TransparentForMouseEvents);
            return f;
        }
        case ControlKind::ScrollBar: {
            auto* s = new FormScrollBar(c.vertical ? Qt::Vertical : Qt::Horizontal, this);
            connect(s, &QScrollBar::actionTriggered, this, [this, id, s](int action) {
                if (action == QAbstractSlider::SliderNoAction) return;
                const int pos = s->sliderPosition();
                s->reported = pos;
                form_.userPosition(id, pos);
                events_.onScroll(id, toScrollAction(action), pos);
                if (action != QAbstractSlider::SliderMove)
                    events_.onScroll(id, ScrollAction::End, pos);
            });
            auto moved = [this, id](int pos) {
                form_.userPosition(id, pos);
                events_.onScroll(id, ScrollAction::Position, pos);
                events_.onScroll(id, ScrollAction::End, pos);
            };
            connect(s, &QScrollBar::sliderReleased, this,
                    [s, moved] { moved(s->sliderPosition()); });
            connect(s, &QScrollBar::valueChanged, this, [s, moved](int value) {
                if (std::exchange(s->reported, std::nullopt) != value) moved(value);
            });
            return s;
        }
        case ControlKind::UpDown: {
            auto* u = new UpDownWidget(this);
            connect(u, &UpDownWidget::stepped, this,
                    [this, id](int delta) { upDownStep(id, delta); });
            connect(u, &UpDownWidget::released, this, [this, id] {
                if (QWidget* buddy = widgetFor(upDownBuddy(id))) buddy->setFocus();
                events_.onScroll(id, ScrollAction::End, form_.position(id));
            });
            return u;
        }
        case ControlKind::Progress:
            return new QProgressBar(this);
        case ControlKind::Graph:
            break;
    }
    return new QWidget(this);
}

void FormWidget::radioClicked(int id) {
    // A click checks the radio and clears the others of its group.
    for (int other : radioGroup(id)) {
        const int on = other == id ? 1 : 0;
        form_.userChecked(other, on);
        if (auto* r = qobject_cast<QRadioButton*>(widgetFor(other))) {
            const QSignalBlocker block(r);
            setRadioChecked(r, on);
        }
    }
    events_.onClicked(id);
}

// The form may clear every radio of a group, which an exclusive group refuses.
void FormWidget::setRadioChecked(QRadioButton* r, bool on) {
    QButtonGroup* g = r->group();
    const bool exclusive = g && g->exclusive();
    if (exclusive) g->setExclusive(false);
    r->setChecked(on);
    if (exclusive) g->setExclusive(true);
}

void FormWidget::upDownStep(int id, int delta) {
    const ControlState* c = form_.find(id);
    if (!c || !c->enabled) return;
    const int pos = std::clamp(c->position + delta, std::min(c->minimum, c->maximum),
                               std::max(c->minimum, c->maximum));
    if (pos == c->position) return;
    form_.userPosition(id, pos);
    events_.onScroll(id, ScrollAction::Position, pos);
}

void FormWidget::reflectAll(int id) {
    for (ControlChange what :
         {ControlChange::Text, ControlChange::Items, ControlChange::Selection,
          ControlChange::Checked, ControlChange::Range, ControlChange::Colour,
          ControlChange::Enabled, ControlChange::Rect, ControlChange::Visible, ControlChange::AccessibleName})
        reflect(id, what);
}

void FormWidget::reflect(int id, ControlChange what) {
    const ControlState* c = form_.find(id);
    QWidget* w = widgetFor(id);
    if (!c || !w) return;
    const QSignalBlocker block(w);
    switch (what) {
        case ControlChange::Text:
            if (auto* e = qobject_cast<QLineEdit*>(w)) {
                if (e->text() != qs(c->text)) e->setText(qs(c->text));
            } else if (auto* l = qobject_cast<QLabel*>(w)) {
                l->setText(qs(c->text));
            } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
                g->setTitle(qs(c->text));
            } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                b->setText(qs(c->text));
            }
            break;
        case ControlChange::Items:
            if (auto* b = qobject_cast<QComboBox*>(w)) {
                b->clear();
                for (const auto& item : c->items) b->addItem(qs(item));
                b->setCurrentIndex(c->selected);
            }
            break;
        case ControlChange::Selection:
            if (auto* b = qobject_cast<QComboBox*>(w)) b->setCurrentIndex(c->selected);
            break;
        case ControlChange::Checked:
            if (auto* r = qobject_cast<QRadioButton*>(w)) {
                setRadioChecked(r, c->checked != 0);
            } else if (auto* cb = qobject_cast<QCheckBox*>(w)) {
                cb->setCheckState(c->checked == 2   ? Qt::PartiallyChecked
                                  : c->checked != 0 ? Qt::Checked
                                                    : Qt::Unchecked);
            } else if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable()) {
                b->setChecked(c->checked != 0);
            }
            break;
        case ControlChange::Range:
            if (auto* s = dynamic_cast<FormScrollBar*>(w)) {
                s->reported.reset();
                // With a page of p the thumb's start goes up to maximum - p + 1.
                const int last =
                    c->page > 0 ? std::max(c->minimum, c->maximum - c->page + 1) : c->maximum;
                s->setRange(c->minimum, last);
                if (c->page > 0) s->setPageStep(c->page);
                s->setValue(c->position);
            } else if (auto* p = qobject_cast<QProgressBar*>(w)) {
                p->setRange(c->minimum, c->maximum);
                p->setValue(c->position);
            }
            break;
        case ControlChange::Colour: {
            // A text colour holds while the control is enabled; disabled, it
            // reads as every disabled control does.
            QPalette pal = w->palette();
            const QPalette standard = palette();
            for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText}) {
                for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
                    pal.setColor(group, role,
                                 c->hasTextColour ? toQColor(c->textColour)
                                                  : standard.color(group, role));
                pal.setColor(QPalette::Disabled, role, standard.color(QPalette::Disabled, role));
            }
            // The field gives way where the text would not read on it.
            for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
                const QColor field = standard.color(group, QPalette::Base);
                pal.setColor(group, QPalette::Base,
                             c->hasTextColour
                                 ? toQColor(readableBackground(c->textColour, toColour(field)))
                                 : field);
            }
            w->setPalette(pal);
            break;
        }
        case ControlChange::Enabled:
            w->setEnabled(c->enabled);
            break;
        case ControlChange::Rect:
            w->setGeometry(c->rect.x, c->rect.y, c->rect.w, c->rect.h);
            break;
        case ControlChange::Visible:
            w->setVisible(c->visible);
            break;
        case ControlChange::AccessibleName:
            if (w->accessibleName() != qs(c->accessibleName))
                w->setAccessibleName(qs(c->accessibleName));
            if (w->accessibleDescription() != qs(c->accessibleDescription))
                w->setAccessibleDescription(qs(c->accessibleDescription));
            break;
    }
}

}  // namespace rfv
