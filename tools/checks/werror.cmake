# cmake -DCXX=compiler -DFLAGS="flag;flag" -DSOURCE_DIR=dir -P werror.cmake
# Compiles a clean file and a file with one deliberate warning using the flags every target of the build
# gets: the first must compile and the second must not, or a warning would not stop the build.
foreach(required CXX FLAGS SOURCE_DIR)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "werror.cmake: pass -D${required}=...")
  endif()
endforeach()
set(clean "${SOURCE_DIR}/tests/tools/fixtures/clean.cpp")
set(warning "${SOURCE_DIR}/tests/tools/fixtures/warning.cpp")
execute_process(COMMAND ${CXX} -std=c++20 ${FLAGS} -c ${clean} -o /dev/null
                RESULT_VARIABLE clean_result ERROR_VARIABLE clean_errors)
if(NOT clean_result EQUAL 0)
  message(FATAL_ERROR "the clean file does not compile with the build's flags:\n${clean_errors}")
endif()
execute_process(COMMAND ${CXX} -std=c++20 ${FLAGS} -c ${warning} -o /dev/null
                RESULT_VARIABLE warning_result ERROR_VARIABLE warning_errors)
if(warning_result EQUAL 0)
  message(FATAL_ERROR "a file with a warning compiles with the build's flags (${FLAGS}): warnings are not errors")
endif()
if(NOT warning_errors MATCHES "-Werror")
  message(FATAL_ERROR "the file with a warning failed for another reason:\n${warning_errors}")
endif()
message(STATUS "a warning stops the build: ${warning_errors}")
