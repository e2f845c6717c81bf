# Mesh family: elements and meshes, heat exchangers, merging and group changes, boundary and
# initial conditions, result loading.
list(APPEND EXECUTOR_SOURCES mesh_views.cpp hexc_elements.cpp element_values.cpp
     mesh_commands.cpp merge_commands.cpp condition_commands.cpp result_loading.cpp
     mesh_bodies.cpp)
