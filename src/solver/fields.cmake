# Field and flow element routines of the plane and solid elements.
list(APPEND SOLVER_SOURCES
     field_support.cpp upwinding.cpp theta_method.cpp transfer_edges.cpp plane_fields.cpp
     thermal_2d.cpp concentration_2d.cpp electric_2d.cpp characteristics_2d.cpp
     thermal_phase_change.cpp flow_uvp.cpp flow_mike.cpp flow_penalty.cpp flow_mide.cpp
     flow_3d.cpp flow_stream.cpp flow_vorticity.cpp solid_fields.cpp field_elements.cpp)
list(APPEND SOLVER_SOURCES penalty_check.cpp) # the penalty formulation's error figure
