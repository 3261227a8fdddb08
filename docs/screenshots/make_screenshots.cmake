# Makes the README's screenshots: the headless reader runs screenshots.script on a copy of the
# sample issue, and the PNG dumps replace the ones in this folder.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${ISSUE}/VX11.DAT DESTINATION ${WORK})
execute_process(COMMAND ${READER} --frontend=headless --script=${SOURCE}/screenshots.script
                        --dir=${WORK}
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the screenshot script failed (status ${status}): ${err}")
endif()
foreach(shot menu article picture)
  file(COPY ${WORK}/${shot}.png DESTINATION ${SOURCE})
endforeach()
file(REMOVE_RECURSE ${WORK})
