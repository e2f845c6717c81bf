list(APPEND SOLVER_TEST_SOURCES
     test_characteristics.cpp
     test_dispatcher.cpp
     test_network_steps.cpp
     test_solver_main.cpp
     test_stress_elements.cpp
     test_histories.cpp)
