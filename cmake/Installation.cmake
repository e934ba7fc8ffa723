# Installing the board for programs outside this tree:
#
#     cmake --install build --prefix DIR
#
# puts the headers under DIR/include (wirktafel/Wirktafel.h, einUndAusgabe/EinUndAusgabe.h), the
# static libraries wirktafel, wirktafelKern and einUndAusgabe under DIR/lib, the CMake package
#
#     find_package(wirktafel REQUIRED)
#     target_link_libraries(meinProgramm PRIVATE wirktafel::wirktafel wirktafel::einUndAusgabe)
#
# with the check kit wirktafel::pruefen and its wirktafel_pruefling for checks of learners'
# programs (docs/Pruefen.md),
# and the pkg-config file wirktafel.pc for builds without CMake. Both find their files relative to
# where they lie, so the prefix given at install time is the one that counts. The Qt layer's
# headers stay in the tree: no installed header includes them.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(wirktafelPaketordner "${CMAKE_INSTALL_LIBDIR}/cmake/wirktafel")

install(DIRECTORY "${PROJECT_SOURCE_DIR}/wirktafel" "${PROJECT_SOURCE_DIR}/einUndAusgabe"
        DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}"
        FILES_MATCHING PATTERN "*.h"
        PATTERN "qt" EXCLUDE)

set(wirktafelZiele wirktafelKern wirktafel einUndAusgabe wirktafelPruefen)
# The check programs' main, with GoogleTest, if it was built; the package then needs GoogleTest.
set(WIRKTAFEL_MIT_PRUEFEN_MAIN OFF)
if(TARGET wirktafelPruefenMain)
    list(APPEND wirktafelZiele wirktafelPruefenMain)
    set(WIRKTAFEL_MIT_PRUEFEN_MAIN ON)
endif()
# The board's headers stay ordinary (not system) headers for the programs that use the package:
# GCC says nothing of a receiver's operation hidden by a learner's wrong parameter list when the
# receiver is declared in a system header. (EXPORT_NO_SYSTEM needs CMake 3.25 where the package
# is used; older ones take the headers as system headers, as before.)
set_target_properties(${wirktafelZiele} PROPERTIES EXPORT_NO_SYSTEM ON)
install(TARGETS ${wirktafelZiele}
        EXPORT wirktafelZiele
        ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}")
if(TARGET wirktafel-pruefen)
    install(TARGETS wirktafel-pruefen RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
endif()
install(EXPORT wirktafelZiele
        NAMESPACE wirktafel::
        FILE wirktafelTargets.cmake
        DESTINATION "${wirktafelPaketordner}")

configure_package_config_file("${CMAKE_CURRENT_LIST_DIR}/wirktafelConfig.cmake.in"
                              "${PROJECT_BINARY_DIR}/paket/wirktafelConfig.cmake"
                              INSTALL_DESTINATION "${wirktafelPaketordner}")
write_basic_package_version_file("${PROJECT_BINARY_DIR}/paket/wirktafelConfigVersion.cmake"
                                 COMPATIBILITY SameMinorVersion)
install(FILES "${PROJECT_BINARY_DIR}/paket/wirktafelConfig.cmake"
              "${PROJECT_BINARY_DIR}/paket/wirktafelConfigVersion.cmake"
              "${CMAKE_CURRENT_LIST_DIR}/wirktafelPruefling.cmake"
        DESTINATION "${wirktafelPaketordner}")

# pkg-config: the prefix is found from the .pc file's own folder, ${pcfiledir}.
set(wirktafelPcOrdner "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
    set(pcPrefix "${CMAKE_INSTALL_PREFIX}")
    set(pcLibdir "${CMAKE_INSTALL_FULL_LIBDIR}")
    set(pcIncludedir "${CMAKE_INSTALL_FULL_INCLUDEDIR}")
else()
    file(RELATIVE_PATH zurueck "/p/${wirktafelPcOrdner}" "/p")
    string(REGEX REPLACE "/$" "" zurueck "${zurueck}")
    set(pcPrefix "\${pcfiledir}/${zurueck}")
    set(pcLibdir "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
    set(pcIncludedir "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
configure_file("${CMAKE_CURRENT_LIST_DIR}/wirktafel.pc.in"
               "${PROJECT_BINARY_DIR}/paket/wirktafel.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/paket/wirktafel.pc" DESTINATION "${wirktafelPcOrdner}")
