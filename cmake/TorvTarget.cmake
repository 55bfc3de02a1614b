# Common settings of every target of the program.
function(torv_settings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(TORV_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_compile_definitions(${target} PRIVATE
    QT_NO_FOREACH QT_DISABLE_DEPRECATED_BEFORE=0x060000)
endfunction()

# A library of one folder of src/: every .cpp of the folder.
function(torv_library name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  file(GLOB resources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  if(NOT sources)
    # A layer whose first unit has not arrived yet.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
    return()
  endif()
  add_library(${name} STATIC ${sources} ${headers} ${resources})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  torv_settings(${name})
endfunction()

# A test executable of one folder of tests/: every .cpp of the folder plus the shared support,
# run by CTest with the offscreen platform. GUI tests get a QApplication, the others a
# QCoreApplication. TORV_BANCO_MODELO is the delivered database the tests copy, TORV_ZEVSELO the
# sealing library a test puts in its program folder.
function(torv_test name)
  cmake_parse_arguments(ARG "GUI" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  file(GLOB support CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp ${CMAKE_SOURCE_DIR}/tests/support/*.h)
  add_executable(${name} ${sources} ${support})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} torv_core GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    TORV_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
    TORV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TORV_BANCO_MODELO="${TORV_DELIVERED_DB}"
    TORVCLI="$<TARGET_FILE:torvcli>"
    TORV_ZEVSELO="$<TARGET_FILE:zevselo>")
  if(ARG_GUI)
    target_compile_definitions(${name} PRIVATE TORV_TEST_GUI)
    target_link_libraries(${name} PRIVATE Qt6::Widgets)
  endif()
  torv_settings(${name})
  add_dependencies(${name} torv_database torvcli zevselo)
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()
