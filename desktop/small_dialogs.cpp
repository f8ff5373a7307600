/*
 * Builds two small text dialogs, each closed by a single OK button, and the QtDialogs calls that
 * show them. The constructors turn the given texts into Qt strings held by labels or a read-only
 * editor. about() and help() make the dialog on the stack and block in exec() until the user
 * closes it.
 */
#include "desktop/small_dialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "desktop/program_text.h"
#include "desktop/qt_seams.h"

namespace rfv {

namespace {

// The dialog is the box's parent, so callers need not delete it. Escape needs no connection here,
// as QDialog itself turns it into reject().
QDialogButtonBox* okButton(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, dialog);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    return buttons;
}

}  // namespace

// The widgets start without a parent. Nesting the filled layouts in the dialog's own layout makes
// the dialog their parent, and it then deletes them.
AboutDialog::AboutDialog(const AboutTexts& t, QWidget* parent)
    : QDialog(parent),
      model_(new QLabel(programText(t.model))),
      version_(new QLabel(programText(t.version))) {
    setWindowTitle(programText(t.caption));
    auto* icon = new QLabel;
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    icon->setAccessibleName("RFV520");
    auto* program = new QLabel(programText(t.program));
    auto* notice = new QLabel(programText(t.notice));
    notice->setWordWrap(true);
    model_->setObjectName("static1219");
    version_->setObjectName("static1225");
    // The version is the instrument's text: never read as markup.
    for (QLabel* l : {program, model_, version_, notice}) l->setTextFormat(Qt::PlainText);

    auto* texts = new QVBoxLayout;
    texts->addWidget(program);
    texts->addWidget(model_);
    texts->addWidget(version_);
    texts->addWidget(notice);
    auto* row = new QHBoxLayout;
    // The icon takes no spare width; the stretch of 1 gives it all to the texts.
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addLayout(texts, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(okButton(this));
}

HelpDialog::HelpDialog(const HelpContents& help, QWidget* parent)
    : QDialog(parent), text_(new QPlainTextEdit) {
    // Decoded by length, so the text needs no closing null character.
    setWindowTitle(QString::fromUtf8(help.caption.data(), qsizetype(help.caption.size())));
    text_->setObjectName("edit1014");
    text_->setAccessibleName("Help text");
    text_->setReadOnly(true);
    text_->setPlainText(QString::fromUtf8(help.text.data(), qsizetype(help.text.size())));
    // A fixed-pitch font with wrapping off keeps text laid out in columns lined up; long lines
    // scroll sideways.
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(okButton(this));
    resize(600, 420);
}

void QtDialogs::about(const AboutTexts& texts) {
    AboutDialog dialog(texts, parent_);
    dialog.exec();
}

void QtDialogs::help(const HelpContents& help) {
    HelpDialog dialog(help, parent_);
    dialog.exec();
}

}  // namespace rfv
