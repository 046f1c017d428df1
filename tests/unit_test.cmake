# course_unit_test(<name> SOURCES <files...> LIBS <targets...>): one GoogleTest binary per module.
function(course_unit_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  target_compile_definitions(${name} PRIVATE
    COURSE_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures")
  add_test(NAME ${name} COMMAND ${name})
endfunction()

# The unit tests both builds run: those of each layer that has them (tests/unit/<layer>), the
# app's and the page's platform's (browser).
set(COURSE_UNIT_TESTS)
foreach(module ${COURSE_LAYERS} app browser)
  if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/unit/${module}/CMakeLists.txt)
    list(APPEND COURSE_UNIT_TESTS ${module})
  endif()
endforeach()
