# Tests: model prediction and sensitivity plot.
# list(APPEND GRAPHICS_TEST_SOURCES ...)
list(APPEND GRAPHICS_TEST_SOURCES test_model_prediction.cpp)
