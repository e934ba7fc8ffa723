# wirktafel_pruefling(ZIEL DATEI...) adds a learner's program files to the check program ZIEL,
# with the learner's main renamed to lernerMain (the check kit calls it), and links ZIEL against
# the check kit wirktafel::pruefen:
#
#     add_executable(pruefung pruefung.cpp)
#     wirktafel_pruefling(pruefung lerner/main.cpp)
function(wirktafel_pruefling ziel)
    target_sources(${ziel} PRIVATE ${ARGN})
    set_property(SOURCE ${ARGN} TARGET_DIRECTORY ${ziel}
                 APPEND PROPERTY COMPILE_DEFINITIONS main=lernerMain)
    target_link_libraries(${ziel} PRIVATE wirktafel::pruefen)
endfunction()
