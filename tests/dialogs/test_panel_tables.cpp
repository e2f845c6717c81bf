// The element panels' field tables against their argument tables: a field shows a value that is
// handed over, in a format of its type, and what a field reads back is given back.
#include "dialogs/element_panels.hpp"
#include "graphics/panel_arguments.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dlg = korvid::dialogs;
using namespace korvid::graphics;

namespace {

// Members given back that no edit field reads: read apart by the panel, or given back as they
// came.
template <class V> struct Apart {
    std::vector<int32_t V::*> i;
    std::vector<float V::*> r;
};

template <class V>
void check(const std::vector<dlg::panel::Field<V>>& fields, const PanelArguments<V>& t,
           const Apart<V>& apart) {
    SCOPED_TRACE(t.panel);
    auto argument = [&](const dlg::panel::Field<V>& f) -> const PanelArgument<V>* {
        for (const PanelArgument<V>& a : t.rows)
            if ((f.i && a.i == f.i) || (f.r && a.r == f.r)) return &a;
        return nullptr;
    };
    for (const dlg::panel::Field<V>& f : fields) {
        if (!f.i && !f.r) continue;
        SCOPED_TRACE("control " + std::to_string(f.item.id));
        const PanelArgument<V>* a = argument(f);
        ASSERT_NE(a, nullptr) << "the field shows a value that is not handed over";
        const char type = std::string(f.format).at(1);
        EXPECT_EQ(type == 'I', f.i != nullptr) << f.format;
        if (f.item.kind == dlg::panel::FieldKind::Edit) {
            EXPECT_TRUE(a->returned) << "argument " << a->k << ": an edit that is not given back";
        }
    }
    for (const PanelArgument<V>& a : t.rows) {
        if (!a.returned) continue;
        bool read = false;
        for (const dlg::panel::Field<V>& f : fields)
            read = read || (f.item.kind == dlg::panel::FieldKind::Edit &&
                            ((f.i && f.i == a.i) || (f.r && f.r == a.r)));
        bool is_apart = false;
        for (auto m : apart.i) is_apart = is_apart || (a.i && a.i == m);
        for (auto m : apart.r) is_apart = is_apart || (a.r && a.r == m);
        EXPECT_NE(read, is_apart) << "argument " << a.k;
    }
}

TEST(PanelTables, FieldsAgreeWithTheArguments) {
    check(dlg::centrifugal_fields(), kCentrifugalArguments, {});
    check(dlg::displacement_fields(), kDisplacementArguments, {});
    check(dlg::pipe_fields(), kPipeArguments, {{&PipeValues::rcgroup}, {}});
    check(dlg::chevron_fields(), kChevronArguments, {});
    check(dlg::shell_tube_fields(), kShellTubeArguments, {});
    check(dlg::double_pipe_fields(), kDoublePipeArguments,
          {{&DoublePipeValues::m1, &DoublePipeValues::m2}, {}});
    check(dlg::stirred_tank_fields(), kStirredTankArguments, {{&StirredTankValues::rcgroup}, {}});
}

} // namespace
