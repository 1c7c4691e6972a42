# The Debian packages, one STEP at a time; nothing is installed on the system, the packages are
# only built, listed and unpacked into folders under WORK.
#   build     CPack builds PACKAGE_DIR/DEB (and PYTHON_DEB); their control fields are the project's
#   contents  dpkg-deb --contents lists every file each package must carry, and nothing outside /usr
#   cli       the unpacked vanesim-cli runs the unpacked example scripts (waves.vsc prints what
#             the README shows) and lists the runs of the example studies; the unpacked vanesim
#             answers --version
#   metadata  the unpacked AppStream file and desktop entry validate and agree with each other
#   docs      every relative link of the unpacked README and documents leads to a file the
#             package carries
#   manpages  the unpacked manual pages render without a groff warning
#   lintian   lintian finds no error and no warning in either package
#   python    the unpacked Python module imports into PYTHON and runs a panel and a rollout
# Parameters (-D): STEP, BUILD_DIR, PACKAGE_DIR, DEB, PYTHON_DEB ("" without the module), PYTHON,
# WORK, VERSION, SUMMARY, APP_ID, EXAMPLES, EXPECTED_WAVES, the tools CPACK DPKG_DEB APPSTREAMCLI
# DESKTOP_FILE_VALIDATE GROFF LINTIAN.

cmake_minimum_required(VERSION 3.25)
foreach(var STEP PACKAGE_DIR DEB WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

function(run)
  cmake_parse_arguments(ARG "" "WORKING_DIRECTORY" "COMMAND" ${ARGN})
  if(NOT ARG_WORKING_DIRECTORY)
    set(ARG_WORKING_DIRECTORY "${WORK}")
  endif()
  execute_process(COMMAND ${ARG_COMMAND} WORKING_DIRECTORY "${ARG_WORKING_DIRECTORY}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(rc "${rc}" PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(fail what)
  message(FATAL_ERROR "${what}\n--- stdout ---\n${out}--- stderr ---\n${err}")
endfunction()

# Unpacks the package (DEB, or the one given) into WORK/root, as dpkg would install it under /.
function(unpack)
  set(deb "${DEB}")
  if(ARGC GREATER 0)
    set(deb "${ARGV0}")
  endif()
  file(REMOVE_RECURSE "${WORK}/root")
  run(COMMAND "${DPKG_DEB}" -x "${deb}" "${WORK}/root")
  if(NOT rc EQUAL 0)
    fail("dpkg-deb -x ${deb} failed (${rc})")
  endif()
endfunction()

# Each control field of the package, then a regular expression its value must match.
function(check_fields deb)
  list(LENGTH ARGN count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET ARGN ${i} field)
    list(GET ARGN ${j} pattern)
    run(COMMAND "${DPKG_DEB}" --field "${deb}" "${field}")
    string(STRIP "${out}" value)
    if(NOT rc EQUAL 0 OR NOT value MATCHES "${pattern}")
      fail("${deb}: field ${field} is \"${value}\", which does not match ${pattern}")
    endif()
  endforeach()
endfunction()

# The files of a package's listing (`dpkg-deb --contents`): "MODE PATH" each.
function(check_listed listing)
  foreach(entry IN LISTS ARGN)
    string(REPLACE " " ";" entry "${entry}")
    list(GET entry 0 mode)
    list(GET entry 1 path)
    string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" quoted "${path}")
    if(NOT listing MATCHES "(^|\n)${mode} root/root +[0-9]+ [-0-9]+ [0-9:]+ ${quoted}\n")
      fail("the package lacks ${path} (${mode}, root's)")
    endif()
  endforeach()
  # Everything lives under /usr, in folders with the usual modes.
  string(REGEX MATCHALL "[^\n]+" lines "${listing}")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES " \\./usr/" OR (line MATCHES "^d" AND NOT line MATCHES "^drwxr-xr-x "))
      fail("unexpected entry: ${line}")
    endif()
  endforeach()
endfunction()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
if(NOT STEP STREQUAL "build" AND NOT EXISTS "${DEB}")
  message(FATAL_ERROR "no package ${DEB}: package.build did not run or failed")
endif()

if(STEP STREQUAL "build")
  file(REMOVE_RECURSE "${PACKAGE_DIR}")
  run(COMMAND "${CPACK}" -G DEB --config "${BUILD_DIR}/CPackConfig.cmake" -B "${PACKAGE_DIR}")
  if(NOT rc EQUAL 0 OR NOT EXISTS "${DEB}" OR (PYTHON_DEB AND NOT EXISTS "${PYTHON_DEB}"))
    fail("cpack built no ${DEB} ${PYTHON_DEB} (${rc})")
  endif()
  check_fields("${DEB}"
    Package "^vanesim$"
    Version "^${VERSION}$"
    Section "^science$"
    Priority "^optional$"
    Recommends "^fonts-wine$"
    # dpkg-shlibdeps found the libraries the binaries link, with versions.
    Depends "(^|, )libc6 \\(>= [0-9.]+\\)(, |$)"
    Depends "(^|, )libqt6widgets6 \\(>= [0-9.]+\\)(, |$)"
    Depends "(^|, )libqt6svg6 \\(>= [0-9.]+\\)(, |$)"
    Depends "(^|, )libstdc\\+\\+6 \\(>= [0-9.]+\\)(, |$)"
    Maintainer "^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$"
    Homepage "^https://")
  # The short description is the project's; a long one follows it.
  run(COMMAND "${DPKG_DEB}" --field "${DEB}" Description)
  if(NOT out MATCHES "^${SUMMARY}\n( [^\n]+\n)+ \\.\n")
    fail("${DEB}: the description is not the summary followed by paragraphs")
  endif()
  # Plain text, as written: CPack's own reading of a description file puts XML entities in.
  if(out MATCHES "&[a-z]+;")
    fail("${DEB}: the description carries XML entities")
  endif()
  if(PYTHON_DEB)
    # The interpreter the module was built for, NumPy, and what dpkg-shlibdeps found; nothing of
    # the desktop program.
    check_fields("${PYTHON_DEB}"
      Package "^python3-vanesim$"
      Source "^vanesim$"
      Version "^${VERSION}$"
      Section "^python$"
      Depends "^python3 \\(>= 3\\.[0-9]+~\\), python3 \\(<< 3\\.[0-9]+\\), python3-numpy, "
      Depends "(^|, )libstdc\\+\\+6 \\(>= [0-9.]+\\)(, |$)"
      Recommends "^python3-pandas$"
      Suggests "^python3-matplotlib$")
    run(COMMAND "${DPKG_DEB}" --field "${PYTHON_DEB}" Depends)
    if(out MATCHES "qt6|vanesim")
      fail("${PYTHON_DEB} depends on the desktop program or Qt: ${out}")
    endif()
    run(COMMAND "${DPKG_DEB}" --field "${PYTHON_DEB}" Description)
    if(NOT out MATCHES "^Python 3 module of vanesim[^\n]+\n( [^\n]+\n)+ \\.\n")
      fail("${PYTHON_DEB}: the description is not its summary followed by paragraphs")
    endif()
  endif()

elseif(STEP STREQUAL "contents")
  run(COMMAND "${DPKG_DEB}" --contents "${DEB}")
  if(NOT rc EQUAL 0)
    fail("dpkg-deb --contents failed (${rc})")
  endif()
  file(GLOB_RECURSE examples RELATIVE "${EXAMPLES}" "${EXAMPLES}/*")
  list(TRANSFORM examples PREPEND "-rw-r--r-- ./usr/share/doc/vanesim/examples/")
  set(doc ./usr/share/doc/vanesim)
  check_listed("${out}"
      "-rwxr-xr-x ./usr/bin/vanesim"
      "-rwxr-xr-x ./usr/bin/vanesim-cli"
      "-rwxr-xr-x ./usr/libexec/vanesim/vanesim-tune"
      "-rw-r--r-- ./usr/share/applications/${APP_ID}.desktop"
      "-rw-r--r-- ./usr/share/icons/hicolor/scalable/apps/vanesim.svg"
      "-rw-r--r-- ./usr/share/metainfo/${APP_ID}.metainfo.xml"
      "-rw-r--r-- ./usr/share/man/man1/vanesim.1.gz"
      "-rw-r--r-- ./usr/share/man/man1/vanesim-cli.1.gz"
      "-rw-r--r-- ${doc}/copyright"
      "-rw-r--r-- ${doc}/changelog.gz"
      "-rw-r--r-- ${doc}/README.md"
      "-rw-r--r-- ${doc}/docs/model.md"
      "-rw-r--r-- ${doc}/docs/study_files.md"
      ${examples})
  if(out MATCHES "dist-packages")
    fail("${DEB} carries the Python module, which is python3-vanesim's")
  endif()
  if(PYTHON_DEB)
    run(COMMAND "${DPKG_DEB}" --contents "${PYTHON_DEB}")
    if(NOT rc EQUAL 0)
      fail("dpkg-deb --contents ${PYTHON_DEB} failed (${rc})")
    endif()
    execute_process(COMMAND "${PYTHON}" -c "import sysconfig; print(sysconfig.get_config_var('EXT_SUFFIX'))"
      OUTPUT_VARIABLE suffix OUTPUT_STRIP_TRAILING_WHITESPACE)
    check_listed("${out}"
      "-rw-r--r-- ./usr/lib/python3/dist-packages/vanesim${suffix}"
      "-rw-r--r-- ./usr/lib/python3/dist-packages/_vanesim_tune${suffix}"
      "-rw-r--r-- ./usr/share/doc/python3-vanesim/copyright"
      "-rw-r--r-- ./usr/share/doc/python3-vanesim/changelog.gz")
    string(REGEX MATCHALL "\n-" files "\n${out}")
    list(LENGTH files count)
    if(NOT count EQUAL 4)
      fail("${PYTHON_DEB} carries more than the module, its tune module and its two documents")
    endif()
  endif()

elseif(STEP STREQUAL "cli")
  unpack()
  set(cli "${WORK}/root/usr/bin/vanesim-cli")
  set(examples "${WORK}/root/usr/share/doc/vanesim/examples")
  file(GLOB scripts RELATIVE "${examples}" "${examples}/*.vsc")
  if(NOT "waves.vsc" IN_LIST scripts)
    message(FATAL_ERROR "no waves.vsc among the unpacked examples: ${scripts}")
  endif()
  # Each example runs in a folder of its own, as the manual page tells the user to.
  foreach(script IN LISTS scripts)
    set(dir "${WORK}/run/${script}")
    file(MAKE_DIRECTORY "${dir}")
    run(COMMAND "${cli}" "${examples}/${script}" WORKING_DIRECTORY "${dir}")
    if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
      fail("the unpacked vanesim-cli failed on the example ${script} (${rc})")
    endif()
    set(out_${script} "${out}")
  endforeach()
  file(READ "${EXPECTED_WAVES}" expected)
  set(out "${out_waves.vsc}")
  if(NOT out STREQUAL expected)
    fail("waves.vsc printed other than the README shows (${EXPECTED_WAVES})")
  endif()
  file(STRINGS "${WORK}/run/waves.vsc/waves.csv" rows)
  list(LENGTH rows count)
  list(GET rows 0 header)
  if(NOT count EQUAL 420 OR NOT header STREQUAL "Time,VaneRot,ServoRot,RudderRot,Course,Heel")
    message(FATAL_ERROR "waves.csv: ${count} lines beginning \"${header}\", expected the header and 419 rows")
  endif()

  # Every example study lists its runs with the unpacked program.
  file(GLOB studies RELATIVE "${examples}" "${examples}/*.study")
  if(NOT "sea_states.study" IN_LIST studies)
    message(FATAL_ERROR "no sea_states.study among the unpacked examples: ${studies}")
  endif()
  foreach(study IN LISTS studies)
    run(COMMAND "${cli}" study "${examples}/${study}" --dry-run)
    if(NOT rc EQUAL 0 OR NOT err STREQUAL "" OR NOT out MATCHES "^[0-9]+ runs: ")
      fail("the unpacked vanesim-cli cannot list the runs of the example ${study} (${rc})")
    endif()
  endforeach()

  # The unpacked vanesim-cli finds its tune program in ../libexec/vanesim/.
  file(WRITE "${WORK}/small.tune" "tune EdTcVRot log 0.5 20\nminimize rms_error\nbudget 8\nclick CbWave\nstep 100\n")
  run(COMMAND "${cli}" tune "${WORK}/small.tune" -j 2)
  if(NOT rc EQUAL 0 OR NOT err STREQUAL "" OR NOT out MATCHES "\nbest: eval [0-9]+ ")
    fail("the unpacked vanesim-cli cannot tune (${rc}): ${out}${err}")
  endif()

  run(COMMAND "${CMAKE_COMMAND}" -E env QT_QPA_PLATFORM=offscreen "${WORK}/root/usr/bin/vanesim" --version)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "vanesim ${VERSION}\n")
    fail("the unpacked vanesim --version (${rc})")
  endif()

elseif(STEP STREQUAL "metadata")
  unpack()
  set(metainfo "${WORK}/root/usr/share/metainfo/${APP_ID}.metainfo.xml")
  set(entry "${WORK}/root/usr/share/applications/${APP_ID}.desktop")
  # Errors and warnings fail; infos and pedantic remarks are printed and let through.
  run(COMMAND "${APPSTREAMCLI}" validate --no-net --pedantic "${metainfo}")
  message(STATUS "appstreamcli validate:\n${out}${err}")
  if(NOT rc EQUAL 0 OR "${out}${err}" MATCHES "(^|\n)[EW]: ")
    fail("appstreamcli rejects ${metainfo} (${rc})")
  endif()
  run(COMMAND "${DESKTOP_FILE_VALIDATE}" "${entry}")
  if(NOT rc EQUAL 0 OR "${out}${err}" MATCHES "(error|warning):")
    fail("desktop-file-validate rejects ${entry} (${rc})")
  endif()

  # The metadata names the entry it launches, and both list the same categories.
  file(READ "${metainfo}" xml)
  foreach(pattern "<id>${APP_ID}</id>" "<launchable type=\"desktop-id\">${APP_ID}.desktop</launchable>"
                  "<release version=\"${VERSION}\"" "<summary>[^<]+</summary>" "<content_rating "
                  "<screenshot type=\"default\">" "<project_license>MIT</project_license>")
    if(NOT xml MATCHES "${pattern}")
      message(FATAL_ERROR "${metainfo} lacks ${pattern}")
    endif()
  endforeach()
  string(REGEX MATCHALL "<category>[^<]+</category>" categories "${xml}")
  list(TRANSFORM categories REPLACE "</?category>" "")
  list(JOIN categories ";" categories)
  file(READ "${entry}" desktop)
  if(NOT desktop MATCHES "\nCategories=${categories};\n")
    message(FATAL_ERROR "the metadata's categories ${categories} differ from the desktop entry's")
  endif()

elseif(STEP STREQUAL "docs")
  unpack()
  set(doc "${WORK}/root/usr/share/doc/vanesim")
  file(GLOB_RECURSE documents "${doc}/*.md")
  if(NOT documents)
    message(FATAL_ERROR "the package carries no Markdown documents under ${doc}")
  endif()
  set(checked 0)
  foreach(document IN LISTS documents)
    get_filename_component(folder "${document}" DIRECTORY)
    file(READ "${document}" text)
    # Links and pictures, "](target)" or "](target#anchor)"; addresses elsewhere are not ours.
    # The brackets go first: a bracket in a list element keeps CMake from splitting the list.
    string(REPLACE "](" "\n@LINK@" text "${text}")
    string(REPLACE "[" "(" text "${text}")
    string(REPLACE "]" ")" text "${text}")
    string(REGEX MATCHALL "@LINK@[^)# \n]+" links "${text}")
    foreach(link IN LISTS links)
      string(SUBSTRING "${link}" 6 -1 target)
      if(target MATCHES "^[a-z]+:")
        continue()
      endif()
      if(NOT EXISTS "${folder}/${target}")
        file(RELATIVE_PATH shown "${WORK}/root" "${document}")
        message(FATAL_ERROR "/${shown} links to ${target}, which the package does not carry")
      endif()
      math(EXPR checked "${checked} + 1")
    endforeach()
  endforeach()
  if(checked EQUAL 0)
    message(FATAL_ERROR "no relative link found in the package's documents")
  endif()
  message(STATUS "${checked} links of the package's documents lead to its files")

elseif(STEP STREQUAL "manpages")
  unpack()
  foreach(page vanesim vanesim-cli)
    set(gz "${WORK}/root/usr/share/man/man1/${page}.1.gz")
    run(COMMAND gzip -dc "${gz}")
    if(NOT rc EQUAL 0 OR NOT out MATCHES "^(\\.\\\\\"[^\n]*\n)*\\.TH ")
      fail("${gz} is no gzip-compressed manual page (${rc})")
    endif()
    file(WRITE "${WORK}/${page}.1" "${out}")
    run(COMMAND "${GROFF}" -man -ww -z "${WORK}/${page}.1")
    if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
      fail("groff warns about ${page}(1) (${rc})")
    endif()
    # Every section a manual page of a command is expected to have.
    foreach(section NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" FILES EXAMPLES "SEE ALSO")
      file(STRINGS "${WORK}/${page}.1" heading REGEX "^\\.SH ${section}$")
      if(NOT heading)
        message(FATAL_ERROR "${page}(1) has no ${section} section")
      endif()
    endforeach()
  endforeach()

elseif(STEP STREQUAL "lintian")
  run(COMMAND "${LINTIAN}" --fail-on error,warning --display-info --pedantic "${DEB}" ${PYTHON_DEB})
  message(STATUS "lintian:\n${out}${err}")
  if(NOT rc EQUAL 0 OR out MATCHES "(^|\n)[EW]: ")
    fail("lintian finds errors or warnings in ${DEB} ${PYTHON_DEB} (${rc})")
  endif()

elseif(STEP STREQUAL "python")
  # The module as the package installs it, in the interpreter it was built for, with nothing of
  # the build tree on its path: a panel's steps and a rollout on two workers.
  unpack("${PYTHON_DEB}")
  set(site "${WORK}/root/usr/lib/python3/dist-packages")
  run(COMMAND "${CMAKE_COMMAND}" -E env "PYTHONPATH=${site}" PYTHONDONTWRITEBYTECODE=1
    "${PYTHON}" -c "import vanesim
assert vanesim.__file__.startswith('${site}/'), vanesim.__file__
p = vanesim.Panel()
p.run_script(open('${EXAMPLES}/waves.vsc').read().replace('record waves.csv', '').replace('record off', ''))
print(p['EdCourse'], vanesim.__version__)
r = vanesim.rollout(p, {'EdSpeed': [2, 3, 4]}, 100, workers=2)
print(r.samples.shape)
print(vanesim.tune('tune EdSpeed 1 3\\nminimize rms_error\\nbudget 8\\nstep 20\\n').best is not None)")
  if(NOT rc EQUAL 0 OR NOT out STREQUAL " 89.73172086 ${VERSION}\n(3, 68, 6)\nTrue\n")
    fail("the unpacked module does not run (${rc})")
  endif()

else()
  message(FATAL_ERROR "unknown STEP ${STEP}")
endif()
message(STATUS "package ${STEP}: passed")
