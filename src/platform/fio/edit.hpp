// Output fields of the edit descriptors (used by the format interpreter and list-directed output).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace korvid::fio::detail {

// Iw.m (m < 0: not given; w == 0: minimal width).
void edit_int(std::string& out, int64_t v, int w, int m, bool plus);
// Fw.d, Ew.dEe, ESw.d, Dw.d, Gw.dEe by their letter 'F', 'E', 'S', 'D', 'G' (e < 0: not given).
// `single` says the value is a REAL, which decides how the G form chooses between F and E.
void edit_real(std::string& out, char code, double v, bool single, int w, int d, int e, int scale,
               bool plus);
// n REALs one after another under one of those descriptors.
void edit_reals(std::string& out, char code, const float* v, size_t n, int w, int d, int e,
                int scale, bool plus);
void edit_logical(std::string& out, bool v, int w);
void edit_text(std::string& out, std::string_view s, int w);

// List-directed fields without their separator.
void list_int(std::string& out, int64_t v, bool wide);
void list_real(std::string& out, double v, bool single);

} // namespace korvid::fio::detail
