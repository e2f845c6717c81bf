// Fixture of the list, optimiser and response handlers: the menu fixture with these handlers on
// the dispatch, the listing file captured and the caption lists written.
#pragma once

#include "menu_fixture.hpp"

#include "core/catalogue.hpp"
#include "core/dictionary.hpp"
#include "menus/list_commands.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace korvid::menus::test {

class ListTest : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        core::SETCOM();
        core::reset_dictionary();
        reset_list_handlers();
        reset_list_services();
        ASSERT_TRUE(register_list_handlers());
        listing = std::make_shared<LineSink>();
        fio::bind(cmdline::kListingUnit, listing);
    }
    void TearDown() override {
        fio::bind(cmdline::kListingUnit, nullptr);
        reset_list_services();
        core::reset_dictionary();
        MenuTest::TearDown();
    }
    // The listing lines after the title block (empty line, dashes and title, column line).
    std::vector<std::string> entries() const {
        const auto& l = listing->lines;
        return l.size() <= 3 ? std::vector<std::string>{}
                             : std::vector<std::string>(l.begin() + 3, l.end());
    }
    std::shared_ptr<LineSink> listing;
};

} // namespace korvid::menus::test
