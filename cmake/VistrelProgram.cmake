# vistrel_program(<name> BINDINGS <binding>... SOURCES <src>... [LIBS <lib>...])
#
# Builds one program source once per protocol binding as <name>-<binding>.
# Bindings: dis, hla13, hla1516, hla1516e, hla4. Each binding library carries its
# own public compile definitions (DtDIS, or DtHLA with DtHLA13 / DtHLA1516 /
# DtHLA1516E / DtHLA4) and links its RTI and fedtime libraries, so a program only
# names the binding. A binding whose library is not part of this build is skipped.
set(VISTREL_BINDING_LIB_dis qvDIS)
set(VISTREL_BINDING_LIB_hla13 qvHLA13)
set(VISTREL_BINDING_LIB_hla1516 qvHLA1516)
set(VISTREL_BINDING_LIB_hla1516e qvHLA1516e)
set(VISTREL_BINDING_LIB_hla4 qvHLA4)

function(vistrel_program name)
  cmake_parse_arguments(P "" "" "BINDINGS;SOURCES;LIBS" ${ARGN})
  foreach(binding IN LISTS P_BINDINGS)
    set(lib ${VISTREL_BINDING_LIB_${binding}})
    if(NOT lib)
      message(FATAL_ERROR "vistrel_program(${name}): unknown binding '${binding}'")
    endif()
    if(NOT TARGET ${lib})
      message(STATUS "${name}-${binding}: binding ${lib} not built, program skipped")
      continue()
    endif()
    set(target ${name}-${binding})
    add_executable(${target} ${P_SOURCES})
    target_link_libraries(${target} PRIVATE ${P_LIBS} ${lib})
    if(NOT binding STREQUAL "dis")
      vistrel_fom_beside_programs(${CMAKE_CURRENT_BINARY_DIR})
    endif()
  endforeach()
endfunction()

# Puts the project's FOM directory where the HLA binding looks for it from a
# program in dir (VISTREL_FOM_FROM_PROGRAM, as installed), as a link to the
# sources, so an edited FOM file needs no rebuild.
function(vistrel_fom_beside_programs dir)
  get_filename_component(fomDir ${dir}/${VISTREL_FOM_FROM_PROGRAM} ABSOLUTE)
  if(IS_SYMLINK ${fomDir} OR EXISTS ${fomDir})
    return()
  endif()
  get_filename_component(parent ${fomDir} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${VISTREL_FOM_DIR} ${fomDir} SYMBOLIC)
endfunction()
