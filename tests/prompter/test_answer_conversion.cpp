// Number forms of the prompt line and of the item texts, and the storing of a finished field.
#include "cmdline/command_items.hpp"
#include "core/model_area.hpp"
#include "prompter/answer_conversion.hpp"

#include <gtest/gtest.h>

#include <limits>

using namespace korvid;
using namespace korvid::prompter;
using core::ItemInt;
using core::ItemReal;
using core::ItemText;

namespace {

std::string item(int32_t i) { return std::string(cmdline::trim_right(ItemText.view(i))); }

} // namespace

TEST(AnswerConversion, EmptyAnswersToNumberFieldsTakeTheDefaultInItsStoredForm) {
    struct Case {
        float d;
        const char* text;
        int32_t integer;
    };
    const Case cases[] = {
        {5.0f, "    5", 5},         {12345.0f, " 0.123E+05", 12345}, {2.5f, " 0.250E+01", 3},
        {-9999.0f, "-9999", -9999}, {10000.0f, " 0.100E+05", 10000}, {-2.5f, "-0.250E+01", -2},
        {5000.0f, " 5000", 5000},   {-0.0007f, "-0.700E-03", -0},    {0.0f, "    0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        ItemText.set("typed", 1);
        ItemReal(1) = 99.0f;
        store_field(1, 0, c.d, "IGNORED", false);
        EXPECT_EQ(ItemText.view(1).substr(0, 10),
                  std::string(c.text) + std::string(10 - std::string(c.text).size(), ' '));
        EXPECT_EQ(item(1), c.text);
        EXPECT_EQ(ItemReal(1), c.d);
        EXPECT_EQ(ItemInt(1), c.integer);
    }
}

TEST(AnswerConversion, TextFieldsAndParsedAnswers) {
    // Empty answer to a text field: the text default and the field's value.
    store_field(2, 0, 1.0f, "TEMP                ", true);
    EXPECT_EQ(item(2), "TEMP");
    EXPECT_EQ(ItemText.view(2).size(), 80u);
    EXPECT_EQ(ItemReal(2), 1.0f);
    // A refused free text keeps what was typed, with the field's value.
    ItemText.set("my file", 3);
    ItemReal(3) = 42.0f;
    store_field(3, -5, 7.5f, "DEF", true);
    EXPECT_EQ(item(3), "my file");
    EXPECT_EQ(ItemReal(3), 7.5f);
    EXPECT_EQ(ItemInt(3), 8);
    // A translated answer keeps its own text and value; only the integer value is set again.
    ItemText.set("2*3", 4);
    ItemReal(4) = 6.0f;
    ItemInt(4) = 0;
    store_field(4, 3, 1.0f, "", false);
    EXPECT_EQ(item(4), "2*3");
    EXPECT_EQ(ItemReal(4), 6.0f);
    EXPECT_EQ(ItemInt(4), 6);
    // An integer value that does not fit is clamped, not undefined.
    store_field(5, 0, 3.0e10f, "", false);
    EXPECT_EQ(ItemInt(5), std::numeric_limits<int32_t>::max());
    store_field(5, 0, std::numeric_limits<float>::quiet_NaN(), "", false);
    EXPECT_EQ(ItemInt(5), 0);
}

TEST(AnswerConversion, PromptLineForms) {
    PromptTable t;
    t.set_label(1, "Label");
    struct Case {
        float value;
        const char* shown;
    };
    const Case cases[] = {
        {999.0f, " Label [ 999] >"},       {-999.0f, " Label [-999] >"},
        {0.0f, " Label [   0] >"},         {1000.0f, " Label [ 0.100E+04] >"},
        {999.5f, " Label [ 0.100E+04] >"}, {0.5f, " Label [ 0.500E+00] >"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        t.field(1).value = c.value;
        EXPECT_EQ(prompt_line(t, 1, round_half_up(c.value)), c.shown);
    }
    // The integer test compares with the value rounded before the picture step.
    t.field(1).value = 12.0f;
    EXPECT_EQ(prompt_line(t, 1, 15), " Label [ 0.120E+02] >");
    t.field(1).freeText = true;
    t.set_default_text(1, "TEST");
    EXPECT_EQ(prompt_line(t, 1, 12), " Label [TEST] > ");
    t.set_label(1, "");
    t.field(1).freeText = false;
    EXPECT_EQ(prompt_line(t, 1, 12), "  [  12] >");
}
