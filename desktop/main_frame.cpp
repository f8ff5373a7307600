#include "desktop/main_frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPainter>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "app/menu_ids.h"
#include "desktop/form_widget.h"
#include "desktop/main_menu.h"
#include "desktop/qt_seams.h"

namespace rfv {

namespace {
// Accelerator table 128; the other keys of the table have no handler.
struct Accelerator {
    QKeyCombination keys;
    int id;
};
const Accelerator kAccelerators[] = {
    {Qt::CTRL | Qt::Key_S, SaveData},
    {Qt::CTRL | Qt::Key_P, PrintWindow},
    {Qt::CTRL | Qt::Key_D, KvaDataDelete},
};

// A field of the status line. With every hold, the limits and the
// waterfall's pointer on, the fields outgrow the window: each may then be
// narrower than its text and ends in "...", its whole text in the tool tip
// and for a screen reader, instead of running under the next field.
class StatusFieldLabel final : public QLabel {
public:
    using QLabel::QLabel;
    QSize minimumSizeHint() const override {
        const QSize full = QLabel::minimumSizeHint();
        return {std::min(full.width(), fontMetrics().horizontalAdvance(QString(12, 'x'))),
                full.height()};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
        style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(), shown,
                              foregroundRole());
    }
};
}  // namespace

CMainFrame::CMainFrame(FormModel& form, GraphControl& graph, MenuModel& menu, ViewEvents& events,
                       QWidget* parent)
    : QMainWindow(parent), menu_(menu), events_(events) {
    setWindowTitle("PC software for Spectrum Analyzer - RFV520");
    buildMenu();
    form_ = new FormWidget(form, graph, events, this);
    setCentralWidget(form_);
    buildStatusLine();
    setMinimumSize(kMinimumWidth, kMinimumHeight + statusBar()->height());
    for (const Accelerator& a : kAccelerators) {
        auto* s = new QShortcut(QKeySequence(a.keys), this);
        const int id = a.id;
        connect(s, &QShortcut::activated, this, [this, id] { runCommand(id); });
    }
    menu_.setListener([this](int id) {
        if (QAction* a = action(id)) {
            a->setCheckable(true);
            a->setChecked(menu_.checked(id));
        }
    });
    // At once where the start-up exchange places it, so the window keeps its
    // size from its first paint.
    QtMainWindow(*this).place(kStartPlacement);
    startSize_ = size();
}

// The start placement is a frame size, decorations included, which the window
// manager tells only once the window is on screen: it is applied again then,
// unless the window has been sized meanwhile.
bool CMainFrame::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    if (!startSize_.isEmpty() && isVisible() &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
         event->type() == QEvent::Show)) {
        const QSize decoration = frameGeometry().size() - size();
        if (size() != startSize_) {
            startSize_ = {};
        } else if (!decoration.isNull()) {
            startSize_ = {};
            QtMainWindow(*this).place(kStartPlacement);
        }
    }
    return handled;
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == statusBar() && event->type() == QEvent::Resize) shareStatusLine();
    return QMainWindow::eventFilter(watched, event);
}

CMainFrame::~CMainFrame() {
    menu_.setListener(nullptr);
    if (status_) status_->setListener(nullptr);
}

void CMainFrame::buildStatusLine() {
    QStatusBar* bar = statusBar();
    bar->setAccessibleName("Status");
    bar->installEventFilter(this);
    for (std::size_t i = 0; i < kStatusFields; ++i) {
        auto* label = new StatusFieldLabel(bar);
        label->hide();
        bar->addWidget(label);
        statusFields_[i] = label;
        auto* fade = new QTimer(this);
        fade->setObjectName(QString("statusFade%1").arg(i));
        fade->setSingleShot(true);
        fade->setInterval(kNoteShownMs);
        connect(fade, &QTimer::timeout, this, [this, label] {
            label->hide();
            shareStatusLine();
        });
        noteFades_[i] = fade;
    }
    // As high with a text as without: a state that comes or goes never moves the form.
    bar->setFixedHeight(bar->sizeHint().height());
}

void CMainFrame::showStatus(StatusModel& status) {
    if (status_) status_->setListener(nullptr);
    status_ = &status;
    status.setListener([this](StatusField field) { statusChanged(field); });
    for (std::size_t i = 0; i < kStatusFields; ++i) statusChanged(static_cast<StatusField>(i));
}

QLabel* CMainFrame::statusField(StatusField field) const {
    return statusFields_[static_cast<std::size_t>(field)];
}

void CMainFrame::statusChanged(StatusField field) {
    QLabel* label = statusField(field);
    const std::string& text = status_ ? status_->text(field) : std::string{};
    const QString shown = QString::fromUtf8(text.data(), qsizetype(text.size()));
    label->setText(shown);
    label->setAccessibleName(shown);
    label->setToolTip(shown);
    label->setVisible(!text.empty());
    shareStatusLine();
    QTimer* fade = noteFades_[static_cast<std::size_t>(field)];
    fade->stop();
    // A note tells what has just happened; it goes after a while.
    if (status_ && status_->kind(field) == StatusModel::Kind::Note) fade->start();
}

// When the shown fields want more than the line has, a field shorter than
// an even share keeps its width and the longer ones share the rest evenly,
// so that one long verdict does not squeeze the others to a few letters.
void CMainFrame::shareStatusLine() {
    QStatusBar* bar = statusBar();
    std::vector<std::pair<int, QLabel*>> wanted;
    for (QLabel* label : statusFields_) {
        label->setMaximumWidth(QWIDGETSIZE_MAX);
        if (!label->isHidden()) wanted.emplace_back(label->sizeHint().width(), label);
    }
    if (wanted.empty()) return;
    std::sort(wanted.begin(), wanted.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    const int spacing = std::max(bar->layout() ? bar->layout()->spacing() : 0, 0);
    const int grip = bar->isSizeGripEnabled() ? bar->fontMetrics().height() + 4 : 0;
    int room = bar->contentsRect().width() - grip - spacing * int(wanted.size() + 1);
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const int share = std::max(room, 0) / int(wanted.size() - i);
        if (wanted[i].first > share) {
            for (std::size_t j = i; j < wanted.size(); ++j) wanted[j].second->setMaximumWidth(share);
            return;
        }
        room -= wanted[i].first;
    }
}

QAction* CMainFrame::action(int id) const {
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

void CMainFrame::buildMenu() {
    std::vector<QMenu*> open;
    for (const MenuEntry& e : mainMenuEntries()) {
        switch (e.kind) {
            case MenuEntryKind::Popup: {
                QMenu* m = open.empty() ? menuBar()->addMenu(e.text) : open.back()->addMenu(e.text);
                connect(m, &QMenu::aboutToShow, this, [this, m] { refreshEnabled(m); });
                open.push_back(m);
                break;
            }
            case MenuEntryKind::EndPopup:
                open.pop_back();
                break;
            case MenuEntryKind::Separator:
                open.back()->addSeparator();
                break;
            case MenuEntryKind::Item: {
                QAction* a = open.back()->addAction(e.text);
                const int id = e.id;
                a->setData(id);
                if (e.checked) {
                    a->setCheckable(true);
                    a->setChecked(true);
                }
                // The view sets check marks itself; undo Qt's own toggle.
                connect(a, &QAction::triggered, this, [this, a, id](bool) {
                    if (a->isCheckable()) {
                        const bool was = !a->isChecked();
                        a->setChecked(was);
                    }
                    runCommand(id);
                });
                actions_[id] = a;
                break;
            }
        }
    }
}

void CMainFrame::refreshEnabled(QMenu* menu) {
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || a->menu()) continue;
        const int id = a->data().toInt();
        a->setEnabled(id == Exit || events_.menuEnabled(id));
    }
}

void CMainFrame::runCommand(int id) {
    if (id == Exit) {
        if (!closed_ && mayClose_ && !mayClose_()) return;
        close();
        return;
    }
    if (events_.menuEnabled(id)) events_.onMenu(id);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // The close box; Exit has asked already.
    if (!closed_ && event->spontaneous() && mayClose_ && !mayClose_()) {
        event->ignore();
        return;
    }
    if (!closed_) {
        closed_ = true;
        if (onClose_) onClose_();
    }
    event->accept();
}

}  // namespace rfv
