# Extra links of kes_runs (one line each; add yours, keep the others).
target_link_libraries(kes_runs PUBLIC ${CMAKE_DL_LIBS})
target_link_libraries(kes_runs PUBLIC kes_weighting kes_results)
