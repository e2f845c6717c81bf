# Parameter prompter tests.
list(APPEND PROMPTER_TEST_SOURCES
  test_answer_conversion.cpp
  test_boundary_prompts.cpp
  test_delete_view_prompts.cpp
  test_element_edit_prompts.cpp
  test_field_loop.cpp
  test_file_session_prompts.cpp
  test_group_constant_prompts.cpp
  test_point_curve_prompts.cpp
  test_field_pictures.cpp
  test_file_choice.cpp
  test_function_integral_prompts.cpp
  test_meshing_prompts.cpp
  test_prompt_sets.cpp
  test_remembered_defaults.cpp
  test_surface_volume_prompts.cpp
  test_prompt_records.cpp
)
