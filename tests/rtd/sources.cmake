list(APPEND RTD_TEST_SOURCES
  test_fft.cpp
  test_linear.cpp
  test_marquardt.cpp
  test_gamma_random.cpp
  test_moments.cpp
  test_smoothing_deviation.cpp
  test_tanks_columns.cpp
  test_corrections.cpp
  test_column_assign.cpp
  test_column_assign_padding.cpp
  test_fft_ops.cpp
)
list(APPEND RTD_TEST_SOURCES
  test_model_file.cpp
  test_model_listing.cpp
  test_model_runner.cpp
  test_model_evaluation.cpp
  test_optimisers.cpp
)
list(APPEND RTD_TEST_SOURCES
  test_foam_models.cpp
)
