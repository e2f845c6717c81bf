// The catalogue of prompt sets: the built-in names in their order of comparison, the definition
// that fills the prompt table for each, and the dependent-field steps.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace korvid::prompter {

inline constexpr int32_t kPromptSetCount = 204;
inline constexpr int32_t kDependentSetCount = 35;

// How a definition hands on: to the field loop, or out of DIAP with status -1 (a refusal after
// its message), or out of DIAP leaving the status as the caller set it.
enum class DefinitionEnd { Prompt, Cancel, Return };
using Definition = DefinitionEnd (*)(int32_t IKEY);

// How a dependent-field step hands on: ask the current field with its new definition, end the
// asking (the remembered defaults are then stored), or end DIAP at once with the status the
// step left (0 unless it set one).
enum class StepEnd { Continue, EndAsking, EndCall };
using DependentStep = StepEnd (*)(int32_t& ISTAT);

// One field of a prompt set as a table gives it: label, pick kind, picture code, text flags.
struct FieldDef {
    std::string_view label;
    int32_t pick = 0;
    int32_t picture = 0;
    bool nameOrNumber = false;
    bool freeText = false;
};

// A prompt set given as a table of fields: the catalogue copies the fields into the prompt
// table (field count, labels, pick kinds, picture codes, flags), then `defaults` sets the
// values and text defaults, then `context` shows what the command shows before its fields (a
// preview, hint lines, a help picture) and may refuse the command.
struct FieldTable {
    std::span<const FieldDef> fields;
    int32_t firstDependent = 2;
    void (*defaults)(int32_t IKEY) = nullptr;
    DefinitionEnd (*context)(int32_t IKEY) = nullptr;
};

// A built-in prompt set: a field table, or a definition that fills the table itself.
struct PromptSet {
    std::string_view name;
    const FieldTable* table = nullptr;
    Definition define = nullptr;
};
// `filledUpTo`: a step that fills its fields from the model words of what the selector names
// (and of fields before it) fills them up to this field, and so also for a line that typed
// some of them; 0 for a step that only runs when its first field is asked.
struct DependentSet {
    std::string_view name;
    DependentStep step;
    int32_t filledUpTo = 0;
};

// The 204 built-in prompt-set names, in their order of comparison.
std::span<const std::string_view> prompt_set_names();
// The 35 prompt sets that take dependent fields, in their order of comparison.
std::span<const std::string_view> dependent_set_names();

// Position (0-based) of the built-in prompt set named cmd (trailing blanks ignored, case kept);
// -1 when none.
int32_t find_prompt_set(std::string_view cmd);
// Runs the definition of a prompt set: fills the prompt table and shows its context. nullopt-like
// false when none is built yet (end is then not set).
bool run_definition(std::string_view name, int32_t IKEY, DefinitionEnd& end);
// The dependent-field step of a prompt set; nullptr when it has none (or none is built yet).
DependentStep dependent_step_of(std::string_view name);
// The last field its step fills for a line that typed past the step's first field (0: none).
int32_t fields_filled_past_selector(std::string_view name);

// The definitions and steps that exist, for the invariant tests.
std::span<const PromptSet> built_definitions();
std::span<const DependentSet> built_dependent_steps();

// cmd without its trailing blanks.
std::string_view set_name(std::string_view cmd);

// The families of definitions and dependent-field steps, one list per source file, gathered
// here: every family, in no particular order (the catalogue's names fix the order).
std::vector<std::span<const PromptSet>> definition_families();
std::vector<std::span<const DependentSet>> dependent_step_families();

// The families.
std::span<const PromptSet> delete_view_sets();
std::span<const DependentSet> delete_view_steps();
std::span<const PromptSet> file_session_sets();
std::span<const PromptSet> point_curve_sets();
std::span<const PromptSet> surface_volume_sets();
std::span<const PromptSet> group_constant_sets();
std::span<const PromptSet> function_integral_sets();
std::span<const PromptSet> meshing_sets();
std::span<const PromptSet> element_edit_sets();
std::span<const DependentSet> element_edit_steps();
std::span<const PromptSet> boundary_sets();
std::span<const DependentSet> file_choice_steps();
std::span<const DependentSet> entity_preview_steps();
std::span<const DependentSet> group_table_steps();
std::span<const DependentSet> pump_duct_steps();
std::span<const DependentSet> surface_mesh_steps();
std::span<const DependentSet> exchanger_steps();
std::span<const DependentSet> function_integral_steps();
std::span<const PromptSet> response_sets();
std::span<const DependentSet> response_steps();
std::span<const PromptSet> graph_sets();
std::span<const DependentSet> graph_steps();
std::span<const PromptSet> rtd_model_sets();
std::span<const DependentSet> rtd_model_steps();
std::span<const PromptSet> solver_sets();
std::span<const DependentSet> solver_steps();

namespace testing {
// Puts a definition and a dependent step in place of a built-in prompt set's own (for the
// tests of the frame); clear_overrides puts the built ones back.
void override_prompt_set(std::string_view name, Definition define, DependentStep step);
void clear_overrides();
} // namespace testing

} // namespace korvid::prompter
