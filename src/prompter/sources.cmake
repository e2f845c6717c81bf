# Parameter prompter sources.
list(APPEND PROMPTER_SOURCES
  answer_conversion.cpp
  boundary_prompts.cpp
  field_loop.cpp
  file_choice.cpp
  field_pictures.cpp
  point_curve_prompts.cpp
  prompt_sets.cpp
  prompt_table.cpp
  prompter_entry.cpp
  prompter_services.cpp
  pump_duct_steps.cpp
  remembered_defaults.cpp
  surface_mesh_step.cpp
  surface_volume_prompts.cpp
  definitions.cpp
  delete_view_prompts.cpp
  element_edit_prompts.cpp
  entity_preview_steps.cpp
  exchanger_steps.cpp
  file_session_prompts.cpp
  function_integral_prompts.cpp
  group_constant_prompts.cpp
  group_table_steps.cpp
  meshing_prompts.cpp
  response_prompts.cpp
  graph_prompts.cpp
  rtd_model_prompts.cpp
  solver_prompts.cpp
)
list(APPEND PROMPTER_SOURCES tube_model_prompts.cpp foam_model_prompts.cpp)
list(APPEND PROMPTER_SOURCES plot_detector_prompts.cpp)
list(APPEND PROMPTER_SOURCES result_shift_prompts.cpp)
list(APPEND PROMPTER_SOURCES file_command_prompts.cpp)
list(APPEND PROMPTER_SOURCES counted_field_steps.cpp)
list(APPEND PROMPTER_SOURCES compartment_prompts.cpp)
