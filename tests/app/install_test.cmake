# Installs the build into a fresh prefix and checks what a desktop needs: both programs under
# bin/, a desktop entry that desktop-file-validate accepts and that names them, the icon, the
# AppStream metadata under the entry's name, the manual pages, the copyright file, the changelog
# and the examples.
foreach(var BUILD_DIR PREFIX VALIDATE APP_ID EXAMPLES)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}${err}")
endif()

set(entry "${PREFIX}/share/applications/${APP_ID}.desktop")
set(icon "${PREFIX}/share/icons/hicolor/scalable/apps/vanesim.svg")
set(metainfo "${PREFIX}/share/metainfo/${APP_ID}.metainfo.xml")
set(doc "${PREFIX}/share/doc/vanesim")
foreach(program vanesim vanesim-cli)
  set(path "${PREFIX}/bin/${program}")
  if(NOT EXISTS "${path}" OR IS_DIRECTORY "${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
  execute_process(COMMAND test -x "${path}" RESULT_VARIABLE notExecutable)
  if(notExecutable)
    message(FATAL_ERROR "not executable: ${path}")
  endif()
endforeach()
file(GLOB examples RELATIVE "${EXAMPLES}" "${EXAMPLES}/*")
list(TRANSFORM examples PREPEND "${doc}/examples/")
foreach(path "${entry}" "${icon}" "${metainfo}" "${PREFIX}/share/man/man1/vanesim.1.gz"
             "${PREFIX}/share/man/man1/vanesim-cli.1.gz" "${doc}/copyright" "${doc}/changelog.gz"
             ${examples})
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

# Errors fail desktop-file-validate itself; warnings fail here too. Hints are let through: the
# entry is both Education and Science on purpose, which the validator only hints at.
execute_process(COMMAND "${VALIDATE}" "${entry}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR "${out}${err}" MATCHES "(error|warning):")
  message(FATAL_ERROR "desktop-file-validate rejects ${entry} (${rc}):\n${out}${err}")
endif()

file(STRINGS "${entry}" lines)
foreach(expected "Type=Application" "Exec=vanesim" "Icon=vanesim" "Categories=Education;Science;")
  list(FIND lines "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${entry} lacks the line ${expected}")
  endif()
endforeach()

# The icon is the SVG drawing, not an empty or foreign file.
file(READ "${icon}" svg)
if(NOT svg MATCHES "<svg[^>]*xmlns=\"http://www.w3.org/2000/svg\"" OR NOT svg MATCHES "</svg>")
  message(FATAL_ERROR "${icon} is not an SVG drawing")
endif()
message(STATUS "installed and validated under ${PREFIX}")
