#include "desktop/main_frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QResizeEvent>
#include <QShortcut>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "app/menu_ids.h"
#include "desktop/form_widget.h"
#include "desktop/main_menu.h"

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
}  // namespace

CMainFrame::CMainFrame(FormModel& form, GraphControl& graph, MenuModel& menu, ViewEvents& events,
                       QWidget* parent)
    : QMainWindow(parent), menu_(menu), events_(events) {
    setWindowTitle("PC software for Spectrum Analyzer - RFV520");
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    buildMenu();
    form_ = new FormWidget(form, graph, events, this);
    setCentralWidget(form_);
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
    move(0, 0);
    resize(1024, 768);
}

CMainFrame::~CMainFrame() {
    menu_.setListener(nullptr);
    if (status_) status_->setListener(nullptr);
}

void CMainFrame::reflectStatus(StatusModel& status) {
    status_ = &status;
    // A child of the frame, not of the menu bar: a screen reader reaches the
    // frame's children, not the menu bar's corner.
    statusLabel_ = new QLabel(this);
    statusLabel_->setObjectName("lineStatus");
    statusLabel_->setAccessibleDescription("The state of the line to the instrument");
    statusLabel_->setContentsMargins(8, 0, 8, 0);
    statusLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    statusLabel_->hide();
    noteFade_ = new QTimer(this);
    noteFade_->setSingleShot(true);
    noteFade_->setInterval(kNoteShownMs);
    connect(noteFade_, &QTimer::timeout, statusLabel_, &QWidget::hide);
    auto show = [this] {
        const std::string& text = status_->text();
        noteFade_->stop();
        if (status_->kind() == StatusModel::Kind::None) {
            statusLabel_->hide();
            return;
        }
        statusText_ = QString::fromUtf8(text.data(), qsizetype(text.size()));
        statusLabel_->setAccessibleName(statusText_);
        placeStatus();
        statusLabel_->show();
        statusLabel_->raise();
        if (status_->kind() == StatusModel::Kind::Note) noteFade_->start();
    };
    status.setListener(show);
    show();
}

// At the right of the menu bar, over the part its menus leave free; cut
// short with an ellipsis where a narrow window leaves too little.
void CMainFrame::placeStatus() {
    if (!statusLabel_) return;
    QMenuBar* bar = menuBar();
    int menusEnd = 0;
    for (QAction* a : bar->actions()) menusEnd = std::max(menusEnd, bar->actionGeometry(a).right());
    const QMargins margins = statusLabel_->contentsMargins();
    const int room = std::max(0, bar->width() - menusEnd - 1);
    const int textRoom = std::max(0, room - margins.left() - margins.right());
    const QString shown =
        statusLabel_->fontMetrics().elidedText(statusText_, Qt::ElideRight, textRoom);
    statusLabel_->setText(shown);
    statusLabel_->setToolTip(shown == statusText_ ? QString() : statusText_);
    const int width = std::min(statusLabel_->sizeHint().width(), room);
    const QRect at = bar->geometry();
    statusLabel_->setGeometry(at.right() + 1 - width, at.top(), width, at.height());
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    placeStatus();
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
        close();
        return;
    }
    if (events_.menuEnabled(id)) events_.onMenu(id);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (!closed_) {
        closed_ = true;
        if (onClose_) onClose_();
    }
    event->accept();
}

}  // namespace rfv
