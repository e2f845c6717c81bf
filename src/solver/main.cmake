# Main program, result histories, dispatcher, network and characteristics steps, stress elements.
list(APPEND SOLVER_SOURCES
     run_control.cpp
     histories.cpp
     dispatcher.cpp
     solver_main.cpp
     inner_nodes.cpp
     network_steps.cpp
     characteristics.cpp
     stress_elements.cpp)
