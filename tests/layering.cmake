# Every source folder stands on a floor and includes only the folders on its
# own floor or below it (docs/architecture.md). A file in folder F fails when
# it includes "G/..." for a folder G above F; the message names the file and
# the include line. A folder's core/ stands on its folder's floor. Tests and
# benchmarks are not layered. Run by CTest as: cmake -DSOURCE_DIR=... -P.
set(floors platform services model database shell generation views editors interchange dataentry printing
           converters app)

set(found "")
list(LENGTH floors count)
foreach(f IN LISTS floors)
  list(FIND floors ${f} level)
  # The folders above this one.
  math(EXPR next "${level} + 1")
  set(above "")
  if(next LESS count)
    list(SUBLIST floors ${next} -1 above)
  endif()
  if(NOT above)
    continue()
  endif()
  list(JOIN above "|" alternatives)
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${f}/*.h ${SOURCE_DIR}/${f}/*.cpp)
  list(SORT files)
  foreach(file IN LISTS files)
    file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"(${alternatives})/")
    foreach(l IN LISTS lines)
      string(STRIP "${l}" l)
      string(APPEND found "  ${file}: ${l}\n")
    endforeach()
  endforeach()
endforeach()
if(found)
  list(JOIN floors " < " order)
  message(FATAL_ERROR "includes from a folder above (the floors: ${order}):\n${found}")
endif()
