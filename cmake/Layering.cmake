# Logic libraries must stay free of Qt Widgets (and of Qt Gui, Multimedia and
# Print Support), so that they run and are tested without a display.
# expedicao_logic_library(<target>) declares such a library; the check at the
# end of configuration fails when one of them links a forbidden module, directly
# or through any library it links (the links are followed transitively).
set(EXPEDICAO_FORBIDDEN_IN_LOGIC Qt6::Widgets Qt6::Gui Qt6::PrintSupport Qt6::Multimedia)

function(expedicao_logic_library target)
  set_property(GLOBAL APPEND PROPERTY EXPEDICAO_LOGIC_TARGETS ${target})
endfunction()

# The libraries <target> links, without generator-expression wrappers such as
# $<LINK_ONLY:...> (what the static libraries' interfaces hold).
function(_expedicao_direct_links target out)
  set(result)
  foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(links ${target} ${property})
    if(NOT links)
      continue()
    endif()
    foreach(lib IN LISTS links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
      if(lib MATCHES "^\\$<" OR lib STREQUAL "")
        continue()
      endif()
      list(APPEND result ${lib})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES result)
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Fails configuration when <target> reaches a forbidden module; <path> is the chain of
# targets that led here, for the message.
function(_expedicao_check_links target path)
  get_property(visited GLOBAL PROPERTY _EXPEDICAO_LAYERING_VISITED)
  if(target IN_LIST visited)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY _EXPEDICAO_LAYERING_VISITED ${target})
  _expedicao_direct_links(${target} links)
  foreach(lib IN LISTS links)
    if(lib IN_LIST EXPEDICAO_FORBIDDEN_IN_LOGIC)
      message(FATAL_ERROR
        "${path} -> ${lib}: a logic library must not link ${lib}, directly or indirectly")
    endif()
    # Qt's own modules are not followed: Qt6::Network does not bring widgets.
    if(TARGET ${lib} AND NOT lib MATCHES "^Qt6::")
      _expedicao_check_links(${lib} "${path} -> ${lib}")
    endif()
  endforeach()
endfunction()

function(expedicao_check_layering)
  get_property(targets GLOBAL PROPERTY EXPEDICAO_LOGIC_TARGETS)
  foreach(target IN LISTS targets)
    set_property(GLOBAL PROPERTY _EXPEDICAO_LAYERING_VISITED "")
    _expedicao_check_links(${target} ${target})
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL expedicao_check_layering)
