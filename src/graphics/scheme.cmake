# Compartment-model scheme and its symbols.
list(APPEND GRAPHICS_SOURCES scheme.cpp scheme_symbols.cpp)
