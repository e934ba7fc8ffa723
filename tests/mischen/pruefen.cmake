# Runs PROGRAMM (through EMULATOR, if set) with "3\n4\n5\n6\n" piped into its standard input, as
# a shell's "printf ... | programm" does, and checks what it writes.
#
#     cmake -DPROGRAMM=... [-DEMULATOR=...] -DORDNER=... -P pruefen.cmake
set(eingabe "${ORDNER}/mischprobe-eingabe.txt")
file(WRITE "${eingabe}" "3\n4\n5\n6\n")
# Two commands in one execute_process are joined by a pipe.
execute_process(COMMAND "${CMAKE_COMMAND}" -E cat "${eingabe}"
                COMMAND ${EMULATOR} "${PROGRAMM}"
                OUTPUT_VARIABLE ausgabe
                RESULT_VARIABLE ergebnis
                TIMEOUT 60)
# Windows writes a line end as CR LF.
string(REPLACE "\r\n" "\n" ausgabe "${ausgabe}")
if(NOT ergebnis STREQUAL "0")
    message(FATAL_ERROR "the program ended with ${ergebnis}; it wrote: '${ausgabe}'")
endif()
if(NOT ausgabe STREQUAL "a=3 b=4 c=5 d=6\n")
    message(FATAL_ERROR "the program wrote '${ausgabe}', want 'a=3 b=4 c=5 d=6' and a line end")
endif()
