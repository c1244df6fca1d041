# `cmake --install` and the Debian package. The programs live under lib/vorireva, the
# delivered files under share/vorireva; zem-shell makes the user's home from them, and
# zem, zem32 and vok are the player under the names it takes host paths by.
set(VORIREVA_LIB_DIR lib/vorireva)
set(VORIREVA_SHARE_DIR share/vorireva)

install(TARGETS vorireva vorireva_window zemsswap_com command_com zem_exe
        RUNTIME DESTINATION ${VORIREVA_LIB_DIR})

# Links made here and installed as links: the player's other names, and the commands.
set(links ${CMAKE_BINARY_DIR}/install-links)
file(MAKE_DIRECTORY ${links}/lib ${links}/bin ${links}/man)
foreach(name ZEM32.EXE VOK.EXE)
  file(CREATE_LINK ZEM.EXE ${links}/lib/${name} SYMBOLIC)
endforeach()
foreach(name zem zem32 vok)
  file(CREATE_LINK ../${VORIREVA_LIB_DIR}/ZEM.EXE ${links}/bin/${name} SYMBOLIC)
endforeach()
foreach(name zem32.1 vok.1)
  file(CREATE_LINK zem.1 ${links}/man/${name} SYMBOLIC)
endforeach()
install(FILES ${links}/lib/ZEM32.EXE ${links}/lib/VOK.EXE DESTINATION ${VORIREVA_LIB_DIR})
install(FILES ${links}/bin/zem ${links}/bin/zem32 ${links}/bin/vok DESTINATION bin)

configure_file(${CMAKE_CURRENT_LIST_DIR}/zem-shell.in ${CMAKE_BINARY_DIR}/zem-shell @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/zem-shell DESTINATION bin)

# The delivered files as the build's home holds them.
install(FILES ${VORIREVA_HOME}/VORIREVA.CFG ${VORIREVA_HOME}/ZEM.INI
              ${VORIREVA_HOME}/VORIREVA.DOC ${VORIREVA_HOME}/ZEM.DOC
        DESTINATION ${VORIREVA_SHARE_DIR})
install(FILES ${VORIREVA_HOME}/VORIREVA.DOC ${VORIREVA_HOME}/ZEM.DOC ${PROJECT_SOURCE_DIR}/README.md
        DESTINATION share/doc/vorireva)
foreach(page zem-shell.1 zem.1)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/${page}.in ${links}/man/${page} @ONLY)
endforeach()
install(FILES ${links}/man/zem-shell.1 ${links}/man/zem.1
              ${links}/man/zem32.1 ${links}/man/vok.1
        DESTINATION share/man/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zem-shell)
set(CPACK_PACKAGE_VENDOR "ZEM Shell")
set(CPACK_PACKAGE_CONTACT "ZEM Shell developers <zem-shell@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keyboard-driven shell and players for tracker modules")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The package without the debugging information of a RelWithDebInfo build.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
# The libraries from dpkg-shlibdeps; the launcher needs bash, the archives their tools.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "bash")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "unzip, zip, arj, lhasa, libasound2-plugins")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "man-db")
include(CPack)
