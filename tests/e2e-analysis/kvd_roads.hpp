// The fixture of the analysis programs' roads through kvd: kvd headless in a folder of its own,
// the numbers its listing shows and its exit status.
#pragma once
#include "../e2e/kvd_folder.hpp"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

class KvdRoads : public korvid::e2e::KvdFolder {
  protected:
    // The number DISP wrote for a name into the listing (" C6(2) =    3.00000"); NaN when none.
    double shown(const std::string& name) const {
        const std::vector<std::string> l = lines_with("T.DBG", " " + name + " =");
        if (l.empty()) return std::nan("");
        return std::strtod(l.back().c_str() + name.size() + 3, nullptr);
    }
    // kvd's exit status on the command line given.
    int status(const std::string& args, const std::string& script = "") {
        const int rc = kvd(args, script);
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    // A fresh problem T: no listing or session of an earlier run.
    void fresh() const {
        for (const char* f : {"T.DBG", "T.SES", "T.SES.BAK"}) std::filesystem::remove(dir_ / f);
    }
};
