// The model data area: one block of 4-byte words holding the whole model at fixed word
// numbers, shared by kvd and every console program through the binary model file.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace korvid::core {

inline constexpr int32_t kAreaWords = 4907742;
inline constexpr int32_t kModelPartLast = 4896514; // cleared by the model reset
inline constexpr int32_t kMaxNodes = 40000;
inline constexpr int32_t kMaxElements = 40000;
inline constexpr int32_t kMaxConnectivity = 160000;
inline constexpr int32_t kMaxNodesPerElement = 20;
inline constexpr int32_t kMaxActiveDof = 18;
inline constexpr int32_t kDofSlots = 30;
inline constexpr int32_t kMaxEGroups = 8;
inline constexpr int32_t kMaxRcGroups = 15;
inline constexpr int32_t kMaxMpGroups = 5;
inline constexpr int32_t kMaxPoints = 300;
inline constexpr int32_t kMaxCurves = 300;
inline constexpr int32_t kMaxSurfaces = 100;
inline constexpr int32_t kMaxVolumes = 10;
inline constexpr int32_t kMaxContours = 10;
inline constexpr int32_t kMaxObsRows = 8192;
inline constexpr int32_t kMaxItems = 46;
inline constexpr int32_t kValueSetWords = 720000;

// A word is read as INTEGER, REAL or LOGICAL by whoever knows the layout; the union keeps the
// reinterpretation in this one header (GCC defines reading the other member of a union).
union Word {
    int32_t i;
    float r;
    char c[4];
};
static_assert(sizeof(Word) == 4);

// Index 0 is unused so that word numbers index the array directly. The block is taken from the
// system as the program starts, before anything else of it runs, not laid out by the loader: a
// program under a limit of memory that leaves no room for it ends by its own message, naming
// itself and the figures, instead of being killed before it could say anything.
extern Word* g_area;
// Whether the block could be had (a program without it ends at its start, see model_area.cpp),
// and its size.
bool area_taken();
size_t area_bytes();

inline Word* area_words() { return g_area; }

// Access by word number (dictionary, VALUE, parameter table, model file).
inline int32_t geti(int32_t w) { return g_area[w].i; }
inline float getr(int32_t w) { return g_area[w].r; }
inline void seti(int32_t w, int32_t v) { g_area[w].i = v; }
inline void setr(int32_t w, float v) { g_area[w].r = v; }
inline bool valid_word(int32_t w) { return w >= 1 && w <= kAreaWords; }

// Characters of a TEXT run starting at word w (4 per word, reading order).
inline char* text_ptr(int32_t w) { return g_area[w].c; }

template <typename T> inline T& word_ref(int32_t w) {
    if constexpr (std::is_same_v<T, float>)
        return g_area[w].r;
    else
        return g_area[w].i;
}

// Scalar view of one word.
template <typename T, int32_t W> struct Scalar {
    static constexpr int32_t word = W;
    T& operator()() const { return word_ref<T>(W); }
    operator T() const { return word_ref<T>(W); }
    const Scalar& operator=(T v) const {
        word_ref<T>(W) = v;
        return *this;
    }
};

// One-dimensional array A(Lo:Lo+N-1) from word F: A(i) at word F + i - Lo.
template <typename T, int32_t F, int32_t N, int32_t Lo = 1> struct Arr1 {
    static constexpr int32_t first = F, size = N, lo = Lo, last = F + N - 1;
    T& operator()(int32_t i) const { return word_ref<T>(F + i - Lo); }
    static constexpr int32_t word(int32_t i) { return F + i - Lo; }
    static constexpr bool in_range(int32_t i) { return i >= Lo && i < Lo + N; }
};

// Two-dimensional array A(P,Q) from word F, first index fastest: A(i,j) at F+(i-1)+P(j-1).
template <typename T, int32_t F, int32_t P, int32_t Q> struct Arr2 {
    static constexpr int32_t first = F, rows = P, cols = Q, size = P * Q, last = F + P * Q - 1;
    T& operator()(int32_t i, int32_t j) const { return word_ref<T>(F + (i - 1) + P * (j - 1)); }
    static constexpr int32_t word(int32_t i, int32_t j) { return F + (i - 1) + P * (j - 1); }
};

// TEXT(N) array of M elements from word F; element i begins at character (i-1)*N+1.
template <int32_t F, int32_t N, int32_t M = 1> struct TextArr {
    static constexpr int32_t first = F, len = N, count = M;
    static constexpr int32_t words = (N * M + 3) / 4, last = F + words - 1;
    char* ptr(int32_t i = 1) const { return text_ptr(F) + (i - 1) * N; }
    std::string_view view(int32_t i = 1) const { return {ptr(i), static_cast<size_t>(N)}; }
    // Text without its trailing blanks.
    std::string trimmed(int32_t i = 1) const {
        std::string_view v = view(i);
        size_t e = v.find_last_not_of(' ');
        return e == std::string_view::npos ? std::string() : std::string(v.substr(0, e + 1));
    }
    // Stores s blank-padded (or cut) to N characters.
    void set(std::string_view s, int32_t i = 1) const {
        char* p = ptr(i);
        size_t n = s.size() < size_t(N) ? s.size() : size_t(N);
        std::copy_n(s.data(), n, p); // an empty view may have no data at all
        std::memset(p + n, ' ', size_t(N) - n);
    }
};

// ---------------------------------------------------------------------------------------------
// Region map: every word belongs to exactly one region; the regions tile the area. Views below
// are checked against it at compile time.
struct Region {
    int32_t first, last;
    const char* name;
};

// The code-name words: the names of the DOF kinds, the element kinds, the element parameters and
// the solution methods are words that hold their codes, from these words on: the first holds
// code 1, the next code 2, ...
inline constexpr int32_t kDofCodeWords = 11, kKindCodeWords = 71, kEparCodeWords = 91,
                         kMethodCodeWords = 121;
// The DOF variable of kind k that user functions read: the word of the kind's name, which the
// element routines and the boundary functions set before they evaluate one.
inline float& dof_variable(int32_t k) { return word_ref<float>(kDofCodeWords - 1 + k); }

inline constexpr Region kRegions[] = {
    {1, 1, "TIME"},
    {2, 6, "point and flow values"},
    {7, 9, "unused"},
    {10, 10, "PictureFocus"},
    {kDofCodeWords, 40, "DOF identification"},
    {41, 66, "user scalars A..Z"},
    {67, 70, "unused"},
    {kKindCodeWords, 89, "element-kind identification"},
    {90, 90, "unused"},
    {kEparCodeWords, 118, "EPAR-name identification"},
    {119, 120, "unused"},
    {kMethodCodeWords, 133, "solution-method identification"},
    {134, 142, "NPART and spare"},
    {143, 143, "MenuMode"},
    {144, 144, "particle node count"},
    {145, 145, "particle element count"},
    {146, 150, "StepMode and counts"},
    {151, 155, "geometry counts"},
    {156, 156, "NE"},
    {157, 157, "ND"},
    {158, 158, "proposed element kind"},
    {159, 159, "unused"},
    {160, 160, "analysis kind"},
    {161, 179, "NEPK"},
    {180, 180, "NJ"},
    {181, 199, "phase DOF kinds"},
    {200, 200, "STEP"},
    {201, 201, "DT"},
    {202, 251, "IALG"},
    {252, 301, "RALG"},
    {302, 302, "NEG"},
    {303, 303, "NRC"},
    {304, 304, "NMP"},
    {305, 323, "NEGK"},
    {324, 342, "NRCK"},
    {343, 361, "NMPK"},
    {362, 741, "LEGK"},
    {742, 901, "EGTAB"},
    {902, 1471, "LRCK"},
    {1472, 1921, "RCTAB"},
    {1922, 2415, "LMPK"},
    {2416, 2545, "MPTAB"},
    {2546, 2675, "MPFUN"},
    {2676, 162675, "IUE"},
    {162676, 202676, "LUE"},
    {202677, 242676, "MUE"},
    {242677, 282676, "MUX"},
    {282677, 282961, "KEPN"},
    {282962, 283246, "KEPF"},
    {283247, 283778, "KNEP"},
    {283779, 883778, "EPAR"},
    {883779, 923778, "IEGE"},
    {923779, 963778, "IRCE"},
    {963779, 1003778, "IMPE"},
    {1003779, 1043778, "XND"},
    {1043779, 1083778, "YND"},
    {1083779, 1123778, "ZND"},
    {1123779, 1123796, "JPU"},
    {1123797, 1123814, "unused"},
    {1123815, 1123844, "LPU"},
    {1123845, 1843844, "IPU"},
    {1843845, 2563844, "V1"},
    {2563845, 3283844, "V2"},
    {3283845, 4003844, "V3"},
    {4003845, 4723844, "V4"},
    {4723845, 4763844, "WPX"},
    {4763845, 4803844, "WPY"},
    {4803845, 4803856, "BOXGRID"},
    {4803857, 4804156, "XPT"},
    {4804157, 4804456, "YPT"},
    {4804457, 4804756, "ZPT"},
    {4804757, 4805056, "NDPT"},
    {4805057, 4805856, "surface points"},
    {4805857, 4805956, "surface point counts"},
    {4805957, 4806856, "curve points"},
    {4806857, 4807156, "curve point counts"},
    {4807157, 4807456, "curve division nodes"},
    {4807457, 4807756, "curve grading ratios"},
    {4807757, 4807956, "volume points"},
    {4807957, 4807966, "volume point counts"},
    {4807967, 4808466, "contour curves"},
    {4808467, 4808476, "contour curve counts"},
    {4808477, 4808536, "RNG"},
    {4808537, 4808566, "DEV"},
    {4808567, 4808596, "MEAN"},
    {4808597, 4808626, "MRKDOF"},
    {4808627, 4808635, "CURGRP"},
    {4808636, 4808935, "user-variable area"},
    {4808936, 4808996, "IFUN"},
    {4808997, 4808997, "NFUN"},
    {4808998, 4809006, "function lengths"},
    {4809007, 4810806, "function programs"},
    {4810807, 4810807, "NTAB"},
    {4810808, 4810816, "table argument selectors"},
    {4810817, 4810825, "table point counts"},
    {4810826, 4810897, "table x values"},
    {4810898, 4810969, "table y values"},
    {4810970, 4813939, "compartment model and parameter table"},
    {4813940, 4813985, "ItemReal"},
    {4813986, 4814031, "ItemInt"},
    {4814032, 4814032, "ItemCount"},
    {4814033, 4814033, "SemicolonPos"},
    {4814034, 4814034, "LabelCount"},
    {4814035, 4814434, "label tables"},
    {4814435, 4814435, "NTC"},
    {4814436, 4896355, "observation matrix"},
    {4896356, 4896365, "ITC"},
    {4896366, 4896375, "QTC"},
    {4896376, 4896393, "column comparison"},
    {4896394, 4896395, "comparison rows"},
    {4896396, 4896495, "detector table"},
    {4896496, 4896514, "3-D view"},
    {4896515, 4896515, "setup command count"},
    {4896516, 4896525, "setup command item counts"},
    {4896526, 4896985, "setup command defaults"},
    {4896986, 4896986, "NMOD"},
    {4896987, 4896987, "BatchRunning"},
    {4896988, 4896988, "Recording"},
    {4896989, 4896989, "MacroActive"},
    {4896990, 4897021, "InstallPath"},
    {4897022, 4897023, "ProblemName"},
    {4897024, 4897028, "StartFile"},
    {4897029, 4897033, "FileMask"},
    {4897034, 4897083, "column headers"},
    {4897084, 4897183, "LabelName"},
    {4897184, 4897193, "setup command keys"},
    {4897194, 4897223, "setup command programs"},
    {4897224, 4902743, "setup command prompt labels"},
    {4902744, 4902943, "model file keys"},
    {4902944, 4903543, "model file names"},
    {4903544, 4905543, "compartment model text"},
    {4905544, 4905783, "parameter texts"},
    {4905784, 4905843, "parameter names"},
    {4905844, 4906763, "ItemText"},
    {4906764, 4906943, "function source texts"},
    {4906944, 4907739, "caption lists"},
    {4907740, 4907741, "Keyword"},
    {4907742, 4907742, "ENDC"},
};

// True when [first, last] lies inside one region of the map.
constexpr bool within_one_region(int32_t first, int32_t last) {
    for (const Region& r : kRegions)
        if (first >= r.first && last <= r.last) return true;
    return false;
}
template <typename V> constexpr bool view_in_map() { return within_one_region(V::first, V::last); }
#define KORVID_VIEW(name, ...)                                                                     \
    inline constexpr __VA_ARGS__ name{};                                                           \
    static_assert(view_in_map<decltype(name)>(), #name " lies across regions")
#define KORVID_SCALAR(name, T, w)                                                                  \
    inline constexpr Scalar<T, w> name{};                                                          \
    static_assert(within_one_region(w, w))

// ---------------------------------------------------------------------------------------------
// Named views. Scalars are used as NE() to read or write, or converted implicitly.
KORVID_SCALAR(TIME, float, 1);
KORVID_SCALAR(PictureFocus, int32_t, 10);
KORVID_SCALAR(MenuMode, int32_t, 143);
KORVID_SCALAR(NPARTN, int32_t, 144); // particle nodes after ND
KORVID_SCALAR(NPARTE, int32_t, 145); // particle elements after NE
KORVID_SCALAR(StepMode, int32_t, 147);
KORVID_SCALAR(NELEQ, int32_t, 149); // elements with equations
KORVID_SCALAR(NPT, int32_t, 151);
KORVID_SCALAR(NCR, int32_t, 152);
KORVID_SCALAR(NSF, int32_t, 153);
KORVID_SCALAR(NVL, int32_t, 154);
KORVID_SCALAR(NCONT, int32_t, 155);
KORVID_SCALAR(NE, int32_t, 156);
KORVID_SCALAR(ND, int32_t, 157);
KORVID_SCALAR(ProposedKind, int32_t, 158);
KORVID_SCALAR(AnalysisKind, int32_t, 160);
KORVID_VIEW(NEPK, Arr1<int32_t, 161, 19>);
KORVID_SCALAR(NJ, int32_t, 180);
KORVID_SCALAR(NJPHASE, int32_t, 181);
KORVID_VIEW(JPHASE, Arr1<int32_t, 182, 18>);
KORVID_SCALAR(STEP, int32_t, 200);
KORVID_SCALAR(DT, float, 201);
KORVID_VIEW(IALG, Arr1<int32_t, 202, 50>);
KORVID_VIEW(RALG, Arr1<float, 252, 50>);
KORVID_SCALAR(NEG, int32_t, 302);
KORVID_SCALAR(NRC, int32_t, 303);
KORVID_SCALAR(NMP, int32_t, 304);
KORVID_VIEW(NEGK, Arr1<int32_t, 305, 19>);
KORVID_VIEW(NRCK, Arr1<int32_t, 324, 19>);
KORVID_VIEW(NMPK, Arr1<int32_t, 343, 19>);
KORVID_VIEW(LEGK, Arr2<int32_t, 362, 19, 20>);
KORVID_VIEW(EGTAB, Arr2<int32_t, 742, 8, 20>);
KORVID_VIEW(LRCK, Arr2<int32_t, 902, 19, 30>);
KORVID_VIEW(RCTAB, Arr2<float, 1472, 15, 30>);
KORVID_VIEW(LMPK, Arr2<int32_t, 1922, 19, 26>);
KORVID_VIEW(MPTAB, Arr2<float, 2416, 5, 26>);
KORVID_VIEW(MPFUN, Arr2<int32_t, 2546, 5, 26>);

KORVID_VIEW(IUE, Arr1<int32_t, 2676, 160000>);
KORVID_VIEW(LUE, Arr1<int32_t, 162676, 40001>);
KORVID_VIEW(MUE, Arr1<int32_t, 202677, 40000>);
KORVID_VIEW(MUX, Arr1<int32_t, 242677, 40000>);
KORVID_VIEW(KEPN, Arr2<int32_t, 282677, 19, 15>);
KORVID_VIEW(KEPF, Arr2<int32_t, 282962, 19, 15>);
KORVID_VIEW(KNEP, Arr2<int32_t, 283247, 19, 28>);
KORVID_VIEW(EPAR, Arr2<float, 283779, 40000, 15>);
KORVID_VIEW(IEGE, Arr1<int32_t, 883779, 40000>);
KORVID_VIEW(IRCE, Arr1<int32_t, 923779, 40000>);
KORVID_VIEW(IMPE, Arr1<int32_t, 963779, 40000>);
KORVID_VIEW(XND, Arr1<float, 1003779, 40000>);
KORVID_VIEW(YND, Arr1<float, 1043779, 40000>);
KORVID_VIEW(ZND, Arr1<float, 1083779, 40000>);
KORVID_VIEW(JPU, Arr1<int32_t, 1123779, 18>);
KORVID_VIEW(LPU, Arr1<int32_t, 1123815, 30>);
// Value sets are indexed by LPU(k)+n, so their index runs 1..720000.
KORVID_VIEW(IPU, Arr1<int32_t, 1123845, 720000>);
KORVID_VIEW(V1, Arr1<float, 1843845, 720000>);
KORVID_VIEW(V2, Arr1<float, 2563845, 720000>);
KORVID_VIEW(V3, Arr1<float, 3283845, 720000>);
KORVID_VIEW(V4, Arr1<float, 4003845, 720000>);
KORVID_VIEW(WPX, Arr1<float, 4723845, 40000>);
KORVID_VIEW(WPY, Arr1<float, 4763845, 40000>);

KORVID_VIEW(BOXGRID, Arr1<int32_t, 4803845, 12>); // reals at 1-3, 5-7, 9-11: read with getr
KORVID_VIEW(XPT, Arr1<float, 4803857, 300>);
KORVID_VIEW(YPT, Arr1<float, 4804157, 300>);
KORVID_VIEW(ZPT, Arr1<float, 4804457, 300>);
KORVID_VIEW(NDPT, Arr1<int32_t, 4804757, 300>);
KORVID_VIEW(ISF, Arr2<int32_t, 4805057, 8, 100>);   // point numbers of each surface
KORVID_VIEW(NSFP, Arr1<int32_t, 4805857, 100>);     // points per surface
KORVID_VIEW(ICR, Arr2<int32_t, 4805957, 3, 300>);   // begin, end, middle point of each curve
KORVID_VIEW(NCRP, Arr1<int32_t, 4806857, 300>);     // points per curve (2 or 3)
KORVID_VIEW(NCRDIV, Arr1<int32_t, 4807157, 300>);   // division node count of each curve
KORVID_VIEW(CRGRAD, Arr1<float, 4807457, 300>);     // grading ratio of each curve
KORVID_VIEW(IVL, Arr2<int32_t, 4807757, 20, 10>);   // point numbers of each volume
KORVID_VIEW(NVLP, Arr1<int32_t, 4807957, 10>);      // points per volume
KORVID_VIEW(ICRCT, Arr2<int32_t, 4807967, 50, 10>); // curve numbers of each contour
KORVID_VIEW(NCONTC, Arr1<int32_t, 4808467, 10>);    // curves per contour

KORVID_VIEW(RNGMIN, Arr1<float, 4808477, 30>);
KORVID_VIEW(RNGMAX, Arr1<float, 4808507, 30>);
KORVID_VIEW(DEV, Arr1<float, 4808537, 30>);
KORVID_VIEW(MEAN, Arr1<float, 4808567, 30>);
KORVID_VIEW(MRKDOF, Arr1<int32_t, 4808597, 30>);
KORVID_VIEW(CURGRP, Arr1<int32_t, 4808627, 9>);

inline constexpr int32_t kUserVarFirst = 4808636, kUserVarLast = 4808935;
KORVID_VIEW(IFUN, Arr1<int32_t, 4808936, 61, -10>);
KORVID_SCALAR(NFUN, int32_t, 4808997);
KORVID_VIEW(LFUN, Arr1<int32_t, 4808998, 9>); // length of each function program
KORVID_VIEW(FUNCODE, Arr2<int32_t, 4809007, 200, 9>);
KORVID_SCALAR(NTAB, int32_t, 4810807);
KORVID_VIEW(TABARG, Arr1<int32_t, 4810808, 9>);
KORVID_VIEW(TABN, Arr1<int32_t, 4810817, 9>);
KORVID_VIEW(TABX, Arr2<float, 4810826, 8, 9>);
KORVID_VIEW(TABY, Arr2<float, 4810898, 8, 9>);
inline constexpr int32_t kCompartmentFirst = 4810970, kCompartmentLast = 4813939;

KORVID_VIEW(ItemReal, Arr1<float, 4813940, 46>);
KORVID_VIEW(ItemInt, Arr1<int32_t, 4813986, 46>);
KORVID_SCALAR(ItemCount, int32_t, 4814032);
KORVID_SCALAR(SemicolonPos, int32_t, 4814033);
KORVID_SCALAR(LabelCount, int32_t, 4814034);
KORVID_VIEW(LabelLine, Arr1<int32_t, 4814035, 100>);
KORVID_VIEW(LoopLimit, Arr1<int32_t, 4814135, 100>);
KORVID_VIEW(LoopPass, Arr1<int32_t, 4814235, 100>);
KORVID_VIEW(ResumeLine, Arr1<int32_t, 4814335, 100>);
KORVID_SCALAR(NTC, int32_t, 4814435);
KORVID_VIEW(MOP, Arr2<float, 4814436, 8192, 10>); // MOP(row, column); column 1 is time
KORVID_VIEW(ITC, Arr1<int32_t, 4896356, 10>);
KORVID_VIEW(QTC, Arr1<int32_t, 4896366, 10>);
inline constexpr int32_t kDetectorFirst = 4896396, kDetectorLast = 4896495;
inline constexpr int32_t kViewFirst = 4896496, kViewLast = 4896514;

KORVID_SCALAR(NEXTCMD, int32_t, 4896515);
KORVID_VIEW(EXTITEMS, Arr1<int32_t, 4896516, 10>);
KORVID_VIEW(EXTDEF, Arr2<float, 4896526, 46, 10>);
KORVID_SCALAR(NMOD, int32_t, 4896986);
KORVID_SCALAR(BatchRunning, int32_t, 4896987);
KORVID_SCALAR(Recording, int32_t, 4896988);
KORVID_SCALAR(MacroActive, int32_t, 4896989);
KORVID_VIEW(InstallPath, TextArr<4896990, 128>);
KORVID_VIEW(ProblemName, TextArr<4897022, 8>);
KORVID_VIEW(StartFile, TextArr<4897024, 20>);
KORVID_VIEW(FileMask, TextArr<4897029, 20>);
KORVID_VIEW(ColumnHeader, TextArr<4897034, 20, 10>);
KORVID_VIEW(LabelName, TextArr<4897084, 4, 100>);
KORVID_VIEW(EXTKEY, TextArr<4897184, 4, 10>);
KORVID_VIEW(EXTPROG, TextArr<4897194, 12, 10>);
KORVID_VIEW(EXTLABEL, TextArr<4897224, 48, 460>); // (46,10): element (item) + 46*(command-1)
KORVID_VIEW(MODKEY, TextArr<4902744, 4, 200>);
KORVID_VIEW(MODNAME, TextArr<4902944, 12, 200>);
KORVID_VIEW(ModelText, TextArr<4903544, 8000>);
KORVID_VIEW(ParamText, TextArr<4905544, 48, 20>);
KORVID_VIEW(ParamName, TextArr<4905784, 12, 20>);
KORVID_VIEW(ItemText, TextArr<4905844, 80, 46>);
KORVID_VIEW(FunctionText, TextArr<4906764, 80, 9>);
inline constexpr int32_t kCaptionFirst = 4906944, kCaptionLast = 4907739;
KORVID_VIEW(Keyword, TextArr<4907740, 6>);
KORVID_SCALAR(ENDC, int32_t, 4907742);

// Current point of user functions and integration settings.
KORVID_SCALAR(XX, float, 2);
KORVID_SCALAR(YY, float, 3);
KORVID_SCALAR(ZZ, float, 4);
KORVID_SCALAR(NINTG, int32_t, 209); // integration points per direction of curves and surfaces
KORVID_SCALAR(PHASE, int32_t, 211); // 1: the thermal phase also carries HT
KORVID_SCALAR(RELFAKT, float, 258); // under-relaxation factor of the iteration loops

// Compartment model: length of the initial-value program and the outputs of the model.
KORVID_SCALAR(INIPROGLEN, int32_t, 4810971);
KORVID_VIEW(YV, Arr1<float, 4813794, 5>);

// Detector table: ten properties of up to ten detectors.
KORVID_VIEW(DETTAB, Arr2<float, 4896396, 10, 10>);

// 3-D view words.
KORVID_SCALAR(VIEWMODE, int32_t, 4896496);     // 0 rotated parallel projection, 1 eye point
KORVID_VIEW(VIEWEYE, Arr1<float, 4896497, 3>); // eye point x, y, z
KORVID_SCALAR(XEYE, float, 4896497);
KORVID_SCALAR(YEYE, float, 4896498);
KORVID_SCALAR(ZEYE, float, 4896499);
KORVID_SCALAR(EYEDIST, float, 4896500);
KORVID_SCALAR(EYECZ, float, 4896501);
KORVID_SCALAR(EYECX, float, 4896502);
KORVID_VIEW(VIEWANG, Arr1<float, 4896503, 3>); // angles about x, y, z in degrees
KORVID_VIEW(VIEWCS, Arr1<float, 4896506, 6>);  // cos a, cos b, cos c, sin a, sin b, sin c
KORVID_VIEW(VIEWPR, Arr1<float, 4896512, 3>);  // the three products

// LOGICAL words.
inline constexpr int32_t kTrue = -1, kFalse = 0;

// Clears the whole area to zero (start of a program).
void clear_area();

// Sets words first .. first+count-1 to zero. The whole pages of the run are handed back to the
// system, which gives zero pages again at their next touch: clearing words that a run never
// wrote costs nothing, and the pages a run never uses are never filled.
void zero_words(int32_t first, int64_t count);

} // namespace korvid::core
