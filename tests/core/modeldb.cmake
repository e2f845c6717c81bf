# Model catalogue and binary model file.
list(APPEND CORE_TEST_SOURCES test_catalogue.cpp test_model_file.cpp test_offset_bounds.cpp)
list(APPEND CORE_TEST_SOURCES test_model_words.cpp)
