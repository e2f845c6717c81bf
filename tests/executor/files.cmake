# Text model files, file opening and names, mesh imports and the CFD exchange.
list(APPEND EXECUTOR_TEST_SOURCES test_file_names.cpp test_reader_damage.cpp test_reader_tables.cpp test_nodes_elements_files.cpp
     test_groups_epar_files.cpp test_geometry_file.cpp test_observation_files.cpp test_column_readers.cpp
     test_mesh_imports.cpp test_cfd_exchange.cpp)
