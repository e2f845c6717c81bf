// Tintora run headless with a script, as the other windowed programs are.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QApplication& app() {
    static int argc = 1;
    static char name[] = "test_source_colouring";
    static char* argv[] = {name, nullptr};
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

QString slurp(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

int runTintora(const QTemporaryDir& dir, const QString& script, QString& err) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("KORVID_SNAPSHOTS", dir.filePath("snaps"));
    env.remove("KORVID_INPUT");
    if (!script.isEmpty()) {
        QFile f(dir.filePath("script"));
        if (!f.open(QIODevice::WriteOnly)) return -1;
        f.write(script.toUtf8());
        env.insert("KORVID_INPUT", dir.filePath("script"));
    }
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir.path());
    p.start(TINTORA_EXE, {});
    if (!p.waitForFinished(60000)) {
        p.kill();
        return -1;
    }
    err = p.readAllStandardError();
    return p.exitCode();
}

} // namespace

TEST(TintoraScript, ConvertsTypedSourceAndEndsWithTheScript) {
    app();
    QTemporaryDir dir;
    QString err;
    // Typed over the placeholder, converted; "No" keeps the program open, and the end of the
    // script ends it.
    ASSERT_EQ(runTintora(dir,
                         "click txtInput\nkey ctrl+a\nline Dim x As Integer ' count\n"
                         "click cmdConvert\ndialog press No\n",
                         err),
              0)
        << err.toStdString();
    EXPECT_FALSE(err.contains("skipped")) << err.toStdString();
    const QString dialogs = slurp(dir.filePath("snaps/dialogs.txt"));
    EXPECT_TRUE(dialogs.contains("The text has been converted and pasted into the clipboard."))
        << dialogs.toStdString();
    EXPECT_TRUE(
        slurp(dir.filePath("snaps/frmTintora.txt")).contains("txtInput: Dim x As Integer ' count"));
}

TEST(TintoraScript, WithoutAScriptOrDisplayItEndsByItself) {
    app();
    QTemporaryDir dir;
    QString err;
    ASSERT_EQ(runTintora(dir, "", err), 0) << err.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("snaps/frmTintora.png")));
}

// The window shows its captions whole, at its own size and when made as small as it goes.
TEST(TintoraScript, TheWindowShowsItsCaptionsWhole) {
    app();
    for (const QString& script : {QString("click txtInput\n"), QString("resize min\n")}) {
        QTemporaryDir dir;
        QString err;
        ASSERT_EQ(runTintora(dir, script, err), 0) << err.toStdString();
        EXPECT_TRUE(QFile::exists(dir.filePath("snaps/frmTintora.txt")));
        EXPECT_FALSE(QFile::exists(dir.filePath("snaps/clipped.txt")))
            << slurp(dir.filePath("snaps/clipped.txt")).toStdString();
    }
}
