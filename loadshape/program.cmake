# The program Curvato: the processing core with a thin front. The settings
# file that the project ships is put beside the executable.
if(TARGET curvato_core)
  add_executable(Curvato
    ${CMAKE_CURRENT_SOURCE_DIR}/app/main.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/form/FormLoader.cpp)
  target_link_libraries(Curvato PRIVATE curvato_core ${CMAKE_DL_LIBS})
  add_custom_command(TARGET Curvato POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different
            ${CMAKE_CURRENT_SOURCE_DIR}/Curvato.ini $<TARGET_FILE_DIR:Curvato>/Curvato.ini)
endif()
