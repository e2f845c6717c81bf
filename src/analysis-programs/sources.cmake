list(APPEND ANALYSISPROGRAMS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/program_frame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/regression/least_squares.cpp
  ${CMAKE_CURRENT_LIST_DIR}/regression/exchange_files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/regression/series_fit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zobrin/models.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zobrin/zobrin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zobrin2/models2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zobrin2/zobrin2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/solvik/solvik.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mirtex/mirtex.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pulse/grid_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pulse/pulse_run.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pulse/pulse.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pulse/wavlor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/foam/foam.cpp
  ${CMAKE_CURRENT_LIST_DIR}/foam/foamfd.cpp
)
