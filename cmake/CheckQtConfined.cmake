# Fails when a Qt header is included outside the folders allowed to use the toolkit.
set(allowed "src/platform/winshell/" "src/platform/resdialogs/" "src/platform/widgetscript/"
            "src/help-authoring/"
            "src/source-colouring/" "apps/kvd/" "apps/quendelhelp/" "apps/Tintora/"
            "apps/MIRTEX/" "apps/foam/" "tests/platform/winshell/" "tests/platform/resdialogs/"
            "tests/platform/widgetscript/"
            "tests/help-authoring/" "tests/source-colouring/" "bench/winshell/" "tests/pictures/"
            "tests/real-display/")
file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/src/*.cpp ${ROOT}/src/*.hpp ${ROOT}/apps/*.cpp
     ${ROOT}/apps/*.hpp ${ROOT}/tests/*.cpp ${ROOT}/tests/*.hpp ${ROOT}/bench/*.cpp)
set(bad "")
foreach(f ${files})
  set(ok FALSE)
  foreach(a ${allowed})
    string(FIND "${f}" "${a}" pos)
    if(pos EQUAL 0)
      set(ok TRUE)
    endif()
  endforeach()
  if(NOT ok)
    file(STRINGS ${ROOT}/${f} hits REGEX "^[ \t]*#[ \t]*include[ \t]*<Q[A-Za-z]*")
    if(hits)
      list(APPEND bad ${f})
    endif()
  endif()
endforeach()
if(bad)
  message(FATAL_ERROR "Qt headers outside the GUI folders: ${bad}")
endif()
