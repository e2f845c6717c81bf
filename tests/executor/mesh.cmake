# Mesh family: elements and meshes, heat exchangers, merging and group changes, boundary and
# initial conditions, result loading (read back from histories the solver's writer made).
list(APPEND EXECUTOR_TEST_SOURCES test_hexc_elements.cpp test_mesh_commands.cpp test_surface_meshes.cpp test_item_lookups.cpp
     test_merge_commands.cpp test_condition_commands.cpp
     test_result_loading.cpp)
