# cmake -DLIBRARY=<shared library> -DEXPECTED=<file> -P CheckExports.cmake
# Fails unless the library's exported symbols, demangled, are exactly the
# lines of the expected file (lines starting with "#" are comments). The
# standard library's template instantiations ("std::...") that the compiler
# emits with default visibility, and the linker's section markers, are left out.
execute_process(
  COMMAND nm -D --defined-only -C --format=just-symbols ${LIBRARY}
  OUTPUT_VARIABLE _out RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REPLACE "\n" ";" _lines "${_out}")
set(_actual)
foreach(_line IN LISTS _lines)
  if(_line STREQUAL "" OR _line MATCHES "^std::" OR _line MATCHES "^(__bss_start|_edata|_end)$")
    continue()
  endif()
  list(APPEND _actual "${_line}")
endforeach()
list(REMOVE_DUPLICATES _actual)
list(SORT _actual)

file(STRINGS ${EXPECTED} _expected_lines)
set(_expected)
foreach(_line IN LISTS _expected_lines)
  if(_line STREQUAL "" OR _line MATCHES "^#")
    continue()
  endif()
  list(APPEND _expected "${_line}")
endforeach()
list(SORT _expected)

set(_unexpected ${_actual})
list(REMOVE_ITEM _unexpected ${_expected})
set(_missing ${_expected})
list(REMOVE_ITEM _missing ${_actual})
if(_unexpected OR _missing)
  string(REPLACE ";" "\n  " _u "${_unexpected}")
  string(REPLACE ";" "\n  " _m "${_missing}")
  message(FATAL_ERROR "${LIBRARY} exports differ from ${EXPECTED}\nexported, not expected:\n  ${_u}\nexpected, not exported:\n  ${_m}")
endif()
list(LENGTH _actual _n)
message(STATUS "${LIBRARY}: ${_n} exports as expected")
