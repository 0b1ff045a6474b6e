# qlx_for_word_size(TARGET BITS): builds TARGET for a 64-bit or 32-bit process. A 32-bit
# target cannot link the layers' 64-bit static libraries, so it compiles the sources it needs
# itself. It is built without the sanitizers: its programs may have to run under an emulator,
# where their runtime does not work.
function(qlx_for_word_size target bits)
  if(NOT bits EQUAL 32)
    return()
  endif()
  foreach(property COMPILE_OPTIONS LINK_OPTIONS)
    get_target_property(options ${target} ${property})
    if(options)
      list(FILTER options EXCLUDE REGEX "^-f(no-)?sanitize")
      set_target_properties(${target} PROPERTIES ${property} "${options}")
    endif()
  endforeach()
  target_compile_options(${target} PRIVATE -m32)
  target_link_options(${target} PRIVATE -m32)
endfunction()
