# cmake -DPROGRAM=<program> -DPAGE=<page.1> [-DVERSION=<x.y>] -P check_man_options.cmake
#
# Fails when the options the manual page's OPTIONS section lists are not
# exactly those the program's --help prints, or when --version does not
# name VERSION.
foreach(v PROGRAM PAGE)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "check_man_options: ${v} is not given")
  endif()
endforeach()

# The options named in the text: -x and --long-name, not a dash inside a word.
function(options_in text out)
  string(REGEX MATCHALL "(^|[^A-Za-z0-9-])--?[A-Za-z][A-Za-z0-9-]*" found "${text}")
  set(names)
  foreach(f ${found})
    string(REGEX MATCH "--?[A-Za-z][A-Za-z0-9-]*$" f "${f}")
    list(APPEND names "${f}")
  endforeach()
  list(REMOVE_DUPLICATES names)
  list(SORT names)
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${PROGRAM} --help
                OUTPUT_VARIABLE help RESULT_VARIABLE status ERROR_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help exited ${status}")
endif()
# Option lines start with blanks and a dash.
string(REPLACE ";" "," help "${help}")
string(REPLACE "\n" ";" lines "${help}")
set(option_lines "")
foreach(line ${lines})
  if(line MATCHES "^[ \t]+-")
    string(APPEND option_lines "${line}\n")
  endif()
endforeach()
options_in("${option_lines}" from_help)

# The page's OPTIONS section: the tag line after each .TP.
file(READ ${PAGE} page)
string(REPLACE ";" "," page "${page}")
string(REPLACE "\\-" "-" page "${page}")
string(REGEX REPLACE "\\\\f[BIRP]" "" page "${page}")
string(REPLACE "\n" ";" lines "${page}")
set(in_options FALSE)
set(tag_next FALSE)
set(tags "")
foreach(line ${lines})
  if(line MATCHES "^\\.SH")
    set(in_options FALSE)
    if(line MATCHES "^\\.SH +\"?OPTIONS")
      set(in_options TRUE)
    endif()
  elseif(in_options AND line MATCHES "^\\.TP")
    set(tag_next TRUE)
  elseif(tag_next)
    string(APPEND tags "${line}\n")
    set(tag_next FALSE)
  endif()
endforeach()
options_in("${tags}" from_page)

if(NOT from_help STREQUAL from_page)
  message(FATAL_ERROR "${PAGE} lists the options\n  ${from_page}\n"
                      "but ${PROGRAM} --help prints\n  ${from_help}")
endif()
if(DEFINED VERSION)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${PROGRAM} --version
                  OUTPUT_VARIABLE printed RESULT_VARIABLE status ERROR_QUIET)
  if(NOT status EQUAL 0 OR NOT printed MATCHES " ${VERSION}\n")
    message(FATAL_ERROR "${PROGRAM} --version prints \"${printed}\", not ${VERSION}")
  endif()
endif()
message(STATUS "${PAGE}: ${from_page}")
