# Text model files, file opening and names, mesh imports and the CFD exchange.
list(APPEND EXECUTOR_SOURCES file_records.cpp file_layout.cpp file_names.cpp nodes_file.cpp elements_file.cpp
     groups_file.cpp epar_file.cpp geometry_file.cpp observation_files.cpp column_readers.cpp
     mesh_imports.cpp cfd_import.cpp cfd_scripts.cpp files_bodies.cpp)
# The list of the declared layouts, for the tests that damage and write them all.
list(APPEND EXECUTOR_SOURCES declared_layouts.cpp)
