// A model file, as kvd and the solver programs write it, read into the model area of the test.
#pragma once

#include "core/model_area.hpp"
#include "core/model_file.hpp"

#include <cstdint>
#include <cstdio>
#include <string>

namespace korvid::test {

// Clears the area and reads the file into it; READBIN's error, or -99 when there is no file.
inline int32_t read_model_file_error(const std::string& path) {
    core::clear_area();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return -99;
    int32_t err = 0;
    core::READBIN(f, err);
    std::fclose(f);
    return err;
}

// Clears the area and reads the file into it; false when the file cannot be opened or read.
inline bool read_model_file(const std::string& path) { return read_model_file_error(path) == 0; }

} // namespace korvid::test
