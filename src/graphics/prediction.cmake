# Model prediction and sensitivity plot.
# list(APPEND GRAPHICS_SOURCES ...)
list(APPEND GRAPHICS_SOURCES model_prediction.cpp)
