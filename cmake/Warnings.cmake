# Warnings as errors for our own code only; third-party headers come in as SYSTEM.
function(glimmer_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Woverloaded-virtual
    -Wcast-align -Wnull-dereference -Wformat=2 -Werror)
endfunction()
