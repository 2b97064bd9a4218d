# Installs the build into a scratch prefix and boots the installed game headless from another
# folder, without STAGMIRE_CONTENT: it must find its content beside its executable.
#   cmake -DBUILD=<build folder> -DWORK=<scratch folder> -P InstallAndBoot.cmake
file(REMOVE_RECURSE "${WORK}")
set(prefix "${WORK}/prefix")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${prefix}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}${err}")
endif()
foreach(f bin/stagmire share/stagmire/GameFile.xml share/stagmire/meta.xml share/stagmire/levels share/stagmire/maps
          share/stagmire/animators)
  if(NOT EXISTS "${prefix}/${f}" OR IS_SYMLINK "${prefix}/${f}")
    message(FATAL_ERROR "the install has no ${f}")
  endif()
endforeach()

set(elsewhere "${WORK}/elsewhere")
file(MAKE_DIRECTORY "${elsewhere}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=STAGMIRE_CONTENT SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
          "XDG_DATA_HOME=${WORK}/data" "XDG_STATE_HOME=${WORK}/state"
          "${prefix}/bin/stagmire" --headless --frames 30 --profile "${elsewhere}/profile.db"
  WORKING_DIRECTORY "${elsewhere}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "cards [1-9][0-9]*, environments [1-9]")
  message(FATAL_ERROR "the installed game did not boot from ${elsewhere} (exit ${rc}):\n${out}${err}")
endif()
file(REMOVE_RECURSE "${WORK}")
message(STATUS "installed and booted: ${out}")
