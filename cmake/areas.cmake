# Each source directory is one static library built from the files it holds,
# so a new file needs no edit here (CONFIGURE_DEPENDS re-runs the glob).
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
  set_target_properties(${name} PROPERTIES LINK_INTERFACE_MULTIPLICITY 4)
endfunction()
