# Each source directory is one static library built from the files it holds,
# so a new file needs no edit here (CONFIGURE_DEPENDS re-runs the glob).  An
# area names the areas below it that it uses; nothing links upward, so each
# library links with what it names alone.
function(menu_area name dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cc)
  list(FILTER srcs EXCLUDE REGEX "_main\\.cc$")
  if(srcs)
    add_library(${name} STATIC ${srcs})
  else()
    add_library(${name} STATIC ${CMAKE_SOURCE_DIR}/cmake/empty.cc)
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${MENU_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()
