// The result histories of a model whose steps fill many write blocks: every node and element
// record is there once, in order, whole, and holds the value it was written from.
#include "solver/histories.hpp"

#include "solver_fixture.hpp"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>

using namespace korvid;
using namespace korvid::solver;
using namespace korvid::solver::testing;

namespace {

class Histories : public SolverFolderModel {};

std::vector<std::string> lines_of(const std::string& name) {
    std::ifstream in(name);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// Values over many decades and both signs, zeros among them.
float generated(std::mt19937& rng) {
    std::uniform_int_distribution<int> decade(-30, 30), pick(0, 9);
    std::uniform_real_distribution<float> mantissa(1.0f, 10.0f);
    if (pick(rng) == 0) return 0.0f;
    const float v = mantissa(rng) * std::pow(10.0f, float(decade(rng)));
    return pick(rng) < 5 ? -v : v;
}

// Record `line` of a history: the number `number` in I6, then `values` in E11.3 each, read
// back to within the three digits the field keeps.
void expect_record(const std::string& line, int32_t number, const std::vector<float>& values) {
    ASSERT_EQ(line.size(), 6 + 11 * values.size()) << line;
    EXPECT_EQ(std::atoi(line.substr(0, 6).c_str()), number) << line;
    for (size_t j = 0; j < values.size(); ++j) {
        const double read = std::strtod(line.substr(6 + 11 * j, 11).c_str(), nullptr);
        EXPECT_LE(std::fabs(read - values[j]), 5.0e-3 * std::fabs(values[j])) << line;
    }
}

} // namespace

TEST_F(Histories, RecordsOfManyBlocksComeOutWholeAndInOrder) {
    std::mt19937 rng(20261219);
    core::ProblemName.set("BIG");
    // Three active kinds on 5,000 nodes and 3,000 elements of 15 columns: each block of records
    // is several times the size of a write.
    const int32_t kinds[] = {kTEMP, kUX, kUY};
    const int32_t nd = 5000, ne = 3000, columns = core::kEparColumns;
    core::NJ = 3;
    for (int32_t s = 1; s <= 3; ++s) {
        core::JPU(s) = kinds[s - 1];
        core::LPU(kinds[s - 1]) = core::kMaxNodes * (s - 1);
    }
    core::ND = nd;
    std::vector<std::vector<float>> node_values(size_t(nd) + 1);
    for (int32_t n = 1; n <= nd; ++n)
        for (int32_t s = 1; s <= 3; ++s) {
            const float v = generated(rng);
            core::V3(core::kMaxNodes * (s - 1) + n) = v;
            node_values[size_t(n)].push_back(v);
        }
    group(1, kPLANE2D);
    core::NEPK(kPLANE2D) = columns;
    core::NE = ne;
    std::vector<std::vector<float>> element_values(size_t(ne) + 1);
    for (int32_t e = 1; e <= ne; ++e) {
        core::IEGE(e) = 1;
        for (int32_t c = 1; c <= columns; ++c) {
            const float v = generated(rng);
            core::EPAR(e, c) = v;
            element_values[size_t(e)].push_back(v);
        }
    }

    open_histories(0);
    write_step_blocks();
    ASSERT_TRUE(fio::close_unit(kOutUnit).ok());
    ASSERT_TRUE(fio::close_unit(kTepUnit).ok());

    // .OUT: the header, the names and the initial values, then the step's time line, names and
    // values.
    const std::vector<std::string> out = lines_of("BIG.OUT");
    ASSERT_EQ(out.size(), size_t(3 + nd + 2 + nd));
    EXPECT_EQ(out[0].rfind(" SOLVE BIG", 0), 0u);
    for (size_t first : {size_t(3), size_t(3 + nd + 2)})
        for (int32_t n = 1; n <= nd; ++n)
            expect_record(out[first + size_t(n - 1)], n, node_values[size_t(n)]);
    EXPECT_NE(out[size_t(3 + nd)].find("(time,dtime,PowerE"), std::string::npos);

    const std::vector<std::string> tep = lines_of("BIG.TEP");
    ASSERT_EQ(tep.size(), size_t(3 + ne));
    for (int32_t e = 1; e <= ne; ++e)
        expect_record(tep[size_t(2 + e)], e, element_values[size_t(e)]);
}
