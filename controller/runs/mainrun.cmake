# The main run's tests build their workspaces with the sample workspace
# generator and run batches through the stand-in engine.
if(TARGET runs_tests)
  target_link_libraries(runs_tests PRIVATE sample_workspace simvra_standin)
endif()

# End to end: the real load-shape processor and the embedded store, in an
# executable of its own (the store's server starts once per process), seeded
# from the installation folder of data/.
file(GLOB _mainrun_e2e_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/*.cpp)
if(_mainrun_e2e_srcs AND TARGET tresk_store_template)
  add_executable(mainrun_e2e_tests ${_mainrun_e2e_srcs})
  target_link_libraries(mainrun_e2e_tests PRIVATE kes_runs sample_workspace simvra_standin
                        tresk_testing GTest::gtest)
  target_compile_definitions(mainrun_e2e_tests PRIVATE
    STORE_TEMPLATE_DIR="${CMAKE_BINARY_DIR}/data/Tresk_v3_0"
    CURVATO_PROGRAM="$<TARGET_FILE:Curvato>")
  add_dependencies(mainrun_e2e_tests tresk_store_template Curvato)
  add_test(NAME mainrun_e2e_tests COMMAND mainrun_e2e_tests --gtest_color=no)
  set_tests_properties(mainrun_e2e_tests PROPERTIES TIMEOUT 900)
endif()
