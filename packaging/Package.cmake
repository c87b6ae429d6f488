# The Debian package, made by CPack's DEB generator from the install rules:
# `cpack` in a build folder writes partsong_<version>_<arch>.deb there
# (scripts/package does it for a release build).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME partsong)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The partsong developers")
# No domain of the project's own exists: the address is a placeholder.
set(CPACK_PACKAGE_CONTACT "The partsong developers <partsong@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hear the parts of speech of a sentence as a melody")
set(CPACK_PACKAGE_DESCRIPTION
    "partsong tags an English sentence into its word classes (noun, verb,
adjective and so on) and plays it as a short melody: every class is a note
with a colour and a sound of its own, and every space between words is a
rest. Its window shows the notes as you type, plays them at the tempo you
choose and takes dictation through the microphone; its command line tags
text and renders melodies to WAV or MIDI files.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries the binary links come from dpkg-shlibdeps; what it only
# reads at run time is named here: the speech model the recogniser loads
# and the font the window draws with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "pocketsphinx-en-us, fonts-comfortaa")

include(CPack)
