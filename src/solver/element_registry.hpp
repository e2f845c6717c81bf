// The element routines of the solver programs, registered by name so that the dispatcher and
// each family of routines stay in their own files.
#pragma once

#include <cstdint>
#include <string_view>

namespace korvid::solver {

// The three call forms of an element routine. ESTIF is NEQE x NEQE by columns; ERHS holds
// the frontal solver's vector at the element's equations on entry.
using ElementRoutine = void (*)(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF,
                                double* ERHS);
// Concentration phases 4, 5 and 6: A picks CN, CD or CA.
using ConcentrationRoutine = void (*)(int32_t A, int32_t MODE, int32_t IE, int32_t NEQE,
                                      int32_t NNE, double* ESTIF, double* ERHS);
// The USER element, for every phase.
using UserRoutine = void (*)(int32_t MODE, int32_t A, int32_t IE, int32_t NEQE, int32_t NNE,
                             double* ESTIF, double* ERHS);

// The concentration and user forms have the same argument types, so each has its own table.
void register_element(std::string_view name, ElementRoutine fn);
void register_concentration_element(std::string_view name, ConcentrationRoutine fn);
void register_user_element(std::string_view name, UserRoutine fn);

// nullptr when no routine of that name is registered.
ElementRoutine find_element(std::string_view name);
ConcentrationRoutine find_concentration_element(std::string_view name);
UserRoutine find_user_element(std::string_view name);

// Registers every element routine the program links (each family registers its own).
void install_elements();
void install_network_elements();
void install_field_elements();
void install_structural_elements();

} // namespace korvid::solver
