// kvd headless with the real mesh and solver programs: meshes made through the menu, the
// prompt and command files come out whole and solve to the exact fields; readers, panels and
// plots keep what the user gave.
#include "../folder_test.hpp"
#include "window_pictures.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

class KvdMeshing : public korvid::test::FolderTest {
  protected:
    KvdMeshing() : FolderTest("mesh") {}

    // Runs kvd in the folder with the arguments, typing the script when one is given; the
    // windows are saved in snap/.
    int kvd(const std::string& args, const std::string& script = "") {
        std::string env = "QT_QPA_PLATFORM=offscreen KORVID_SNAPSHOTS=snap";
        if (!script.empty()) {
            put("input.txt", script);
            env += " KORVID_INPUT=input.txt";
        }
        const std::string cmd = "cd '" + dir_.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY " +
                                env + " '" KVD_PROGRAM "' " + args + " > kvd.log 2>&1";
        return std::system(cmd.c_str());
    }
    void put(const std::string& name, const std::string& text) const {
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    // A file's text; the name is matched in any case, as kvd finds files.
    std::string text(const std::string& name) const {
        fs::path file = dir_ / name;
        for (const auto& e : fs::directory_iterator(dir_))
            if (upper(e.path().filename().string()) == upper(name)) file = e.path();
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool has(const std::string& name, const std::string& part) const {
        return text(name).find(part) != std::string::npos;
    }
    // The value that DISP wrote for a name into the listing (" NAME = value"), NaN when none.
    double shown(const std::string& listing, const std::string& name) const {
        std::istringstream in(text(listing));
        double v = std::nan("");
        const std::string head = " " + name + " = ";
        for (std::string l; std::getline(in, l);)
            if (l.rfind(head, 0) == 0) v = std::strtod(l.c_str() + head.size(), nullptr);
        return v;
    }

    // Every value that DISP wrote for a name into the listing, in order.
    std::vector<double> all_shown(const std::string& listing, const std::string& name) const {
        std::istringstream in(text(listing));
        std::vector<double> v;
        const std::string head = " " + name + " = ";
        for (std::string l; std::getline(in, l);)
            if (l.rfind(head, 0) == 0) v.push_back(std::strtod(l.c_str() + head.size(), nullptr));
        return v;
    }

    // The plane mesh of the nodes and elements files written by WRITE 1 and WRITE 2: the sum
    // of the element areas (corner polygons), the smallest signed corner area, the length of
    // the element sides that belong to one element only, and the sides that more than two
    // elements share.
    struct PlaneMesh {
        int elements = 0, nodes = 0, crowded_sides = 0;
        double area = 0, smallest = 1e30, free_length = 0;
        std::vector<std::array<double, 4>> free_sides; // x1, y1, x2, y2
    };
    PlaneMesh plane_mesh(const std::string& name) const {
        std::map<int, std::pair<double, double>> xy;
        std::istringstream nodes(text(name + ".NOD"));
        std::string l;
        std::getline(nodes, l), std::getline(nodes, l), std::getline(nodes, l);
        for (int n; nodes >> n;) {
            double x, y;
            nodes >> x >> y;
            xy[n] = {x, y};
            std::getline(nodes, l);
        }
        PlaneMesh m;
        m.nodes = int(xy.size());
        std::map<std::pair<int, int>, int> sides;
        std::istringstream elements(text(name + ".ELE"));
        std::getline(elements, l), std::getline(elements, l), std::getline(elements, l);
        while (std::getline(elements, l)) {
            std::istringstream e(l);
            int number, eg, mp, rc, count;
            if (!(e >> number >> eg >> mp >> rc >> count)) continue;
            std::vector<int> v(static_cast<size_t>(std::abs(count)));
            for (int& n : v) e >> n;
            // Corners: three of a triangle (3, 6 nodes), four of a quadrilateral (4, 8).
            const size_t corners = v.size() == 4 || v.size() == 8 ? 4 : 3;
            double a = 0;
            for (size_t k = 0; k < corners; ++k) {
                const auto [x1, y1] = xy[v[k]];
                const auto [x2, y2] = xy[v[(k + 1) % corners]];
                a += (x1 * y2 - x2 * y1) / 2;
                ++sides[{std::min(v[k], v[(k + 1) % corners]),
                         std::max(v[k], v[(k + 1) % corners])}];
            }
            ++m.elements;
            m.area += a;
            m.smallest = std::min(m.smallest, a);
        }
        for (const auto& [side, count] : sides) {
            m.crowded_sides += count > 2;
            if (count != 1) continue;
            const auto [x1, y1] = xy[side.first];
            const auto [x2, y2] = xy[side.second];
            m.free_length += std::hypot(x2 - x1, y2 - y1);
            m.free_sides.push_back({x1, y1, x2, y2});
        }
        return m;
    }
};

// The unit square as contour 1.
const char* const kSquare = "line PT 1,0,0\n"
                            "line PT 2,1,0\n"
                            "line PT 3,1,1\n"
                            "line PT 4,0,1\n"
                            "line CR2PT 1,1,2\n"
                            "line CR2PT 2,2,3\n"
                            "line CR2PT 3,3,4\n"
                            "line CR2PT 4,4,1\n"
                            "line CTR 1,4,1,2,3,4\n";

// The largest difference between the nodal temperatures and 100 x, shown as E.
const char* const kLinearCheck = "E:=0\n"
                                 "I:=0\n"
                                 "#LOOP NOD ND\n"
                                 "I:=I+1\n"
                                 "E:=MAX(E,ABS(V2(LPU(1)+I)-100*XND(I)))\n"
                                 "#LABEL NOD\n"
                                 "DISP ND,NE,E\n";

// MRG picked from the menu and answered with the defaults it offers, after an MCT prompt:
// the prompt, the journalled line and VOSKAM agree, and the square is meshed.
TEST_F(KvdMeshing, MrgFromTheMenuWithItsDefaultsMeshesASquare) {
    std::string script = "key ENTER\n";
    script += kSquare;
    script += "line MCT\n";
    for (int k = 0; k < 5; ++k) script += "key ENTER\n";
    script += "line INIKVD\nline STATUS 1\n";
    script += "menu Meshing/MRG-automatic meshing of a simple connected region\n";
    for (int k = 0; k < 9; ++k) script += "key ENTER\n";
    script += "line WRITE 1,SQ\nline WRITE 2,SQ\n";
    // Held at 0 on the left side and 100 on the right, the plate's temperature is 100 x, which
    // linear triangles give exactly.
    script += "line ANALYS 1\nline EGROUP 1,12;\nline NFCR 4,1,-1,0,0,0;\n"
              "line NFCR 2,1,-1,100,100,100;\nline SOLVE 0,1,0,0,0,0,1;\nline CHECK\n"
              "line Q\nkey Y\n";
    put("CHECK", kLinearCheck);
    ASSERT_EQ(kvd("MRGSQ", script), 0) << text("kvd.log");
    EXPECT_LT(shown("MRGSQ.DBG", "E"), 1e-3) << text("snap/10.txt");
    EXPECT_TRUE(has("MRGSQ.SES", "\nMRG 1,12,12,3,0,50,0,2,1")) << text("MRGSQ.SES");
    EXPECT_FALSE(has("snap/10.txt", "ERROR")) << text("snap/10.txt");
    EXPECT_FALSE(has("kvd.log", "skipped")) << text("kvd.log");
    const PlaneMesh m = plane_mesh("SQ");
    EXPECT_GT(m.elements, 100);
    EXPECT_NEAR(m.area, 1.0, 2e-3);
    EXPECT_GT(m.smallest, 0.0);
    EXPECT_NEAR(m.free_length, 4.0, 2e-3);
}

// A region bounded by one polygon: its corners in order, its area and its perimeter.
struct Polygon {
    const char* name;
    std::vector<std::array<double, 2>> corners;
    double area, perimeter;
};

std::string number(double v) {
    std::ostringstream o;
    o.precision(9);
    o << v;
    return o.str();
}

// The polygon, scaled, as the user types it: points 1..n, curves between consecutive corners,
// contour 1 of them.
std::string polygon_commands(const Polygon& p, double scale = 1) {
    std::string c;
    const size_t n = p.corners.size();
    for (size_t i = 0; i < n; ++i)
        c += "PT " + std::to_string(i + 1) + "," + number(scale * p.corners[i][0]) + "," +
             number(scale * p.corners[i][1]) + "\n";
    for (size_t i = 0; i < n; ++i)
        c += "CR2PT " + std::to_string(i + 1) + "," + std::to_string(i + 1) + "," +
             std::to_string((i + 1) % n + 1) + "\n";
    c += "CTR 1," + std::to_string(n);
    for (size_t i = 0; i < n; ++i) c += std::string(",") + std::to_string(i + 1);
    return c + "\n";
}

// Heat conduction on the mesh with T = 100 x / scale held on every side of the polygon, which
// linear elements give exactly everywhere; DISP shows the largest nodal difference as E.
std::string linear_field_commands(const Polygon& p, int label, double scale = 1) {
    std::string c = "ANALYS 1\nEGROUP 1,12\n";
    const size_t n = p.corners.size();
    for (size_t i = 0; i < n; ++i) {
        const double x1 = p.corners[i][0], x2 = p.corners[(i + 1) % n][0];
        c += "NFCR " + std::to_string(i + 1) + ",1,-1," + number(100 * x1) + "," +
             number(100 * x2) + "," + number(50 * (x1 + x2)) + "\n";
    }
    const std::string l = std::string("N") + std::to_string(label);
    return c + "SOLVE 0,1,0,0,0,0,1\nE:=0\nI:=0\n#LOOP " + l +
           " ND\nI:=I+1\nE:=MAX(E,ABS(V2(LPU(1)+I)-100*XND(I)/" + number(scale) + "))\n#LABEL " +
           l + "\nDISP E\n";
}

// True when (x, y) lies on a side of the polygon, scaled.
bool on_outline(const Polygon& p, double x, double y, double scale) {
    const size_t n = p.corners.size();
    for (size_t i = 0; i < n; ++i) {
        const double ax = scale * p.corners[i][0], ay = scale * p.corners[i][1];
        const double bx = scale * p.corners[(i + 1) % n][0], by = scale * p.corners[(i + 1) % n][1];
        const double len = std::hypot(bx - ax, by - ay);
        const double cross = ((bx - ax) * (y - ay) - (by - ay) * (x - ax)) / len;
        const double along = ((bx - ax) * (x - ax) + (by - ay) * (y - ay)) / len;
        if (std::fabs(cross) < 1e-5 * len && along > -1e-5 * len && along < len * (1 + 1e-5))
            return true;
    }
    return false;
}

// Regions with re-entrant corners, where the point test's vertical line runs through a corner
// and along a side: every mesher covers them whole on every grid, each inner side shared by two
// elements, and the linear field comes out exactly.
TEST_F(KvdMeshing, ReEntrantCornersMeshWholeOnEveryGrid) {
    const Polygon shapes[] = {
        {"L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 3, 8},
        {"T", {{1, 0}, {2, 0}, {2, 2}, {3, 2}, {3, 3}, {0, 3}, {0, 2}, {1, 2}}, 5, 12},
        {"U", {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}, 7, 16},
    };
    const int grids[] = {10, 12, 16};
    for (const Polygon& shape : shapes) {
        std::string cmd = polygon_commands(shape);
        std::vector<std::string> runs;
        for (const char* mesher : {"MRG", "MCT"})
            for (int g : grids) {
                const std::string items = std::to_string(g) + "," + std::to_string(g);
                runs.push_back(std::string(mesher) + " " + items);
                const std::string name = std::string("M") + std::to_string(runs.size());
                cmd += "INIKVD\n";
                cmd += std::string(mesher) == "MRG" ? "MRG 1," + items + ",3,0,0,0,2,1\n"
                                                    : "MCT 1," + items + ",3,0\n";
                cmd += "WRITE 1," + name + "\nWRITE 2," + name + "\n";
                cmd += linear_field_commands(shape, int(runs.size()));
            }
        const std::string problem = std::string("RE") + shape.name;
        put(problem + ".CMD", cmd);
        ASSERT_EQ(kvd(problem + " " + problem + ".CMD"), 0) << text("kvd.log");
        const std::vector<double> e = all_shown(problem + ".DBG", "E");
        ASSERT_EQ(e.size(), runs.size()) << text(problem + ".DBG");
        double xmax = 0;
        for (const auto& c : shape.corners) xmax = std::max(xmax, c[0]);
        for (size_t k = 0; k < runs.size(); ++k) {
            const std::string what = std::string(shape.name) + ", " + runs[k];
            const PlaneMesh m = plane_mesh(std::string("M") + std::to_string(k + 1));
            ASSERT_GT(m.elements, 0) << what;
            EXPECT_NEAR(m.area, shape.area, 1e-5 * shape.area) << what;
            EXPECT_NEAR(m.free_length, shape.perimeter, 1e-5 * shape.perimeter) << what;
            EXPECT_EQ(m.crowded_sides, 0) << what;
            EXPECT_GT(m.smallest, 0.0) << what;
            for (const auto& f : m.free_sides)
                EXPECT_TRUE(on_outline(shape, f[0], f[1], 1) && on_outline(shape, f[2], f[3], 1))
                    << what << ": a side of one element inside the region at (" << f[0] << ", "
                    << f[1] << ")-(" << f[2] << ", " << f[3] << ")";
            EXPECT_LT(e[k], 1e-4 * 100 * xmax) << what;
        }
    }
}

// The unit square at sizes from a millimetre to two million kilometres, the merge tolerance TOL
// at its default: each mesher makes the same mesh at every size, which covers the square and
// gives the linear field exactly.
TEST_F(KvdMeshing, SquareMeshesAlikeAtEverySize) {
    const Polygon square{"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, 4};
    const double scales[] = {1, 0.01, 0.001, 1e6, 2.2e9};
    // MND connects the nodes of a 6 x 6 grid over the square, typed as ND lines.
    const char* const meshers[] = {"MRG 1,12,12,3,0,0,0,2,1", "MCT 1,12,12,6,0",
                                   "MND 1,36,1,3,0,1"};
    std::string cmd;
    int k = 0;
    for (double s : scales)
        for (const char* mesher : meshers) {
            ++k;
            const std::string name = std::string("S") + std::to_string(k);
            cmd += polygon_commands(square, s) + "INIKVD\n";
            if (std::string(mesher).rfind("MND", 0) == 0)
                for (int j = 0; j <= 5; ++j)
                    for (int i = 0; i <= 5; ++i)
                        cmd += "ND " + number(s * i / 5) + "," + number(s * j / 5) + "\n";
            cmd += std::string(mesher) + "\nWRITE 1," + name + "\nWRITE 2," + name + "\n";
            cmd += linear_field_commands(square, k, s);
        }
    put("SIZES.CMD", cmd);
    ASSERT_EQ(kvd("SIZES SIZES.CMD"), 0) << text("kvd.log");
    const std::vector<double> e = all_shown("SIZES.DBG", "E");
    ASSERT_EQ(int(e.size()), k) << text("SIZES.DBG");
    k = 0;
    PlaneMesh first[3];
    for (double s : scales)
        for (int j = 0; j < 3; ++j) {
            ++k;
            const std::string what = std::string(meshers[j]) + " at size " + number(s);
            const PlaneMesh m = plane_mesh(std::string("S") + std::to_string(k));
            if (s == scales[0]) first[j] = m;
            EXPECT_GT(m.elements, 0) << what;
            EXPECT_EQ(m.nodes, first[j].nodes) << what;
            EXPECT_EQ(m.elements, first[j].elements) << what;
            EXPECT_NEAR(m.area / (s * s), 1.0, 1e-5) << what;
            EXPECT_NEAR(m.free_length / s, 4.0, 1e-5) << what;
            EXPECT_GT(m.smallest / (s * s), 1e-5) << what;
            EXPECT_EQ(m.crowded_sides, 0) << what;
            EXPECT_LT(e[size_t(k - 1)], 1e-2) << what;
        }
}

// BOX with a ratio that makes no box, with a node far away and with a node beyond any grid:
// BRAXEL refuses each, the console and the listing say why, the batch ends with status 1, and
// the element index of the run before goes on serving DOF().
TEST_F(KvdMeshing, BoxesThatCannotBeMadeAreRefusedAndTheIndexStays) {
    put("BOXES.CMD", "ANALYS 1\nEGROUP 1,12,0,2\n"
                     "PT 1,-1,-1\nPT 2,1,-1\nPT 3,1,1\nPT 4,-1,1\nSF4PT 1,1,2,3,4\n"
                     "MSF 1,8,8,1,1,4,0\n"
                     "FUNDEF 1,-YY\nFUNDEF 2,XX\nINITIA 9,1\nINITIA 10,2\n"
                     "BOX 1E6\n"
                     "U:=DOF(VX,3,0.25,0.5,0)\n"
                     "BOX 0.5\n"
                     "V:=DOF(VX,3,0.25,0.5,0)\n"
                     "Z:=ZND(1)\nZND(1):=40001\nBOX 0.01\nZND(1):=Z\n"
                     "X:=XND(5)\nXND(5):=1E20\nBOX 0.3\nXND(5):=X\n"
                     "W:=DOF(VX,3,0.25,0.5,0)\n"
                     "DISP U,V,W\n");
    const int status = kvd("BOXES BOXES.CMD");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << text("kvd.log");
    const std::string listing = text("BOXES.DBG"), console = text("snap/10.txt");
    for (const char* line :
         {" ERROR: no box was made: boxes of", " ERROR: too many boxes NX,NY,NZ="})
        for (const std::string* where : {&listing, &console})
            EXPECT_NE(where->find(line), std::string::npos) << line << "\n" << *where;
    EXPECT_EQ(shown("BOXES.DBG", "U"), 0.0);
    // VX = -y at a node.
    EXPECT_NEAR(shown("BOXES.DBG", "V"), -0.5, 1e-6);
    EXPECT_NEAR(shown("BOXES.DBG", "W"), -0.5, 1e-6) << "the index of the run before";
    // The box count reached the program's console before each run that was not refused.
    EXPECT_TRUE(has("kvd.log", " Boxes NX*NY*NZ=")) << text("kvd.log");
}

// A key on the console (here the batch's input) interrupts a BOX within an element that covers
// more than a million boxes, as it interrupts a solve: one element of 105 x 105 x 105 boxes.
TEST_F(KvdMeshing, BoxOfAnySizeIsInterruptedByAKey) {
    put("ONE.CMD", "ANALYS 1\nEGROUP 1,12,0,2\n"
                   "PT 1,-1,-1\nPT 2,1,-1\nPT 3,1,1\nPT 4,-1,1\nSF4PT 1,1,2,3,4\n"
                   "MSF 1,1,1,1,1,4,0\nHH(1):=1\nBOX 0.0095\n");
    put("esc.txt", "\x1b");
    ASSERT_EQ(kvd("ONE ONE.CMD < esc.txt"), 0) << text("kvd.log");
    for (const char* where : {"ONE.DBG", "snap/10.txt"})
        EXPECT_TRUE(has(where, "Interrupted by Esc.")) << where << "\n" << text(where);
    const std::string boxes = text("$BRAXEL.BIN");
    ASSERT_EQ(boxes.size(), 16u * 105 * 105 * 105);
    size_t entered = 0;
    for (size_t at = 0; at < boxes.size(); at += 16) entered += boxes[at] != 0;
    EXPECT_GT(entered, 0u);
    EXPECT_LT(entered, boxes.size() / 16) << "the key waited for the whole element";
}

// A surface joined from two curves that run the other way circles clockwise; meshed next to a
// counter-clockwise one and merged, the plate solves to the exact field 100 x all the same.
TEST_F(KvdMeshing, ClockwiseSurfaceSolvesLikeACounterClockwiseOne) {
    put("SFCR.CMD", std::string("ANALYS 1\nEGROUP 1,12\n"
                                "PT 1,0,0\nPT 2,1,0\nPT 3,2,0\nPT 4,2,1\nPT 5,1,1\nPT 6,0,1\n"
                                "SF4PT 1,1,2,5,6\n"
                                "CR2PT 5,5,4\nCR2PT 6,4,3\nCR2PT 7,2,3\n"
                                "SFCR 2,5,7\n"
                                "MSF 1,4,4,1,1,4,0\nMSF 2,4,4,1,1,4,0\nNMERGE\n"
                                "NFCR 4,1,-1,0,0,0\nNFCR 6,1,-1,200,200,200\n"
                                "SOLVE 0,1,0,0,0,0,1\n") +
                        kLinearCheck);
    ASSERT_EQ(kvd("SFCR SFCR.CMD"), 0) << text("kvd.log");
    EXPECT_TRUE(has("SFCR.DBG", " Surface  2 from PARALEL CR  5  7  2  6")) << text("SFCR.DBG");
    EXPECT_EQ(shown("SFCR.DBG", "NE"), 32);
    EXPECT_EQ(shown("SFCR.DBG", "ND"), 45);
    EXPECT_LT(shown("SFCR.DBG", "E"), 1e-3);
}

// Tetrahedra of volumes meshed apart cut their common faces alike in every direction: the merge
// joins every coincident face node, and with 4-corner elements the volume conducts the exact
// linear field.
TEST_F(KvdMeshing, TetrahedraOfVolumesMergeWholeAndSolve) {
    // The unit cube in 2 x 2 x 2 cells, held at 0 and 100 on its faces x = 0 and x = 1; its 27
    // lattice nodes come first and keep their numbers through the merge.
    const std::string cube = "ANALYS 1\nEGROUP 1,17,0,2\n"
                             "PT 1,0,0,0\nPT 2,1,0,0\nPT 3,1,1,0\nPT 4,0,1,0\n"
                             "PT 5,0,0,1\nPT 6,1,0,1\nPT 7,1,1,1\nPT 8,0,1,1\n"
                             "VL8PT 1,1,2,3,4,5,6,7,8\n";
    put("CUBE.CMD", cube + "MVL 1,2,2,2,1,1,1,8,0,1,4\nNMERGE\n"
                           "I:=0\n#LOOP FIX ND\nI:=I+1\n"
                           "#IF XND(I)<0.001\nIPU(LPU(1)+I):=-1\nV1(LPU(1)+I):=0\n#ENDIF\n"
                           "#IF XND(I)>0.999\nIPU(LPU(1)+I):=-1\nV1(LPU(1)+I):=100\n#ENDIF\n"
                           "#LABEL FIX\nSOLVE 0,1,0,0,0,0,1\n"
                           "E:=0\nI:=0\n#LOOP NOD 27\nI:=I+1\n"
                           "E:=MAX(E,ABS(V2(LPU(1)+I)-100*XND(I)))\n#LABEL NOD\n"
                           "C:=V2(LPU(1)+14)\nDISP ND,NE,E,C\n");
    ASSERT_EQ(kvd("CUBE CUBE.CMD"), 0) << text("kvd.log");
    // 27 lattice nodes, 8 x 6 faces inside the cells, 36 cell faces of two triangles each.
    EXPECT_EQ(shown("CUBE.DBG", "ND"), 27 + 48 + 72);
    EXPECT_EQ(shown("CUBE.DBG", "NE"), 48);
    EXPECT_LT(shown("CUBE.DBG", "E"), 1e-3);
    EXPECT_NEAR(shown("CUBE.DBG", "C"), 50.0, 1e-3) << "the centre node";

    // Two unit cubes side by side, one cell each: 12 lattice nodes and 2 x 18 face nodes, of
    // which the two on the common face coincide.
    const struct {
        const char* direction;
        float dx, dy, dz;
    } pairs[] = {{"x", 1, 0, 0}, {"y", 0, 1, 0}, {"z", 0, 0, 1}};
    for (const auto& p : pairs) {
        std::ostringstream cmd;
        cmd << cube;
        const float corners[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                     {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
        for (int k = 0; k < 8; ++k)
            cmd << "PT " << 9 + k << "," << corners[k][0] + p.dx << "," << corners[k][1] + p.dy
                << "," << corners[k][2] + p.dz << "\n";
        cmd << "VL8PT 2,9,10,11,12,13,14,15,16\nMVL 1,1,1,1,1,1,1,8,2,1,4\nNMERGE\nDISP ND,NE\n";
        put("PAIR.CMD", cmd.str());
        ASSERT_EQ(kvd("PAIR PAIR.CMD"), 0) << text("kvd.log");
        EXPECT_EQ(shown("PAIR.DBG", "NE"), 12) << p.direction;
        EXPECT_EQ(shown("PAIR.DBG", "ND"), 12 + 36 - 2) << p.direction;
    }
}

// A mesh that the model cannot hold is not made; the console (kvd's standard output in a batch,
// where a long line is not wrapped) and the listing say so with the line, and the batch fails.
TEST_F(KvdMeshing, MeshPastTheNodeCapacitySaysSo) {
    put("BIG.CMD", "PT 1,0,0\nPT 2,1,0\nPT 3,1,1\nPT 4,0,1\nSF4PT 1,1,2,3,4\n"
                   "MSF 1,200,200,1,1,4,0\nMSF 1,20,20,1,1,4,0\nDISP ND,NE\n");
    const int status = kvd("BIG BIG.CMD");
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << text("kvd.log");
    for (const char* where : {"kvd.log", "BIG.DBG"})
        EXPECT_TRUE(has(where, " Nothing meshed: the mesh of surface 1 in 200 x 200 divisions of "
                               "4-node elements needs 40401 nodes, 40000 elements and 160000 "
                               "element nodes, more than the model's 40000 nodes (0 taken) allow; "
                               "mesh it with fewer divisions or in parts (line 6 of BIG.CMD)"))
            << text(where);
    EXPECT_EQ(shown("BIG.DBG", "ND"), 21 * 21) << "only the mesh that fits";
    EXPECT_EQ(shown("BIG.DBG", "NE"), 20 * 20);
}

// A node form that makes no element (here 8 nodes of which 1 is inner, 7 on the sides) leaves
// no nodes of no element in the model: the line is refused by what its items ask, and the model
// keeps what it had; 9 nodes with the inner one mesh.
TEST_F(KvdMeshing, ANodeFormThatMakesNoElementIsRefusedAtTheMesh) {
    put("NODES.CMD", "PT 1,0,0\nPT 2,1,0\nPT 3,1,1\nPT 4,0,1\nSF4PT 1,1,2,3,4\n"
                     "MSF 1,20,20,1,1,8,1\nDISP ND,NE\nMSF 1,2,2,1,1,9,1\nDISP ND,NE\n");
    const int status = kvd("NODES NODES.CMD");
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << text("kvd.log");
    for (const char* where : {"kvd.log", "NODES.DBG"})
        EXPECT_TRUE(has(where, " ERROR: nothing meshed: 8 nodes per element with 1 inner make no "
                               "element; give 3, 4, 6 or 8 nodes besides the inner ones (line 6 of "
                               "NODES.CMD)"))
            << text(where);
    EXPECT_EQ(all_shown("NODES.DBG", "ND"), (std::vector<double>{0, 25})) << text("NODES.DBG");
    EXPECT_EQ(all_shown("NODES.DBG", "NE"), (std::vector<double>{0, 4}));
    EXPECT_FALSE(has("NODES.SES", "MSF 1,20,20"));
}

// ELONEX: the prompt offers the constants of the type on the line, the command computes that
// type, and a model that overflows prints no infinity. The Holzapfel plate under uniaxial load
// (type 5) at stretch 1.2 has its transversal stretch 0.916204 and axial force 15.5261 N
// (root of the transversal force in double precision).
TEST_F(KvdMeshing, TensionTestTypesAgreeAndNeverPrintAnInfinity) {
    const std::string script = "key ENTER\n"
                               "line ELONEX 1.2,1,0.002,0.05,0.01,5;\n"
                               "line ELONEX 1.2,1,0.002,0.05,0.01,5,30523,431,5.366,0.9,100\n"
                               "line ELONEX 1.2,1,0.002,0.05,0.01,5,30523,431,5.366,3.559,-0.3172\n"
                               "line Q\nkey Y\n";
    ASSERT_EQ(kvd("TENS", script), 0) << text("kvd.log");
    const std::string console = text("snap/10.txt");
    EXPECT_NE(console.find(" Holzapfel 4-param.model C,k1,k2,beta."), std::string::npos) << console;
    EXPECT_EQ(console.find(" FUNG 5-param.model"), std::string::npos) << console;
    // The journalled line of the prompt: Holzapfel's constants, the fibre weight 0.9.
    std::istringstream journal(text("TENS.SES"));
    std::vector<double> items;
    for (std::string l; std::getline(journal, l);)
        if (l.rfind("ELONEX 1.2,1,0.002,0.05,0.01,5,", 0) == 0 && l.back() == ';') {
            std::istringstream line(l.substr(7, l.size() - 8));
            for (std::string item; std::getline(line, item, ',');) items.push_back(std::stod(item));
            break;
        }
    ASSERT_EQ(items.size(), 11u) << text("TENS.SES");
    EXPECT_NEAR(items[9], 0.9, 1e-6);
    EXPECT_EQ(items[10], 100);
    EXPECT_NE(console.find(" Faxial(Laxial 1.200,Ltran 0.916)= 0.1553E+02"), std::string::npos)
        << console;
    EXPECT_NE(console.find(" ELONEX: item 10 (3.559) is out of range: (SIN beta)**2 0 to 1; "
                           "nothing is done"),
              std::string::npos)
        << console;
    for (const char* bad : {"Infinity", "NaN", "nan", "inf"})
        EXPECT_EQ(console.find(bad), std::string::npos) << bad;
}

// READ 5 of a free-form file of lines (answered with key 2) adds its curves to the points the
// model has.
TEST_F(KvdMeshing, FreeFormLinesKeepThePoints) {
    put("LINES.TXT", "1 1 2\n2 2 3\n3 3 4\n4 4 5\n5 5 1\n");
    const std::string script = "key ENTER\n"
                               "line PT 1,0,0\nline PT 2,1,0\nline PT 3,1,1\nline PT 4,0,1\n"
                               "line PT 5,0.5,1.5\n"
                               "line READ 5,LINES.TXT\nkey 2\n"
                               "line DISP NPT,NCR\nline Q\nkey Y\n";
    ASSERT_EQ(kvd("LINES", script), 0) << text("kvd.log");
    EXPECT_TRUE(has("snap/10.txt", "  reading line CR    5")) << text("snap/10.txt");
    EXPECT_EQ(shown("LINES.DBG", "NPT"), 5);
    EXPECT_EQ(shown("LINES.DBG", "NCR"), 5);
}

// READ 8 of a dense table whose x runs on the grid's times from the first one: row 1 is the mean
// of its four lines, 3 (0 + 0.375) for the table y = 3 x; every later row of the three after the
// line on its own time, which closed the row before and goes to none: 3 (t + 0.5).
TEST_F(KvdMeshing, DenseTableOnTheGridTimesFillsTheColumn) {
    std::string grid = "   Row\n";
    for (int k = 0; k < 10; ++k) grid += "           0";
    grid += "\n";
    for (int i = 1; i <= 100; ++i) {
        grid += std::to_string(i) + " " + std::to_string(i - 1);
        for (int k = 0; k < 9; ++k) grid += " 0";
        grid += "\n";
    }
    put("GRID.DAT", grid);
    std::ostringstream table;
    for (int k = 0; k < 400; ++k) table << 0.25 * k << " " << 0.75 * k << "\n";
    put("DENSE.TXT", table.str());
    put("TABLE.CMD", "READ 6,GRID.DAT\nREAD 8,DENSE.TXT,1,2,3,1\n"
                     "A:=C3(1)\nB:=C3(2)\nC:=C3(99)\nDISP NTC,A,B,C\n");
    ASSERT_EQ(kvd("TABLE TABLE.CMD"), 0) << text("kvd.log");
    EXPECT_EQ(shown("TABLE.DBG", "NTC"), 100);
    EXPECT_NEAR(shown("TABLE.DBG", "A"), 1.125, 1e-4);
    EXPECT_NEAR(shown("TABLE.DBG", "B"), 4.5, 1e-4);
    EXPECT_NEAR(shown("TABLE.DBG", "C"), 3 * 98.5, 1e-2);
}

// The pipe panel stores the ZETA the user typed.
TEST_F(KvdMeshing, PipePanelStoresTheTypedZeta) {
    const std::string script = "key ENTER\n"
                               "line EGROUP 1,1;\n"
                               "line ND 0,0\nline ND 1,0\nline E 2,1,2;\n"
                               "line EID 6\n"
                               "click 20 200 150\n"
                               "dialog 1220=2.75; press 1\n"
                               "click 20 200 150 right\n"
                               "line Z:=ZETA(1)\nline DISP Z\n"
                               "line Q\nkey Y\n";
    ASSERT_EQ(kvd("ZETA", script), 0) << text("kvd.log");
    EXPECT_FALSE(has("kvd.log", "skipped")) << text("kvd.log");
    EXPECT_NEAR(shown("ZETA.DBG", "Z"), 2.75, 1e-6) << text("snap/10.txt");
}

// A group fill colours the area an element's outline encloses: the line of a two-node tank,
// pump or valve encloses none, a quadrilateral its own.
TEST_F(KvdMeshing, GroupFillColoursOnlyWhatTheOutlinesEnclose) {
    const std::string script = "key ENTER\n"
                               "line EGROUP 4,7;\nline EGROUP 5,8;\nline EGROUP 6,9;\n"
                               "line EGROUP 8,12;\n"
                               "line ND 0,0.2\nline ND 0.25,0.2\nline ND 0.5,0.2\n"
                               "line ND 0.75,0.2\nline ND 0.75,0.5\nline ND 1,0.5\n"
                               "line ND 1,0.75\nline ND 0.75,0.75\n"
                               "line ACTSET 1,4\nline E 2,1,2;\n"
                               "line ACTSET 1,5\nline E 2,2,3;\n"
                               "line ACTSET 1,6\nline E 2,3,4;\n"
                               "line ACTSET 1,8\nline E 4,5,6,7,8;\n"
                               "line EPLOT 1,4,1,1,0\n"
                               "line Q\nkey Y\n";
    ASSERT_EQ(kvd("FILL", script), 0) << text("kvd.log");
    namespace e2e = korvid::e2e;
    const std::string png = (dir_ / "snap/20.png").string();
    const auto [width, height] = e2e::png_size(png);
    ASSERT_GT(width * height, 0);
    for (int group : {4, 5, 6})
        EXPECT_EQ(e2e::colour_pixels(png, korvid::winshell::palette_rgb(group)), 0) << group;
    const int quad = e2e::colour_pixels(png, korvid::winshell::palette_rgb(8));
    EXPECT_GT(quad, 100);
    EXPECT_LT(quad, width * height / 4);
}

} // namespace
