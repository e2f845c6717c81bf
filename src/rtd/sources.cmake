# Response operations on the observation matrix and the executor's bodies of their commands.
list(APPEND RTD_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/moments.cpp
  ${CMAKE_CURRENT_LIST_DIR}/smoothing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/deviation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tank_models.cpp
  ${CMAKE_CURRENT_LIST_DIR}/column_ops.cpp
  ${CMAKE_CURRENT_LIST_DIR}/laguerre.cpp
  ${CMAKE_CURRENT_LIST_DIR}/background.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tail.cpp
  ${CMAKE_CURRENT_LIST_DIR}/column_assign.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fft_ops.cpp
  ${CMAKE_CURRENT_LIST_DIR}/response_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/refusals.cpp
)
# The general numerical library.
list(APPEND RTD_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/numerics/support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/numerics/fft.cpp
  ${CMAKE_CURRENT_LIST_DIR}/numerics/gauss_jordan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/numerics/least_squares.cpp
  ${CMAKE_CURRENT_LIST_DIR}/numerics/marquardt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/numerics/incomplete_gamma.cpp
  ${CMAKE_CURRENT_LIST_DIR}/numerics/random_sort.cpp
  ${CMAKE_CURRENT_LIST_DIR}/numerics/range_division.cpp
)
# Compartment models: model file, parameter table, listing, runner and evaluation of a trial point.
list(APPEND RTD_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/model_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/parameter_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/model_listing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/model_runner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/model_evaluation.cpp
)
# The optimisers.
list(APPEND RTD_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/optimiser_frame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/optimiser_ml.cpp
  ${CMAKE_CURRENT_LIST_DIR}/optimiser_soma.cpp
  ${CMAKE_CURRENT_LIST_DIR}/optimiser_nelder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/optimiser_random.cpp
)
# The foam models of waffle baking.
list(APPEND RTD_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/foam_physics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/foam_power_law.cpp
  ${CMAKE_CURRENT_LIST_DIR}/foam_integral.cpp
  ${CMAKE_CURRENT_LIST_DIR}/foam_transition.cpp
)
