# What the Markdown checks share. include() it from a script run with -DSOURCE_ROOT=<tree>
# [-DSKIP=<folder>]: it sets `tracked`, the tracked files, `markdown`, the tracked Markdown files,
# and `checked_markdown`, those of them not under SKIP, and offers the functions below.

# tracked_files(<out-var>): the tracked files of SOURCE_ROOT, relative to it; where it is not a
# git checkout, every file below it but those of .git and build trees.
function(tracked_files out)
  execute_process(COMMAND git ls-files
                  WORKING_DIRECTORY ${SOURCE_ROOT}
                  OUTPUT_VARIABLE tracked RESULT_VARIABLE status ERROR_QUIET)
  if(status EQUAL 0)
    string(REPLACE "\n" ";" tracked "${tracked}")
  else()
    file(GLOB_RECURSE tracked RELATIVE ${SOURCE_ROOT} LIST_DIRECTORIES false ${SOURCE_ROOT}/*)
    list(FILTER tracked EXCLUDE REGEX "^(\\.git|build[^/]*)/")
  endif()
  list(FILTER tracked EXCLUDE REGEX "^$")
  set(${out} "${tracked}" PARENT_SCOPE)
endfunction()

tracked_files(tracked)
set(markdown ${tracked})
list(FILTER markdown INCLUDE REGEX "\\.md$")
set(checked_markdown ${markdown})
if(SKIP)
  list(FILTER checked_markdown EXCLUDE REGEX "^${SKIP}/")
endif()

# report_faults(<heading> <passed>): fails, listing each entry of `faults` under <heading>, when
# there are any; says <passed> otherwise.
function(report_faults heading passed)
  if(faults)
    list(JOIN faults "\n  " shown)
    message(FATAL_ERROR "${heading}:\n  ${shown}")
  endif()
  message(STATUS "${passed}")
endfunction()

# Characters that CMake's lists take apart or join (";", "[", "]") travel as these while a file
# is split into lines.
string(ASCII 1 kSemicolon)
string(ASCII 2 kOpenBracket)
string(ASCII 3 kCloseBracket)

# read_lines(<file> <out-var>): the file's lines, every character kept, but those of fenced code
# blocks (fences included) blanked: nothing there is a link, a heading or a mark.
function(read_lines file out)
  file(READ "${SOURCE_ROOT}/${file}" text)
  string(REPLACE ";" "${kSemicolon}" text "${text}")
  string(REPLACE "[" "${kOpenBracket}" text "${text}")
  string(REPLACE "]" "${kCloseBracket}" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  # Joined by hand: list(APPEND) would drop an empty first line, and the numbers with it.
  set(kept "")
  set(separator "")
  set(fenced OFF)
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ ]*(```|~~~)")
      if(fenced)
        set(fenced OFF)
      else()
        set(fenced ON)
      endif()
      set(line "")
    elseif(fenced)
      set(line "")
    endif()
    string(APPEND kept "${separator}${line}")
    set(separator ";")
  endforeach()
  set(${out} "${kept}" PARENT_SCOPE)
endfunction()

# restored(<line> <out-var>): a line of read_lines as it stands in the file.
function(restored line out)
  string(REPLACE "${kSemicolon}" ";" line "${line}")
  string(REPLACE "${kOpenBracket}" "[" line "${line}")
  string(REPLACE "${kCloseBracket}" "]" line "${line}")
  set(${out} "${line}" PARENT_SCOPE)
endfunction()
