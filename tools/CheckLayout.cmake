# The include rules between the engine and the game, run as the ctest `layout`:
#   cmake -DSRC=<src folder> -P tools/CheckLayout.cmake
# 1. Files in platform/ include only platform/ (and system headers).
# 2. The component folders include neither scenes/ nor app/.
# 3. The component folders stand in the order of their subsystems; an include of a folder of the
#    same or a later subsystem is allowed only for the edges listed below, each with its reason.
#    Including downwards only can make no cycle, so every include cycle between component
#    folders runs through a listed edge: a new cycle needs a new edge here.
cmake_minimum_required(VERSION 3.25)

set(order core flow menu mission player shop meta ads)

# from->to: why (no semicolons in the reasons: they would split the list)
set(allowed
    "core->menu: the controller's notices and sound settings go through the menu's single instances (UIScreenHandler, SoundController)"
    "core->ads: the controller relays rewarded videos through the ad controller"
    "flow->menu: the start-up and loading screens switch the music through the menu's SoundController"
    "menu->mission: the zoom dial (SliderDrag) turns the mission's zoom through GameController"
    "menu->meta: the screen handler owns the message boxes (DialogBox)"
    "mission->player: the mission controller places, shows and hides the player and its weapon selector, and the animals and the clock wait for the bullet camera"
    "player->shop: the shooter takes its numbers and skin from the weapon component")

if(NOT SRC)
  message(FATAL_ERROR "CheckLayout: give -DSRC=<the src folder>")
endif()
get_filename_component(SRC "${SRC}" ABSOLUTE)

set(allowed_edges)
foreach(entry ${allowed})
  string(REGEX MATCH "^([a-z]+)->([a-z]+):" _ "${entry}")
  list(APPEND allowed_edges "${CMAKE_MATCH_1}->${CMAKE_MATCH_2}")
endforeach()

set(problems)
set(used_edges)

function(check_folder folder)
  file(GLOB_RECURSE files "${SRC}/${folder}/*.h" "${SRC}/${folder}/*.cpp" "${SRC}/${folder}/*.inl")
  list(FIND order ${folder} from_rank)
  foreach(file ${files})
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    file(RELATIVE_PATH rel "${SRC}" "${file}")
    foreach(line ${lines})
      if(NOT line MATCHES "\"([^\"/]+)/[^\"]*\"")
        continue()
      endif()
      set(to ${CMAKE_MATCH_1})
      string(STRIP "${line}" shown)
      if(folder STREQUAL "platform")
        if(NOT to STREQUAL "platform")
          list(APPEND problems "src/${rel}: ${shown}: the engine includes only platform/")
        endif()
        continue()
      endif()
      if(to STREQUAL "scenes" OR to STREQUAL "app")
        list(APPEND problems "src/${rel}: ${shown}: a component folder includes neither scenes/ nor app/")
        continue()
      endif()
      list(FIND order ${to} to_rank)
      if(to_rank LESS 0 OR to STREQUAL folder OR to_rank LESS from_rank)
        continue()
      endif()
      list(FIND allowed_edges "${folder}->${to}" known)
      if(known LESS 0)
        list(APPEND problems
             "src/${rel}: ${shown}: ${folder}/ may not include ${to}/ (a later subsystem, which makes a new include cycle or an upward dependency: include downwards, or list the edge with its reason in tools/CheckLayout.cmake)")
      else()
        list(APPEND used_edges "${folder}->${to}")
      endif()
    endforeach()
  endforeach()
  set(problems ${problems} PARENT_SCOPE)
  set(used_edges ${used_edges} PARENT_SCOPE)
endfunction()

check_folder(platform)
foreach(folder ${order})
  check_folder(${folder})
endforeach()

# A listed edge nothing uses any more is taken off the list, so the list stays what is true.
list(REMOVE_DUPLICATES used_edges)
foreach(edge ${allowed_edges})
  list(FIND used_edges ${edge} used)
  if(used LESS 0)
    list(APPEND problems "tools/CheckLayout.cmake: the allowed edge ${edge} is no longer used: take it off the list")
  endif()
endforeach()

if(problems)
  list(LENGTH problems count)
  string(REPLACE ";" "\n" text "${problems}")
  message(FATAL_ERROR "layout: ${count} problem(s):\n${text}")
endif()
message(STATUS "layout: the engine and the component folders keep their include rules")
