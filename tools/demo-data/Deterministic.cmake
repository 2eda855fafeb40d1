# Runs the generator a second time into WORK and compares every tree with the build's own.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${GENERATOR} generate --assets ${ASSETS} --font-folder ${FONTS} --licence ${LICENCE}
    --key-file ${KEY_FILE} --demo ${WORK}/demo --packed ${WORK}/demo-packed --fixtures ${WORK}/demo-fixtures
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "second generation failed")
endif()
foreach(tree demo demo-packed demo-fixtures)
  if(EXISTS ${BUILD}/${tree} OR EXISTS ${WORK}/${tree})
    execute_process(COMMAND ${GENERATOR} compare ${BUILD}/${tree} ${WORK}/${tree} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "${tree} differs between two generations")
    endif()
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
