# The processor's tests use the synthetic input generator and run the
# program itself for the exit code and the files a quiet run leaves.
target_link_libraries(curvato_tests PRIVATE loadshape_inputs)
if(TARGET Curvato)
  add_dependencies(curvato_tests Curvato)
  target_compile_definitions(curvato_tests PRIVATE CURVATO_PROGRAM="$<TARGET_FILE:Curvato>")
endif()
