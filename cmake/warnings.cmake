# The project's warning flags, set target by target on its own targets only: a project that takes
# this tree in with add_subdirectory keeps its own flags for its own targets.
#
# wakeminder_set_warnings([<target>...])
#   Adds the warning flags to each named target; with no name, to every target that the calling
#   directory's CMakeLists.txt has defined so far (call it last there).
#   wakeminder_set_warnings(engine)   # engine compiles with -Wall -Wextra -Wpedantic
function(wakeminder_set_warnings)
  set(targets ${ARGN})
  if(NOT targets)
    get_property(targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
  endif()
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    endif()
  endforeach()
endfunction()
