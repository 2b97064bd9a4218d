# Plays one level with the autoplay bot in an offscreen window with --shots DIR, and passes when
# the picture of each moment the level has was written.
#
#   cmake -DEXE=<stagmire> -DLEVEL=<mode>:<level> -DDIR=<folder> -DMOMENTS=intro,hunt,... -P RunShots.cmake

file(REMOVE_RECURSE "${DIR}")
execute_process(
  COMMAND "${EXE}" --autoplay --level "${LEVEL}" --profile :memory: --window 480x270 --sdk close=watch
          --shots "${DIR}"
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  RESULT_VARIABLE status
  TIMEOUT 300)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "level ${LEVEL}: stagmire exited with ${status}\n${errors}")
endif()
string(REPLACE "," ";" moments "${MOMENTS}")
foreach(moment ${moments})
  if(NOT EXISTS "${DIR}/${moment}.png")
    message(FATAL_ERROR "level ${LEVEL}: no picture of the ${moment} in ${DIR}\n${errors}")
  endif()
endforeach()
