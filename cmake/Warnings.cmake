# Warnings as errors for our own code only; third-party headers come in as SYSTEM.
function(glimmer_warnings target)
  # The fuzz build looks for crashes only; clang's warnings differ from g++'s, checked by the others.
  if(GLIMMERHAVEN_FUZZ)
    return()
  endif()
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Woverloaded-virtual
    -Wcast-align -Wformat=2 -Werror
    # g++ 12 reports std::string copies at -O2 and above as overlapping or out of bounds once
    # they are inlined (known false alarms); they stay warnings there, not errors.
    -Wno-restrict -Wno-error=array-bounds -Wno-error=stringop-overflow)
endfunction()
