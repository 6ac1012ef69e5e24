# Logic libraries must stay free of Qt Widgets (and of Qt Gui, Multimedia and
# Print Support), so that they run and are tested without a display.
# expedicao_logic_library(<target>) declares such a library; the check at the
# end of configuration fails when one of them links a forbidden module.
set(EXPEDICAO_FORBIDDEN_IN_LOGIC Qt6::Widgets Qt6::Gui Qt6::PrintSupport Qt6::Multimedia)

function(expedicao_logic_library target)
  set_property(GLOBAL APPEND PROPERTY EXPEDICAO_LOGIC_TARGETS ${target})
endfunction()

function(expedicao_check_layering)
  get_property(targets GLOBAL PROPERTY EXPEDICAO_LOGIC_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(links ${target} LINK_LIBRARIES)
    if(NOT links)
      continue()
    endif()
    foreach(lib IN LISTS links)
      if(lib IN_LIST EXPEDICAO_FORBIDDEN_IN_LOGIC)
        message(FATAL_ERROR "${target} is a logic library and must not link ${lib}")
      endif()
    endforeach()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL expedicao_check_layering)
