#pragma once
// What the end-to-end tests share: a folder of their own, kva-sim with a
// transcript, the transcript read back, and a closer for message boxes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/measuring_function_dialog.h"
#include "desktop/save_number_dialog.h"
#include "tests/desktop/test_app.h"
#include "tests/support/sim_process.h"

namespace rfv::test {

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The lines the instrument received, in order, without their time stamps.
inline std::vector<std::string> receivedLines(const std::string& transcript) {
    std::vector<std::string> lines;
    std::istringstream in(transcript);
    std::string line;
    while (std::getline(in, line))
        if (auto mark = line.find(" < "); mark != std::string::npos)
            lines.push_back(line.substr(mark + 3));
    return lines;
}

// Every received line as "< LINE" and every COMP reply as "> COMP", in order.
inline std::vector<std::string> exchangeEvents(const std::string& transcript) {
    std::vector<std::string> events;
    std::istringstream in(transcript);
    std::string line;
    while (std::getline(in, line)) {
        if (auto mark = line.find(" < "); mark != std::string::npos)
            events.push_back("< " + line.substr(mark + 3));
        else if (line.find(" > COMP") != std::string::npos)
            events.push_back("> COMP");
    }
    return events;
}

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        char pattern[] = "/tmp/rfv520-e2e.XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        transcript = folder + "/transcript.txt";
    }
    void startSim(std::vector<std::string> extra = {}) {
        std::vector<std::string> options = {"--baud", "0", "--transcript", transcript};
        options.insert(options.end(), extra.begin(), extra.end());
        std::string why;
        sim = SimProcess::start(options, &why);
        ASSERT_TRUE(sim) << why;
    }
    void TearDown() override {
        if (child > 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
        sim.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    // The program's own folder is the executable's: a copy runs in a folder of
    // its own. Started in `workingFolder` with the arguments given.
    void runProgram(const std::vector<std::string>& args, const std::string& workingFolder) {
        const std::string copy = folder + "/rfv520";
        if (!std::filesystem::exists(copy)) std::filesystem::copy_file(RFV520_PATH, copy);
        if (child > 0) {  // one that did not end when it should have
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
        child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            if (::chdir(workingFolder.c_str()) != 0) ::_exit(126);
            std::vector<char*> argv{const_cast<char*>(copy.c_str())};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(copy.c_str(), argv.data());
            ::_exit(127);
        }
    }
    // The program's exit status, or -1 when it has not ended within ms.
    int waitForExit(int ms) {
        int status = 0;
        for (int waited = 0; waited <= ms; waited += 50) {
            if (::waitpid(child, &status, WNOHANG) == child) {
                child = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            QTest::qWait(50);
        }
        return -1;
    }
    bool transcriptHas(const std::string& text, int ms) {
        return QTest::qWaitFor([&] { return readFile(transcript).find(text) != std::string::npos; },
                               ms);
    }

    std::string folder, transcript;
    std::unique_ptr<SimProcess> sim;
    pid_t child = -1;
};

// Closes every message box as it comes up and keeps its text and caption.
class MessageCloser {
public:
    MessageCloser() {
        timer_.setInterval(100);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts.push_back(box->text().toStdString());
                captions.push_back(box->windowTitle().toStdString());
                box->close();
            }
        });
        timer_.start();
    }
    std::vector<std::string> texts;
    std::vector<std::string> captions;

private:
    QTimer timer_;
};

// Answers the Measuring Function dialog when it comes up modal: checks the
// radio and presses OK.
class FunctionChooser {
public:
    explicit FunctionChooser(int radio) {
        timer_.setInterval(50);
        QObject::connect(&timer_, &QTimer::timeout, [this, radio] {
            auto* d = qobject_cast<MeasuringFunctionDialog*>(QApplication::activeModalWidget());
            if (!d) return;
            timer_.stop();
            QTest::mouseClick(d->radio(radio), Qt::LeftButton);
            d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        timer_.start();
    }

private:
    QTimer timer_;
};

// Answers the memory save's two dialogs: memories first to last, into path.
class SaveDialogsAnswerer {
public:
    SaveDialogsAnswerer(int first, int last, std::string path)
        : first_(first), last_(last), path_(std::move(path)) {
        timer_.setInterval(50);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (auto* numbers = qobject_cast<SaveNumberDialog*>(w)) {
                numbers->startBox()->setValue(first_);
                numbers->endBox()->setValue(last_);
                numbers->accept();
            } else if (auto* files = qobject_cast<QFileDialog*>(w)) {
                // Typed into the name field, as the user does.
                auto* name = files->findChild<QLineEdit*>("fileNameEdit");
                if (!name) return;
                name->setText(QString::fromStdString(path_));
                static_cast<QDialog*>(files)->accept();  // as OK does
            }
        });
        timer_.start();
    }

private:
    int first_, last_;
    std::string path_;
    QTimer timer_;
};

}  // namespace rfv::test
