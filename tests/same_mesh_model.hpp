// The model a solver run left in $KALVEN.BIN, as tests/e2e-examples/same_mesh.py reads it, and
// that script run on it: an independent finite-element solution of the very mesh kvd made.
#pragma once

#include "read_model_file.hpp"

#include "core/model_area.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace korvid::test {

// The first interpreter that has NumPy and SciPy: Debian's, else the one on the path; "" when
// there is none.
inline std::string python_with_numpy() {
    for (const char* p : {"/usr/bin/python3", "python3"}) {
        const std::string cmd =
            std::string("'") + p + "' -c 'import numpy, scipy' > /dev/null 2>&1";
        if (std::system(cmd.c_str()) == 0) return p;
    }
    return "";
}

// Reads `model_file` into the model area and writes it as `text`: the nodes, the elements with
// their groups, and for every active DOF kind its status code, user value (V1) and solution
// (V2) at each node. False when the model file cannot be read back.
inline bool write_model_text(const std::filesystem::path& model_file,
                             const std::filesystem::path& text) {
    if (!read_model_file(model_file.string())) return false;
    std::ofstream out(text);
    char line[160];
    out << "nodes " << core::ND << "\n";
    for (int32_t n = 1; n <= core::ND; ++n) {
        std::snprintf(line, sizeof line, "%.9g %.9g\n", double(core::XND(n)), double(core::YND(n)));
        out << line;
    }
    out << "elements " << core::NE << "\n";
    for (int32_t e = 1; e <= core::NE; ++e) {
        const int32_t count = std::abs(core::MUE(e));
        out << core::IEGE(e) << ' ' << core::IMPE(e) << ' ' << core::IRCE(e) << ' ' << count;
        for (int32_t i = 1; i <= count; ++i) out << ' ' << std::abs(core::IUE(core::LUE(e) + i));
        out << "\n";
    }
    for (int32_t j = 1; j <= core::NJ; ++j) {
        const int32_t kind = core::JPU(j), base = core::LPU(kind);
        out << "dof " << kind << "\n";
        for (int32_t n = 1; n <= core::ND; ++n) {
            std::snprintf(line, sizeof line, "%d %.9g %.9g\n", core::IPU(base + n),
                          double(core::V1(base + n)), double(core::V2(base + n)));
            out << line;
        }
    }
    return bool(out);
}

// What same_mesh.py gave: the reference field of each DOF kind by node (NaN where it gives
// none), the values it shows, and the backward error of the model's solution in its equations
// (-1 when the case gives none).
struct SameMeshReference {
    std::map<int, std::vector<double>> fields;
    std::map<std::string, double> values;
    double residual = -1;
};

// Runs same_mesh.py `example` with its options (name=number ...) on the model text in `dir`;
// the script's log is in dir/reference.log. False when python3 or the script fails.
inline bool same_mesh_reference(const std::string& python, const std::filesystem::path& dir,
                                const std::string& example, const std::string& options,
                                SameMeshReference& ref) {
    const std::string cmd = "cd '" + dir.string() + "' && '" + python +
                            "' '" KORVID_SOURCE_DIR "/tests/e2e-examples/same_mesh.py' " + example +
                            " model.txt reference.txt " + options + " > reference.log 2>&1";
    if (std::system(cmd.c_str()) != 0) return false;
    std::ifstream in(dir / "reference.txt");
    ref = SameMeshReference{};
    for (std::string word; in >> word;) {
        if (word == "field") {
            int kind = 0, n = 0;
            std::string name;
            in >> kind >> name >> n;
            std::vector<double>& v = ref.fields[kind];
            v.resize(size_t(n > 0 ? n : 0));
            for (double& x : v) {
                std::string number; // strtod, since ">>" takes no "nan"
                if (!(in >> number)) return false;
                x = std::strtod(number.c_str(), nullptr);
            }
        } else if (word == "value") {
            std::string name;
            double v = 0;
            in >> name >> v;
            ref.values[name] = v;
        } else if (word == "residual") {
            in >> ref.residual;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace korvid::test
