# Plays one level with the autoplay bot, headless, on a fresh in-memory profile, and passes when
# the bot's result line reports a win. With REPEAT set the level is played twice and both result
# lines must be the same (same seed, same game).
#
# With WEAPON set the hunt is played with that rifle.
#
#   cmake -DEXE=<stagmire> -DLEVEL=<mode>:<level> [-DSEED=1] [-DREPEAT=1] [-DWEAPON=<id>] -P RunLevel.cmake

if(NOT DEFINED SEED)
  set(SEED 1)
endif()
set(weapon_args)
if(DEFINED WEAPON)
  set(weapon_args --weapon "${WEAPON}")
endif()

function(play_level out_line)
  execute_process(
    COMMAND "${EXE}" --headless --autoplay --verbose --level "${LEVEL}" --profile :memory: --seed "${SEED}" ${weapon_args}
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors
    RESULT_VARIABLE status)
  string(REGEX MATCH "{\"mode\":[^\n]*}" line "${output}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "level ${LEVEL}: stagmire exited with ${status}\n${errors}")
  endif()
  if(line STREQUAL "")
    message(FATAL_ERROR "level ${LEVEL}: no result line\n${errors}")
  endif()
  string(REGEX MATCHALL "autoplay:[^\n]*" notes "${errors}")
  set(${out_line} "${line}" PARENT_SCOPE)
  set(bot_notes "${notes}" PARENT_SCOPE)
endfunction()

play_level(first)
message("${first}")
if(DEFINED WEAPON AND NOT first MATCHES "\"weapon\":${WEAPON},")
  message(FATAL_ERROR "level ${LEVEL}: the hunt did not go out with weapon ${WEAPON}: ${first}")
endif()
if(NOT first MATCHES "\"result\":\"win\"")
  message(FATAL_ERROR "level ${LEVEL}: the bot did not win (${bot_notes})")
endif()
if(REPEAT)
  play_level(second)
  if(NOT first STREQUAL second)
    message(FATAL_ERROR "level ${LEVEL}: a second run with seed ${SEED} differs:\n${first}\n${second}")
  endif()
endif()
