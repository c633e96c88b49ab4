# Installs the tree into STAGING/payload, writes the manifest with every file's kind, SHA-256
# and size, and zips the whole as ZIP. Run with cmake -P.
file(REMOVE_RECURSE ${STAGING})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${STAGING}/payload --component orv
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "installing the package tree failed: ${result}")
endif()
# The shared libraries the two programs need, each with the Debian package that brings it: the
# installer checks them after an install and names the packages of the missing ones.
set(libraries "")
foreach(program orvmain orvupdate)
  execute_process(COMMAND readelf -d ${STAGING}/payload/${program} OUTPUT_VARIABLE dynamic RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "readelf could not read ${program}")
  endif()
  string(REGEX MATCHALL "Shared library: \\[[^]]+\\]" needed "${dynamic}")
  foreach(item IN LISTS needed)
    string(REGEX REPLACE "Shared library: \\[([^]]+)\\]" "\\1" soname "${item}")
    list(APPEND libraries ${soname})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES libraries)
list(SORT libraries)
set(library_lines "")
foreach(soname IN LISTS libraries)
  execute_process(COMMAND dpkg-query -S "*/${soname}" OUTPUT_VARIABLE owner ERROR_QUIET RESULT_VARIABLE result)
  set(package "")
  if(result EQUAL 0)
    # The same soname can come from a foreign-architecture package too: take this machine's.
    string(REPLACE "\n" ";" owners "${owner}")
    foreach(line IN LISTS owners)
      if(line MATCHES "/x86_64-linux-gnu/" OR package STREQUAL "")
        string(REGEX MATCH "^[^:,]+" package "${line}")
      endif()
      if(line MATCHES "/x86_64-linux-gnu/")
        break()
      endif()
    endforeach()
  endif()
  string(APPEND library_lines "${soname} ${package}\n")
endforeach()
file(WRITE ${STAGING}/payload/orv-libraries.txt "${library_lines}")

file(GLOB_RECURSE files RELATIVE ${STAGING}/payload ${STAGING}/payload/*)
list(SORT files)
set(entries "")
foreach(file IN LISTS files)
  file(SHA256 ${STAGING}/payload/${file} digest)
  file(SIZE ${STAGING}/payload/${file} size)
  if(file STREQUAL "orvmain")
    set(kind app)
  elseif(file STREQUAL "orvupdate")
    set(kind updater)
  else()
    set(kind support)
  endif()
  if(entries)
    string(APPEND entries ",\n")
  endif()
  string(APPEND entries "    {\"source\": \"${file}\", \"target\": \"${file}\", \"kind\": \"${kind}\", \"sha256\": \"${digest}\", \"size\": ${size}}")
endforeach()
file(WRITE ${STAGING}/orvupdate-package.json "{
  \"format_version\": 1,
  \"package_id\": \"orvsu-${VERSION}-x64\",
  \"package_type\": \"update\",
  \"product_code\": \"ORVSU\",
  \"product_name\": \"SQL Orv Summit\",
  \"package_version\": \"${VERSION}\",
  \"display_version\": \"${VERSION}\",
  \"architecture\": \"x64\",
  \"release_channel\": \"stable\",
  \"payload_root\": \"payload\",
  \"main_executable\": \"orvmain\",
  \"updater_executable\": \"orvupdate\",
  \"launch_executable\": \"orvmain\",
  \"allow_inplace_update\": true,
  \"files\": [
${entries}
  ]
}
")
file(REMOVE ${ZIP})
execute_process(COMMAND ${PACK_TOOL} --zip ${STAGING} ${ZIP} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "zipping the update package failed: ${result}")
endif()
file(REMOVE_RECURSE ${STAGING})
