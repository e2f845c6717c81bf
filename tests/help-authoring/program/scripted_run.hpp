// Runs the real quendelhelp headless in a test's own folder, with a script and snapshots.
#pragma once

#include "helpauth_fixture.hpp"

#include "help-authoring/project/project_file.hpp"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <string>
#include <vector>

namespace helpauth_test {

struct Run {
    int exitCode = -1;
    std::string err;
    std::string snapshots; // the snapshot folder
};

// `dir` holds everything the program writes for itself: cfg (XDG_CONFIG_HOME), tmp (TMPDIR).
inline Run runProgram(const std::string& exe, const std::string& dir,
                      const std::vector<std::string>& args, const std::string& script,
                      const std::string& snapName,
                      const std::vector<std::pair<std::string, std::string>>& extraEnv = {},
                      int timeoutMs = 120000) {
    std::filesystem::create_directories(dir + "/tmp");
    Run r;
    r.snapshots = dir + "/" + snapName;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(dir + "/cfg"));
    env.insert("TMPDIR", QString::fromStdString(dir + "/tmp"));
    std::filesystem::create_directories(dir + "/run");
    std::filesystem::permissions(dir + "/run", std::filesystem::perms::owner_all);
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(dir + "/run"));
    env.insert("KORVID_SNAPSHOTS", QString::fromStdString(r.snapshots));
    env.remove("KORVID_INPUT");
    if (!script.empty()) {
        spit(dir + "/" + snapName + ".script", script);
        env.insert("KORVID_INPUT", QString::fromStdString(dir + "/" + snapName + ".script"));
    }
    for (const auto& [k, v] : extraEnv)
        env.insert(QString::fromStdString(k), QString::fromStdString(v));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QString::fromStdString(dir));
    QStringList a;
    for (const auto& s : args) a << QString::fromStdString(s);
    p.start(QString::fromStdString(exe), a);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        r.err = "did not end";
        return r;
    }
    r.exitCode = p.exitCode();
    r.err = QString(p.readAllStandardError()).toStdString();
    return r;
}

// A file of the program's own settings folder: runProgram makes dir/cfg its XDG_CONFIG_HOME.
inline std::string configPath(const std::string& dir, const std::string& name) {
    return dir + "/cfg/quendelhelp/" + name;
}

inline void writeConfig(const std::string& dir, const std::string& name, const std::string& text) {
    const std::string path = configPath(dir, name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    spit(path, text);
}

// Saves p as dir/name with its pages listed as the editor lists them; the path of the file.
inline std::string saveProject(const std::string& dir, const std::string& name,
                               korvid::quendel::HelpProject p) {
    std::vector<std::string> events;
    p.addExistingPages(events);
    const std::string path = dir + "/" + name;
    std::string err;
    EXPECT_TRUE(korvid::quendel::writeProjectFile(p, path, err)) << err;
    return path;
}

inline bool has(const std::string& text, const std::string& what) {
    return text.find(what) != std::string::npos;
}

} // namespace helpauth_test
