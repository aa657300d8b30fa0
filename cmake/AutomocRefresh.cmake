# CMake 3.25's Ninja automoc rule does not notice headers newly added to a target,
# so an existing build folder misses their moc code (missing vtables at link time).
# When the target's source list changed since the last configure, drop the rule's
# time stamp so that automoc runs again.
function(editor_refresh_automoc target)
  get_target_property(sources ${target} SOURCES)
  string(MD5 digest "${sources}")
  set(stamp_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.md5")
  set(previous "")
  if(EXISTS "${stamp_file}")
    file(READ "${stamp_file}" previous)
  endif()
  if(NOT previous STREQUAL digest)
    file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp")
    file(WRITE "${stamp_file}" "${digest}")
  endif()
endfunction()
