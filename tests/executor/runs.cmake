# Run, model-file, compartment-model, regression, time-curve, detector, tube, foam and
# flow-boundary commands, and the launchers. Their own test program: it carries stand-ins of the
# model-file routines that other families implement.
korvid_test(test_executor_runs runs_link_stubs.cpp test_launchers.cpp test_run_commands.cpp
            test_model_file_commands.cpp test_compartment_commands.cpp
            test_regression_commands.cpp test_time_curve_commands.cpp
            test_tube_and_foam_commands.cpp test_boundary_and_detector_commands.cpp
            test_runs_bodies.cpp test_solve_e2e.cpp)
target_link_libraries(test_executor_runs PRIVATE korvid_executor)
target_compile_definitions(test_executor_runs PRIVATE KALVEN_BIN_DIR="$<TARGET_FILE_DIR:KALVEN>")
add_dependencies(test_executor_runs KALVEN)
