# Model catalogue, binary model file and box file.
list(APPEND CORE_SOURCES catalogue.cpp model_file.cpp box_file.cpp)
