// A test that works in a new folder of its own (see own_folder.hpp). The folder goes when the
// test passes; when it fails, or KORVID_KEEP is set, it stays for a look and its path is printed.
#pragma once

#include "own_folder.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace korvid::test {

class FolderTest : public ::testing::Test {
  protected:
    explicit FolderTest(std::string_view label) : label_(label) {}

    void SetUp() override { dir_ = make_own_folder(label_); }
    void TearDown() override {
        if (!HasFailure() && !std::getenv("KORVID_KEEP")) {
            std::error_code ec;
            std::filesystem::remove_all(dir_, ec);
        } else {
            std::printf("the test's folder is kept: %s\n", dir_.c_str());
        }
    }

    std::filesystem::path dir_;

  private:
    std::string label_;
};

} // namespace korvid::test
