# Pipe-network element routines, their hydraulic and transport laws and exchanger correlations.
list(APPEND SOLVER_SOURCES
  network_model.cpp
  degree_trig.cpp
  axial_dispersion.cpp
  pipe_hydraulics.cpp
  pump_characteristic.cpp
  pump_notes.cpp
  network_transport.cpp
  network_thermal.cpp
  network_concentration.cpp
  line_electric.cpp
  enthalpy_flow.cpp
  enthalpy_transport.cpp
  enthalpy_exchanger.cpp
  characteristics_elements.cpp
  chevron_correlations.cpp
  shell_tube_thermal.cpp
  shell_tube_hydraulics.cpp
  network_elements.cpp
)
