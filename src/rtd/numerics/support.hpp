// Helpers shared by the library routines: the pause, the parameter-list check and matrix access.
#pragma once
#include <cstdint>
#include <string_view>

namespace korvid::rtd {

// Writes text (nothing when empty) and the pause prompt to the console output and waits until
// a line is entered; returns at once when no input can come.
void library_pause(std::string_view text);

// Checks lista(1..F) and appends the parameters not named there, in ascending order, at
// lista(F+1..M). A parameter named twice gives "Improper set in LISTA", a list that does not
// name every parameter once " Improper set in LISTA", each with the pause. False when the list
// is improper: the fit cannot go on without indexing outside its arrays.
bool complete_lista(int32_t* lista, int32_t M, int32_t F);

// The check of complete_lista with the caller's way of complaining: 0 for a proper list, -1 a
// parameter named twice, -2 a list that does not name every parameter once. complain(text)
// gets "Improper set in LISTA" for each parameter named twice and " Improper set in LISTA" for a
// wrong count; with stop_at_twice the check ends at the first parameter named twice.
template <class Complain>
int32_t check_lista(int32_t* lista, int32_t M, int32_t F, bool stop_at_twice, Complain complain) {
    // A count outside 1..M would make the loops below read past the list.
    if (F < 1 || F > M) {
        complain(" Improper set in LISTA");
        return -2;
    }
    int32_t status = 0;
    int32_t q = F + 1;
    for (int32_t j = 1; j <= M; ++j) {
        int32_t count = 0;
        for (int32_t k = 1; k <= F; ++k)
            if (lista[k - 1] == j) ++count;
        if (count == 0) {
            // Past the end when a parameter is named twice: the list is improper anyway.
            if (q <= M) lista[q - 1] = j;
            ++q;
        } else if (count > 1) {
            complain("Improper set in LISTA");
            if (stop_at_twice) return -1;
            status = -1;
        }
    }
    if (q != M + 1) {
        complain(" Improper set in LISTA");
        return status != 0 ? status : -2;
    }
    return status;
}

// Element (i, j), 1-based, of a matrix stored by columns with leading dimension ld.
template <class T> inline T& at(T* m, int32_t ld, int32_t i, int32_t j) {
    return m[(i - 1) + (j - 1) * ld];
}

} // namespace korvid::rtd
