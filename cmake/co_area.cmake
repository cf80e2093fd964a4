# co_add_area(<area> [WINDOWS <stem>...] [USES <area>...] [LINKS <target>...])
#
# Every area of src/ is two libraries:
#   <area>_logic    every .cpp under the folder except the windows: statements,
#                   rules, report layouts. Built without Qt Widgets, so a window
#                   filed here fails to compile.
#   <area>_windows  the windows: the sources named under WINDOWS and every
#                   source with a .ui beside it, on top of <area>_logic.
# USES names the areas this one builds on (their logic for the logic, their
# windows for the windows); LINKS adds targets to the logic library.
function(co_add_area area)
  cmake_parse_arguments(ARG "" "" "WINDOWS;USES;LINKS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(logic "")
  set(windows "")
  foreach(source IN LISTS sources)
    get_filename_component(stem ${source} NAME_WE)
    get_filename_component(dir ${source} DIRECTORY)
    if(stem IN_LIST ARG_WINDOWS OR EXISTS "${dir}/${stem}.ui")
      list(APPEND windows ${source})
      if(EXISTS "${dir}/${stem}.ui")
        list(APPEND windows "${dir}/${stem}.ui")
      endif()
    else()
      list(APPEND logic ${source})
    endif()
  endforeach()

  set(logic_uses "")
  set(window_uses "")
  foreach(used IN LISTS ARG_USES)
    list(APPEND logic_uses ${used}_logic)
    list(APPEND window_uses ${used}_windows)
  endforeach()

  if(logic)
    add_library(${area}_logic STATIC ${logic})
    set_target_properties(${area}_logic PROPERTIES AUTOUIC OFF)
    target_link_libraries(${area}_logic PUBLIC data platform_report ${logic_uses} ${ARG_LINKS})
  else()
    add_library(${area}_logic INTERFACE)
    target_link_libraries(${area}_logic INTERFACE data platform_report ${logic_uses} ${ARG_LINKS})
  endif()

  if(windows)
    add_library(${area}_windows STATIC ${windows})
    set_target_properties(${area}_windows PROPERTIES AUTOUIC ON)
    target_link_libraries(${area}_windows PUBLIC ${area}_logic ${window_uses} platform_widgets platform_report_view)
  else()
    add_library(${area}_windows INTERFACE)
    target_link_libraries(${area}_windows INTERFACE ${area}_logic ${window_uses})
  endif()
endfunction()
