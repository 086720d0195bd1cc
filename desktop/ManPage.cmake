# Writes a program's man page from its --help with help2man, then gzips it as Debian keeps man
# pages. A program with commands gets a COMMANDS section holding each command's own --help, so
# the page documents everything the program's help does.
#   cmake -DPROGRAM=... -DNAME=... -DDESCRIPTION=... -DVERSION=... -DINCLUDE=... -DWORK=...
#         -DOUTPUT=....1.gz -P ManPage.cmake
foreach(required PROGRAM NAME DESCRIPTION VERSION INCLUDE WORK OUTPUT)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "ManPage.cmake needs -D${required}=...")
  endif()
endforeach()
find_program(HELP2MAN help2man REQUIRED)
find_program(GZIP gzip REQUIRED)

function(run_help out)
  execute_process(COMMAND ${PROGRAM} ${ARGN} --help
                  OUTPUT_VARIABLE text ERROR_VARIABLE errors RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR text STREQUAL "")
    message(FATAL_ERROR "${PROGRAM} ${ARGN} --help failed (${result}): ${errors}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Help text as roff: backslashes and minus signs escaped, no line taken for a request.
function(to_roff out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

file(MAKE_DIRECTORY ${WORK})
set(commands_include ${WORK}/${NAME}.commands.h2m)
run_help(help)
set(includes --include=${INCLUDE})
# CLI11 lists the commands under "Subcommands:", one a line after two spaces.
if(help MATCHES "\n(SUBCOMMANDS|Subcommands):\n(.*)$")
  string(REGEX MATCHALL "(^|\n)  [a-z][a-z0-9-]*" names "${CMAKE_MATCH_2}")
  # Each command's help ends with the program's closing paragraph, which the page has once.
  string(REGEX MATCH "\n\n[^\n]+\n*$" closing "${help}")
  set(section "[COMMANDS]\n")
  foreach(name IN LISTS names)
    string(STRIP "${name}" name)
    run_help(command_help ${name})
    if(NOT closing STREQUAL "")
      string(REPLACE "${closing}" "\n" command_help "${command_help}")
    endif()
    to_roff(command_help "${command_help}")
    string(APPEND section ".SS ${name}\n.nf\n${command_help}.fi\n")
  endforeach()
  file(WRITE ${commands_include} "${section}")
  list(APPEND includes --include=${commands_include})
endif()

set(page ${WORK}/${NAME}.1)
execute_process(
  COMMAND ${HELP2MAN} --no-info --no-discard-stderr --section=1 --version-string=${VERSION}
          --name=${DESCRIPTION} ${includes}
          --output=${page} ${PROGRAM}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "help2man failed on ${PROGRAM}")
endif()
execute_process(COMMAND ${GZIP} -9nf ${page} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${page}")
endif()
file(RENAME ${page}.gz ${OUTPUT})
