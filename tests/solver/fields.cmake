# Field and flow element routines.
list(APPEND SOLVER_TEST_SOURCES test_field_2d.cpp test_flow_2d.cpp test_solid_fields.cpp)
list(APPEND SOLVER_TEST_SOURCES test_thermal_kept.cpp)
list(APPEND SOLVER_TEST_SOURCES test_thermal_source.cpp)
list(APPEND SOLVER_TEST_SOURCES test_kept_shapes.cpp)
list(APPEND SOLVER_TEST_SOURCES test_element_keep.cpp)
