// Journal scripts for the outside CFD program, made from templates: bracketed placeholders for
// the case name, the command's numbers and numbered file names, and marks of conditional and
// repeated blocks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvid::executor {

// One template line (lower-cased in place, at most 120 characters) translated into OUT with
// KODE: 1 write OUT, 0 drop the line, 2 condition holds, 3 condition fails, 4 end of
// condition, 5 loop start, 6 loop end. O: the output name; I: the loop index; X, M1, M2, M3
// and N: the command's numbers.
void ANALYSE(std::string& LINE, std::string& OUT, std::string_view O, int32_t I, float X,
             int32_t M1, int32_t M2, int32_t M3, int32_t N, int32_t& KODE);

// O.SCF from template T by substitution, N = K.
void FLUENF(std::string_view T, std::string_view O, int32_t K);

// O.SCT from template T with conditional blocks and one block repeated LOOPS times.
void FLUENT(std::string_view T, std::string_view O, float X, int32_t LOOPS, int32_t M1, int32_t M2,
            int32_t M3, int32_t N);

} // namespace korvid::executor
