// The file choice of READ through its panel.
#include "prompt_session.hpp"

#include "../own_folder.hpp"

#include <filesystem>
#include <fstream>

using namespace korvid;
using namespace korvid::prompter;
using namespace korvid::prompter::test;

namespace {

DefinitionEnd read_set(int32_t ikey) {
    PromptTable& t = prompt_table();
    t.fieldCount = 2;
    t.define(1, "Type of data: 1-Nod,2-Ele,...,9-COSMOS,10,11-FLUREAD", float(ikey));
    t.define(2, "File name (with extension, max.12 char)", 0.0f);
    t.field(2).freeText = true;
    return DefinitionEnd::Prompt;
}

// A scratch folder of the test's own made current for the test's life, holding a mesh file.
struct Folder {
    korvid::test::OwnFolder own{"prompter-read"};
    Folder() { std::ofstream("MESH.NOD") << "1 0 0 0\n"; }
};

} // namespace

TEST_F(PromptSession, ReadTakesItsFileFromThePanel) {
    Folder folder;
    prompter::testing::override_prompt_set("READ", read_set, dependent_step_of("READ"));
    ASSERT_NE(dependent_step_of("READ"), nullptr);
    run("key ENTER\nline MESH\n" // kind 1: MESH.NOD chosen
        "line 3\nkey ENTER\n"    // kind 3: panel closed without a choice
        "line 12\n",             // kind 12: no panel
        [&] {
            core::ItemText.set("old", 2);
            typed("READ");
            EXPECT_EQ(diap(1, "READ"), 0);
            EXPECT_EQ(item(2), "MESH.NOD");
            typed("READ");
            EXPECT_EQ(diap(1, "READ"), -1);
            typed("READ");
            EXPECT_EQ(diap(1, "READ"), 0);
            EXPECT_EQ(prompt_table().field(1).value, 12.0f);
        });
    // The label is cut to its 48 characters.
    EXPECT_TRUE(console->has(" Type of data: 1-Nod,2-Ele,...,9-COSMOS,10,11-FLU [   1] >"));
    EXPECT_FALSE(console->has("File name (with extension")) << "field 2 is never asked";
}
