// The driver on a small window: menu picks, shortcuts, typed text, dialog answers, and lines kept
// back while a command only lets pending events run.
#include "platform/widgetscript/script_driver.hpp"

#include "../../own_folder.hpp"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QInputDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <fstream>
#include <sstream>

using namespace korvid::widgetscript;

namespace {

QApplication& app() {
    static int argc = 1;
    static char name[] = "test_widgetscript";
    static char* argv[] = {name, nullptr};
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

struct Window : QMainWindow {
    QStringList log;
    QLineEdit* edit = nullptr;
    Window() {
        setObjectName("mainwin");
        edit = new QLineEdit(this);
        edit->setObjectName("edit");
        setCentralWidget(edit);
        QMenu* file = menuBar()->addMenu("&File");
        QAction* ask = file->addAction("&Ask...");
        connect(ask, &QAction::triggered, this, [this] {
            bool ok = false;
            const QString t =
                QInputDialog::getText(this, "Ask", "Name:", QLineEdit::Normal, "", &ok);
            log << (ok ? "ask:" + t : QString("ask cancelled"));
        });
        QAction* slow = file->addAction("&Slow");
        slow->setShortcut(QKeySequence("Ctrl+K"));
        connect(slow, &QAction::triggered, this, [this] {
            log << "slow begins";
            for (int i = 0; i < 20; ++i) QApplication::processEvents();
            log << "slow ends";
        });
        QAction* grey = file->addAction("&Greyed");
        grey->setEnabled(false);
        connect(grey, &QAction::triggered, this, [this] { log << "greyed ran"; });
        QAction* form = file->addAction("&Form...");
        connect(form, &QAction::triggered, this, [this] {
            QDialog d(this);
            d.setObjectName("form");
            auto* lay = new QVBoxLayout(&d);
            auto* box = new QCheckBox("&Tick", &d);
            box->setObjectName("box");
            auto* name = new QLineEdit(&d);
            name->setObjectName("name");
            name->setMaxLength(4);
            auto* ok = new QPushButton("&OK", &d);
            ok->setObjectName("ButOK");
            connect(ok, &QPushButton::clicked, &d, [&] {
                if (QMessageBox::question(&d, "Sure?", "Really?") == QMessageBox::Yes) d.accept();
            });
            lay->addWidget(box);
            lay->addWidget(name);
            lay->addWidget(ok);
            const int r = d.exec();
            log << QString("form %1 %2 %3").arg(r).arg(box->isChecked()).arg(name->text());
        });
    }
};

std::string run(Window& w, const std::string& script, const std::string& snaps = "") {
    std::vector<std::string> errors;
    ScriptDriver driver(&w, parseScript(script, errors), snaps);
    w.show();
    driver.start();
    driver.mainLoopRuns();
    app().exec();
    std::string all;
    for (const auto& e : errors) all += e + "\n";
    return all;
}

} // namespace

TEST(ScriptDriver, PlaysLinesWhereTheProgramWaits) {
    app();
    Window w;
    run(w, "menu File/Slow\n"
           "menu File/Ask...\n"
           "line Carl\n"
           "key ctrl+k\n"
           "menu File/Greyed\n"
           "menu File/Ask...\n"
           "menu File/Slow\n");
    // The next pick waits until Slow has ended; the dialog takes the typed line; a greyed item
    // is skipped; a menu line meeting a dialog cancels it first.
    EXPECT_EQ(w.log, (QStringList{"slow begins", "slow ends", "ask:Carl", "slow begins",
                                  "slow ends", "ask cancelled", "slow begins", "slow ends"}));
}

TEST(ScriptDriver, AnswersReachNestedDialogsAndTheEndCancelsWhatWaits) {
    app();
    Window w;
    const korvid::test::OwnFolder folder("widgetscript-snaps", false);
    const std::string snaps = folder.path().string();
    run(w,
        "menu File/Form...\n"
        "dialog check box=1; name=abcdef; press ButOK\n"
        "dialog press No\n"
        "dialog press OK\n"
        "dialog press Yes\n"
        "menu File/Form...\n"
        "key alt+t\n",
        snaps);
    // The box keeps four characters as typing would; "No" leaves the form open for the next
    // answer; at the end the second form is cancelled with its box ticked by its mnemonic.
    EXPECT_EQ(w.log, (QStringList{"form 1 1 abcd", "form 0 1 "}));
    std::ifstream in(snaps + "/dialogs.txt");
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_NE(ss.str().find("Really?"), std::string::npos);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(snaps + "/mainwin.png")));
    EXPECT_NE(ss.str().find("=== form\n"), std::string::npos);
}
