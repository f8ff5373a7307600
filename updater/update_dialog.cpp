#include "updater/update_dialog.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include "updater/update_dialog_layout.h"

namespace rfv::updater {

namespace {

QString text(std::string_view s) {
    // A static control breaks its line at CR LF; Qt wants LF alone.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())).remove('\r');
}

QFont dialogFont() {
    QFont font;
    // The Japanese Windows font first, then the free ones that draw the same
    // characters on this system.
    font.setFamilies({text(kDialogFont), "MS PGothic", "IPAPGothic", "IPAGothic",
                      "Noto Sans CJK JP", "VL PGothic"});
    font.setPointSize(kDialogFontPoints);
    return font;
}

// Dialog units of the dialog's font: a quarter of the average character
// width across, an eighth of the character height down.
struct DialogUnits {
    int baseX;
    int baseY;

    static DialogUnits of(const QFont& font) {
        const QFontMetrics m(font);
        const int alphabet =
            m.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        return {(alphabet / 26 + 1) / 2, m.height()};
    }
    int x(int units) const { return (units * baseX + 2) / 4; }
    int y(int units) const { return (units * baseY + 4) / 8; }
    QRect rect(const DialogControl& c) const { return {x(c.x), y(c.y), x(c.width), y(c.height)}; }
};

}  // namespace

UpdateDialog::UpdateDialog(UpdateAction update, FailureView showFailure)
    : update_(std::move(update)), showFailure_(std::move(showFailure)) {
    setWindowTitle(text(kDialogCaption));
    setFont(dialogFont());
    const DialogUnits units = DialogUnits::of(font());
    setFixedSize(units.x(kDialogWidth), units.y(kDialogHeight));

    QLabel* notice = nullptr;
    for (const DialogControl& c : kDialogControls) {
        if (c.kind == DialogControlKind::StaticText) {
            auto* label = new QLabel(text(c.text), this);
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->setAccessibleName(label->text());
            label->setGeometry(units.rect(c));
            label->setObjectName(c.id == kNoticeControl ? "notice" : "question");
            if (c.id == kNoticeControl) notice = label;
            continue;
        }
        auto* button = new QPushButton(text(c.text), this);
        button->setAccessibleName(button->text());
        button->setGeometry(units.rect(c));
        button->setObjectName(c.id == kOkButton ? "ok" : "cancel");
        if (c.kind == DialogControlKind::DefaultButton) {
            button->setDefault(true);
            button->setFocus();
        }
        if (c.id == kOkButton)
            connect(button, &QPushButton::clicked, this, &UpdateDialog::runUpdate);
        else
            connect(button, &QPushButton::clicked, this, &QDialog::reject);
    }
    notice->setText(text(kNoticeText).trimmed());
    notice->setAccessibleName(notice->text());
}

void UpdateDialog::runUpdate() {
    if (std::optional<FailureMessage> failure = update_()) {
        failed_ = true;
        showFailure_(this, *failure);
    }
    accept();
}

}  // namespace rfv::updater
