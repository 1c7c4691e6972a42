# The Debian packages, built by CPack from the install rules: `make package` (or the build
# directory's `package` target) writes vanesim_VERSION_ARCH.deb into the build directory, and
# with the Python module python3-vanesim_VERSION_ARCH.deb beside it.
#
# The module is a binary package of its own rather than a part of vanesim: Debian ships a Python
# module as python3-NAME, and this one depends on the interpreter's minor version (its file name
# carries the ABI, cpython-311) and on python3-numpy, which the desktop program and vanesim-cli
# have no need of; the module holds the core it runs, so it needs nothing from vanesim either.
# Each install rule names its package as its component; a rule that names none is vanesim's.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME vanesim)

set(VANESIM_MAINTAINER "the vanesim authors <maintainers@vanesim.invalid>" CACHE STRING
  "The package's maintainer, \"Name <address>\"")

# The architecture as dpkg names it, for the file name the tests look for.
find_program(DPKG dpkg)
if(DPKG)
  execute_process(COMMAND ${DPKG} --print-architecture
    OUTPUT_VARIABLE VANESIM_DEB_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()

# The shipped binaries are hardened as Debian builds its own: checked string and memory calls
# (they need the optimiser, so not in debug builds) and read-only relocations resolved at start.
# Neither touches the floating point. The sanitizer build brings its own checks.
if(NOT VANESIM_SANITIZE)
  add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL vanesim)
if(VANESIM_PYTHON)
  list(APPEND CPACK_COMPONENTS_ALL python)
endif()
set(CPACK_PACKAGE_NAME vanesim)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the vanesim authors")
set(CPACK_PACKAGE_CONTACT "${VANESIM_MAINTAINER}")
# Each package's description starts with its own summary line: CPack would put the one summary
# in front of every package's, unless the summary is CPack's own placeholder.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The binaries are stripped as Debian's own packages are, after the install into the staging
# folder; directories get the usual modes whatever the umask.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageStrip.cmake)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # vanesim_1.0.0_amd64.deb
if(VANESIM_DEB_ARCHITECTURE)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${VANESIM_DEB_ARCHITECTURE})
endif()
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VANESIM_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
# Read here rather than through CPACK_PACKAGE_DESCRIPTION_FILE, which CPack hands on with XML
# entities ("&apos;") in place of some characters.
file(READ ${PROJECT_SOURCE_DIR}/dist/description.txt description)
set(CPACK_DEBIAN_VANESIM_DESCRIPTION "${PROJECT_DESCRIPTION}\n${description}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/dist/description.txt)
# The libraries the binaries link, found by dpkg-shlibdeps; the window font is only wanted.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_VANESIM_PACKAGE_NAME vanesim)
set(CPACK_DEBIAN_VANESIM_PACKAGE_RECOMMENDS fonts-wine)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The Python module: the interpreter it was built for and NumPy, beside the libraries
# dpkg-shlibdeps finds; pandas (tables as DataFrames) and matplotlib (the example) are wanted.
set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-vanesim)
set(CPACK_DEBIAN_PYTHON_PACKAGE_SOURCE vanesim)  # the changelog's
set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
set(CPACK_DEBIAN_PYTHON_PACKAGE_RECOMMENDS python3-pandas)
set(CPACK_DEBIAN_PYTHON_PACKAGE_SUGGESTS python3-matplotlib)
if(VANESIM_PYTHON)
  execute_process(COMMAND ${VANESIM_PYTHON_EXECUTABLE} -c "import sys; print('%d.%d' % sys.version_info[:2])"
    OUTPUT_VARIABLE VANESIM_PYTHON_VERSION OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REGEX REPLACE "^([0-9]+)\\.([0-9]+)$" "\\1" python_major "${VANESIM_PYTHON_VERSION}")
  string(REGEX REPLACE "^([0-9]+)\\.([0-9]+)$" "\\2" python_minor "${VANESIM_PYTHON_VERSION}")
  math(EXPR python_next "${python_minor} + 1")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
    "python3 (>= ${VANESIM_PYTHON_VERSION}~), python3 (<< ${python_major}.${python_next}), python3-numpy")
endif()
file(READ ${PROJECT_SOURCE_DIR}/dist/python-description.txt description)
set(CPACK_DEBIAN_PYTHON_DESCRIPTION "Python 3 module of vanesim, the wind vane self-steering simulator\n${description}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/dist/python-description.txt)

set(VANESIM_DEB_FILE vanesim_${PROJECT_VERSION}_${VANESIM_DEB_ARCHITECTURE}.deb)
set(VANESIM_PYTHON_DEB_FILE python3-vanesim_${PROJECT_VERSION}_${VANESIM_DEB_ARCHITECTURE}.deb)
include(CPack)
