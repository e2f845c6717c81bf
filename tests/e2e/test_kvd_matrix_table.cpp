// The observation matrix's table in the MODEL window after an import, before any TCLIST: the
// values read are written there in the format chosen by their size, as TCLIST writes them.
#include "kvd_folder.hpp"

#include <string>

namespace {

using korvid::e2e::KvdFolder;
using KvdMatrixTable = KvdFolder;

} // namespace

TEST_F(KvdMatrixTable, TheTableAfterAnImportShowsTheValuesRead) {
    put("DATA.TXT", "time c2 c3\n0 1.5 7\n1 250 7\n2 0.25 7\n");
    // Typed in part: the import's dialog takes the rest, and the table follows its OK.
    ASSERT_EQ(kvd("T", "key ENTER\nline ROM DATA.TXT,1,2,3,1,1,2,2,3\ndialog press 1\n"), 0)
        << text("kvd.log");
    const std::string table = text("snap/20.txt");
    for (const char* value : {"1.0000", "1.5000", "250.0", "0.2500"})
        EXPECT_NE(table.find(value), std::string::npos) << value << "\n" << table;
}
