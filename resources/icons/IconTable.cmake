# Reads icons.cmake and makes the pictures it names: each row is copied into
# the build folder and listed in a generated resource file, whose path is left
# in EDITOR_ICONS_QRC.
set(EDITOR_BREEZE_DIR /usr/share/icons/breeze CACHE PATH "Folder of the breeze icon theme")
if(NOT EXISTS "${EDITOR_BREEZE_DIR}/index.theme")
  message(FATAL_ERROR "The breeze icon theme is missing (${EDITOR_BREEZE_DIR}); "
                      "install the package breeze-icon-theme (scripts/install-deps.sh).")
endif()

set(_icon_dir "${CMAKE_CURRENT_BINARY_DIR}/icons")
set(_icon_entries "")
set(_icon_names "")

function(editor_icon name source)
  if(name IN_LIST _icon_names)
    message(FATAL_ERROR "icons.cmake names ${name} twice")
  endif()
  if(source MATCHES "^breeze:(.+)$")
    set(file "${EDITOR_BREEZE_DIR}/${CMAKE_MATCH_1}")
  elseif(source MATCHES "^drawn:(.+)$")
    set(file "${CMAKE_CURRENT_LIST_DIR}/drawn/${CMAKE_MATCH_1}")
  else()
    message(FATAL_ERROR "icons.cmake: ${name} comes from neither breeze: nor drawn: (${source})")
  endif()
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "icons.cmake: ${name}: ${file} does not exist")
  endif()
  # Copies the file a link points to; re-copied whenever the source changes.
  configure_file("${file}" "${_icon_dir}/${name}" COPYONLY)
  set(_icon_names ${_icon_names} "${name}" PARENT_SCOPE)
  set(_icon_entries "${_icon_entries}    <file>${name}</file>\n" PARENT_SCOPE)
endfunction()

include("${CMAKE_CURRENT_LIST_DIR}/icons.cmake")

set(EDITOR_ICONS_QRC "${_icon_dir}/icons.qrc")
file(CONFIGURE OUTPUT "${EDITOR_ICONS_QRC}"
     CONTENT "<RCC>\n  <qresource prefix=\"/\">\n${_icon_entries}  </qresource>\n</RCC>\n")
