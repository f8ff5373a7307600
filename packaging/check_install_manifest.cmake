# cmake -DBUILD=<build tree> -DPREFIX=<empty folder> -P check_install_manifest.cmake
#
# Installs the build into PREFIX, removes every file the install manifest
# lists, and fails when anything but folders is left: a file the manifest
# does not know would stay behind when an installation is removed by it.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DESTDIR
                        ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install ${BUILD} failed")
endif()
file(STRINGS ${BUILD}/install_manifest.txt listed)
foreach(f ${listed})
  file(REMOVE ${f})
endforeach()
file(GLOB_RECURSE left LIST_DIRECTORIES false ${PREFIX}/*)
file(REMOVE_RECURSE ${PREFIX})
if(left)
  message(FATAL_ERROR "not in install_manifest.txt: ${left}")
endif()
