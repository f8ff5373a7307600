#pragma once
// The Limit Lines dialog: for the upper and the lower line no line, a table
// of points or a stored trace with an offset; the interpolation; Import and
// Export of the tables. Its rules are LimitLinesDialog (limits/): this only
// shows them and hands them what the user typed.
#include <QDialog>
#include <QTableWidget>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "app/dialogs.h"
#include "limits/limit_lines_dialog.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace rfv {

// A table of (frequency, level) points: Tab leaves it, the arrows move
// between cells, typing or F2 edits one; Insert adds a row and Delete
// removes the current one.
class LimitPointTable final : public QTableWidget {
    Q_OBJECT
public:
    explicit LimitPointTable(QWidget* parent);
    void addRow();
    void removeCurrentRow();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class LimitLinesWindow final : public QDialog {
    Q_OBJECT
public:
    LimitLinesWindow(LimitLinesDialog& rules, QWidget* parent = nullptr);

    // OK hands the rules what was typed; a row or offset they refuse keeps
    // the dialog open after their message.
    void accept() override;

    struct SideWidgets {
        QGroupBox* box = nullptr;
        QRadioButton* none = nullptr;
        QRadioButton* table = nullptr;
        QRadioButton* trace = nullptr;
        LimitPointTable* points = nullptr;
        QPushButton* add = nullptr;
        QPushButton* remove = nullptr;
        QComboBox* traceList = nullptr;
        QLineEdit* offset = nullptr;
    };
    const SideWidgets& side(LimitSide s) const { return sides_[index(s)]; }
    QRadioButton* linearButton() const { return linear_; }
    QRadioButton* logButton() const { return log_; }
    QPushButton* importButton() const { return import_; }
    QPushButton* exportButton() const { return export_; }

    // Where Import and Export ask for their file (save: Export); Qt's file
    // dialog unless a test sets its own.
    using FileChooser = std::function<std::optional<std::string>(const FileChooserRequest&, bool)>;
    void setFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }
    // The last message shown (tests read it instead of a box).
    const QString& lastMessage() const { return message_; }
    void setShowsMessages(bool shows) { showsMessages_ = shows; }

private:
    static std::size_t index(LimitSide s) { return s == LimitSide::Upper ? 0 : 1; }
    void buildSide(LimitSide s);
    // The rules into the widgets, and what was typed back into the rules.
    void showRules();
    void takeEntries();
    void followSources();
    void tell(const std::string& text, const char* caption);
    void onImport();
    void onExport();

    LimitLinesDialog& rules_;
    std::array<SideWidgets, 2> sides_;
    QRadioButton* linear_;
    QRadioButton* log_;
    QPushButton* import_;
    QPushButton* export_;
    FileChooser chooser_;
    QString message_;
    bool showsMessages_ = true;
};

}  // namespace rfv
