# The model and the search engine include nothing of the layers above them
# (the shell, the data editors, the data-entry frame); they reach those only
# through interfaces they own. Run by CTest as: cmake -DSOURCE_DIR=... -P.
file(GLOB_RECURSE lower RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/model/*.h ${SOURCE_DIR}/model/*.cpp
     ${SOURCE_DIR}/generation/engine/*.h ${SOURCE_DIR}/generation/engine/*.cpp
     ${SOURCE_DIR}/services/*.h ${SOURCE_DIR}/services/*.cpp)
set(found "")
foreach(f IN LISTS lower)
  file(STRINGS ${SOURCE_DIR}/${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"(shell|editors|dataentry|views|printing|interchange)/")
  foreach(l IN LISTS lines)
    string(APPEND found "  ${f}: ${l}\n")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "includes from a layer above:\n${found}")
endif()
