#pragma once
// The About box "Version information" (dialog 100) and the Help dialog
// (dialog 142), showing the texts the core made.
#include <QDialog>

#include "app/small_dialogs.h"

class QLabel;
class QPlainTextEdit;

namespace rfv {

class AboutDialog final : public QDialog {
    Q_OBJECT
public:
    AboutDialog(const AboutTexts& texts, QWidget* parent = nullptr);
    QLabel* modelLabel() const { return model_; }      // 1219
    QLabel* versionLabel() const { return version_; }  // 1225

private:
    QLabel* model_;
    QLabel* version_;
};

class HelpDialog final : public QDialog {
    Q_OBJECT
public:
    HelpDialog(const HelpContents& help, QWidget* parent = nullptr);
    QPlainTextEdit* textEdit() const { return text_; }  // 1014

private:
    QPlainTextEdit* text_;
};

}  // namespace rfv
