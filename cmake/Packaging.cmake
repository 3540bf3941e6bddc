# Completes the relocatable folder around its programs, installs it, and describes the Debian package.
set(identifier ai.lumvane.desktop)

# A browser hands a sign-in back by these schemes; Google's is the client id with its labels reversed.
string(REPLACE . ";" google_labels "${LUMVANE_GOOGLE_CLIENT_ID}")
list(REVERSE google_labels)
list(JOIN google_labels . google_scheme)
set(scheme_handlers lumvane ${google_scheme})
list(TRANSFORM scheme_handlers PREPEND x-scheme-handler/)

configure_file(packaging/manifest.json.in ${LUMVANE_BUNDLE}/manifest.json @ONLY)
configure_file(packaging/application.desktop.in ${LUMVANE_BUNDLE}/share/applications/${identifier}.desktop @ONLY)
configure_file(resources/icons/lumvane.png ${LUMVANE_BUNDLE}/share/icons/hicolor/512x512/apps/${identifier}.png COPYONLY)

install(DIRECTORY ${LUMVANE_BUNDLE}/share DESTINATION ${LUMVANE_INSTALLED_BUNDLE})
install(FILES ${LUMVANE_BUNDLE}/manifest.json DESTINATION ${LUMVANE_INSTALLED_BUNDLE})
install(FILES ${LUMVANE_RUNTIME_ARCHIVE} DESTINATION ${LUMVANE_INSTALLED_BUNDLE}/bin)

# Where the desktop looks for them.
install(DIRECTORY ${LUMVANE_BUNDLE}/share/ DESTINATION share)
file(CREATE_LINK ../${LUMVANE_INSTALLED_BUNDLE}/bin/Lumvane ${PROJECT_BINARY_DIR}/Lumvane.link SYMBOLIC)
install(FILES ${PROJECT_BINARY_DIR}/Lumvane.link DESTINATION bin RENAME Lumvane)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_CONTACT Lumvane)
set(CPACK_PACKAGE_DESCRIPTION "Live terminals, approvals, messages, transcripts and worktrees of every agent, in one window.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
# Linked libraries are found by themselves; these are loaded or started while running.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-dejavu-core, git, libqt6webenginecore6-bin, procps, qt6-image-formats-plugins, qt6-qpa-plugins, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "curl, fonts-inter, fonts-jetbrains-mono, fonts-noto-color-emoji, fonts-symbola, fonts-wqy-microhei, gnome-keyring, openssh-client, qt6-wayland")
include(CPack)
