# The layer rule, read from the sources: an include may only point down.
#   engine    includes nothing of game, sdk (the packages), backends or app
#   sdk       nothing of game, backends or app
#   game      nothing of backends or app
#   backends  nothing of game, sdk or app
# Usage: cmake -DROOT=<source tree> -P check_layers.cmake   (fails listing every arrow that points up)
if(NOT ROOT)
  message(FATAL_ERROR "check_layers: give the source tree as -DROOT=<dir>")
endif()

set(rules
  "engine=game|sdk|backends|app"
  "sdk=game|backends|app"
  "game=backends|app"
  "backends=game|sdk|app")

set(broken 0)
foreach(rule IN LISTS rules)
  string(REPLACE "=" ";" parts "${rule}")
  list(GET parts 0 layer)
  list(GET parts 1 above)
  file(GLOB_RECURSE sources "${ROOT}/${layer}/*.h" "${ROOT}/${layer}/*.hpp" "${ROOT}/${layer}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" wrong REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](${above})/")
    foreach(line IN LISTS wrong)
      file(RELATIVE_PATH shown "${ROOT}" "${source}")
      string(STRIP "${line}" line)
      message(SEND_ERROR "${shown}: ${line}: ${layer} must not include ${above}")
      math(EXPR broken "${broken} + 1")
    endforeach()
  endforeach()
endforeach()

if(broken GREATER 0)
  message(FATAL_ERROR "check_layers: ${broken} include(s) point up a layer")
endif()
message(STATUS "check_layers: every include points down")
