# The Debian package, built by CPack from the install rules: `make package` (or the build
# directory's `package` target) writes vanesim_VERSION_ARCH.deb into the build directory.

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
set(CPACK_PACKAGE_NAME vanesim)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the vanesim authors")
set(CPACK_PACKAGE_CONTACT "${VANESIM_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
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
file(READ ${PROJECT_SOURCE_DIR}/dist/description.txt CPACK_DEBIAN_PACKAGE_DESCRIPTION)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/dist/description.txt)
# The libraries the binaries link, found by dpkg-shlibdeps; the window font is only wanted.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-wine)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(VANESIM_DEB_FILE vanesim_${PROJECT_VERSION}_${VANESIM_DEB_ARCHITECTURE}.deb)
include(CPack)
