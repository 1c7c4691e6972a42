# One warnings target for every target of the project. vanesim_warn_every_target() links it to
# each library and executable defined below the root, so a new target cannot be left out. The
# sanitizer build treats warnings as errors, so they are mended rather than piling up.

add_library(vanesim_warnings INTERFACE)
target_compile_options(vanesim_warnings INTERFACE -Wall -Wextra -Wshadow -Wconversion -Wpedantic)
if(VANESIM_SANITIZE)
  target_compile_options(vanesim_warnings INTERFACE -Werror)
endif()

function(_vanesim_targets_below dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _vanesim_targets_below("${sub}" below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(vanesim_warn_every_target)
  _vanesim_targets_below("${PROJECT_SOURCE_DIR}" targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(imported ${target} IMPORTED)
    if(imported OR NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    # Qt's generated resource objects are not ours to mend.
    if(target MATCHES "_resources_[0-9]+$")
      continue()
    endif()
    target_link_libraries(${target} PRIVATE vanesim_warnings)
  endforeach()
endfunction()
