# Builds one target of the build folder BAU and checks what the compiler said: ERWARTET is
# "fehler" (the build must fail) or "gut" (it must succeed); each regular expression MUSTER_1,
# MUSTER_2, ... given must match the build's output, and none of NICHT_1, NICHT_2, ... A "gut"
# build without either must give no warning at all. The target's objects OBJEKTE are removed
# first, so that the compiler runs every time.
#
#     cmake -DBAU=... -DZIEL=... "-DOBJEKTE=..." -DERWARTET=fehler|gut "-DMUSTER_1=..." \
#           -P bauen.cmake
if(OBJEKTE)
    file(REMOVE ${OBJEKTE})
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BAU}" --target "${ZIEL}"
                OUTPUT_VARIABLE ausgabe
                ERROR_VARIABLE ausgabe
                RESULT_VARIABLE ergebnis
                TIMEOUT 240)
string(REPLACE "\r\n" "\n" ausgabe "${ausgabe}")
if(ERWARTET STREQUAL "fehler" AND ergebnis EQUAL 0)
    message(FATAL_ERROR "${ZIEL} compiled, but must not:\n${ausgabe}")
elseif(ERWARTET STREQUAL "gut" AND NOT ergebnis EQUAL 0)
    message(FATAL_ERROR "${ZIEL} did not compile (${ergebnis}):\n${ausgabe}")
elseif(NOT ERWARTET MATCHES "^(fehler|gut)$")
    message(FATAL_ERROR "ERWARTET='${ERWARTET}' is neither fehler nor gut")
endif()
set(muster OFF)
foreach(i RANGE 1 9)
    if(DEFINED MUSTER_${i})
        set(muster ON)
        if(NOT ausgabe MATCHES "${MUSTER_${i}}")
            message(FATAL_ERROR "the compiler's output for ${ZIEL} has nothing like "
                                "'${MUSTER_${i}}':\n${ausgabe}")
        endif()
    endif()
    if(DEFINED NICHT_${i})
        set(muster ON)
        if(ausgabe MATCHES "${NICHT_${i}}")
            message(FATAL_ERROR "the compiler's output for ${ZIEL} has '${CMAKE_MATCH_0}', want "
                                "nothing like '${NICHT_${i}}':\n${ausgabe}")
        endif()
    endif()
endforeach()
if(ERWARTET STREQUAL "gut" AND NOT muster AND ausgabe MATCHES "warning")
    message(FATAL_ERROR "${ZIEL} compiled with a warning, want none:\n${ausgabe}")
endif()
