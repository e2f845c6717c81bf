// Registry of element routines by name.
#include "solver/element_registry.hpp"

#include <map>
#include <string>

namespace korvid::solver {

namespace {
// The dispatcher looks a routine up for every element and pass, nearly always the one it looked
// up last: that one is kept beside the table.
template <class F> struct Table {
    std::map<std::string, F, std::less<>> routines;
    std::string last;
    F last_found = nullptr;
};
Table<ElementRoutine> g_elements;
Table<ConcentrationRoutine> g_concentration;
Table<UserRoutine> g_user;
template <class F> F find(Table<F>& t, std::string_view name) {
    if (t.last_found && name == t.last) return t.last_found;
    auto it = t.routines.find(name);
    if (it == t.routines.end()) return nullptr;
    t.last = name;
    t.last_found = it->second;
    return it->second;
}
template <class F> void add(Table<F>& t, std::string_view name, F fn) {
    t.routines[std::string(name)] = fn;
    t.last_found = nullptr;
}
} // namespace

void register_element(std::string_view name, ElementRoutine fn) { add(g_elements, name, fn); }
void register_concentration_element(std::string_view name, ConcentrationRoutine fn) {
    add(g_concentration, name, fn);
}
void register_user_element(std::string_view name, UserRoutine fn) { add(g_user, name, fn); }
ElementRoutine find_element(std::string_view name) { return find(g_elements, name); }
ConcentrationRoutine find_concentration_element(std::string_view name) {
    return find(g_concentration, name);
}
UserRoutine find_user_element(std::string_view name) { return find(g_user, name); }

void install_elements() {
    install_network_elements();
    install_field_elements();
    install_structural_elements();
}

} // namespace korvid::solver
