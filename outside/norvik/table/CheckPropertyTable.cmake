# cmake -DGENERATOR=<norvik-property-table> -DSOURCE=<table folder> -DOUTPUT=<file> -P CheckPropertyTable.cmake
# Fails unless the checked-in PropertyTable.txt is what the generator makes of
# PropertyNames.txt and PropertyKinds.txt.
execute_process(COMMAND ${GENERATOR} ${SOURCE}/PropertyNames.txt ${SOURCE}/PropertyKinds.txt ${OUTPUT}
                RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "norvik-property-table failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SOURCE}/PropertyTable.txt ${OUTPUT} RESULT_VARIABLE _diff)
if(NOT _diff EQUAL 0)
  message(FATAL_ERROR "table/PropertyTable.txt is stale: run norvik-property-table on the lists again")
endif()
