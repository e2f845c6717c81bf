# Dialogs of the RTD analysis: optimisation parameters, compartment model, model parameters,
# observation-matrix import, time-curve graph panel.
# list(APPEND DIALOGS_SOURCES ...)
