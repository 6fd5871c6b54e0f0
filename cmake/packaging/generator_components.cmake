# Read by cpack once per generator: the tarball gets the one-file build, the
# Debian package the ordinarily linked one with Debian's documentation files.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_COMPONENTS_ALL deb)
else()
  set(CPACK_COMPONENTS_ALL one-file)
  # Unpacks into roots-VERSION-Linux-ARCH/, not into the current directory.
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
endif()
