# Dialogs of the RTD analysis: optimisation parameters, compartment model, model parameters,
# observation-matrix import, time-curve graph panel.
list(APPEND DIALOGS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/rtd_support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rtd_optimisation_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rtd_model_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rtd_model_parameters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rtd_import_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rtd_time_curve_panel.cpp
)
