# Install rules and release packages.
#
# `cmake --install` puts the programs in bin/, the manual pages in
# share/man/man1/, and README, LICENSE and the documents that the README
# links to (docs/*.md, in docs/ beside it, so that its links hold) in
# share/doc/roots/. cpack makes:
#  - on Windows, a zip with roots.exe, convergence.exe, rootfind.exe and README.txt and
#    LICENSE.txt with CR LF line ends, side by side in one top folder named
#    like the zip (roots-VERSION-Windows-ARCH), so that unzipping makes one
#    folder with roots.exe ready for double-clicking, and the documents as
#    docs\*.txt, also with CR LF;
#  - on Linux, a tarball with the one-file build (ROOTS_ONE_FILE) in the same
#    layout as `cmake --install`, and a Debian package of the ordinarily
#    linked build, with what Debian's policy asks of a binary package.
# The last two come from install components that a plain install skips.

set(ROOTS_MAINTAINER "The roots authors <roots@example.org>" CACHE STRING
  "Maintainer of the Debian package, as \"Name <address>\"")

set(CPACK_PACKAGE_NAME roots)
set(CPACK_PACKAGE_VENDOR "The roots authors")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "bisection, Newton's method and the secant method, iterate by iterate")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

if(ROOTS_WEB_PACKAGE)
  # The page alone, in a folder roots-VERSION-web/ that opens from disk.
  install(DIRECTORY ${ROOTS_WEB_PAGE_DIR}/ DESTINATION .)
  install(FILES LICENSE DESTINATION . RENAME LICENSE.txt)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME roots-${PROJECT_VERSION}-web)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  include(CPack)
  return()
endif()

# A document added to docs/ is shipped from the next build on.
file(GLOB ROOTS_DOCS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md)

set(ROOTS_MAN_PAGES)
foreach(page roots convergence rootfind)
  configure_file(${PROJECT_SOURCE_DIR}/man/${page}.1.in ${PROJECT_BINARY_DIR}/man/${page}.1 @ONLY)
  list(APPEND ROOTS_MAN_PAGES ${PROJECT_BINARY_DIR}/man/${page}.1)
endforeach()

if(WIN32)
  # Notepad shows LF-only files on one line on older Windows, and opens a
  # .txt file on a double-click: the documents become docs\NAME.txt, and the
  # links between them name them so.
  set(text_files)
  set(doc_files)
  foreach(file ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE ${ROOTS_DOCS})
    file(READ ${file} text)
    string(REGEX REPLACE "(docs/[a-z0-9-]+)\\.md" "\\1.txt" text "${text}")
    string(REGEX REPLACE "\\]\\(([a-z0-9-]+)\\.md" "](\\1.txt" text "${text}")
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    get_filename_component(stem ${file} NAME_WE)
    if(file IN_LIST ROOTS_DOCS)
      file(WRITE ${PROJECT_BINARY_DIR}/windows/docs/${stem}.txt "${text}")
      list(APPEND doc_files ${PROJECT_BINARY_DIR}/windows/docs/${stem}.txt)
    else()
      file(WRITE ${PROJECT_BINARY_DIR}/windows/${stem}.txt "${text}")
      list(APPEND text_files ${PROJECT_BINARY_DIR}/windows/${stem}.txt)
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  endforeach()
  install(TARGETS roots convergence rootfind RUNTIME DESTINATION .)
  install(FILES ${text_files} DESTINATION .)
  install(FILES ${doc_files} DESTINATION docs)

  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(AMD64|x86_64)$")
    set(arch x64)
  else()
    set(arch x86)
  endif()
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME roots-${PROJECT_VERSION}-Windows-${arch})
  include(CPack)
  return()
endif()

include(GNUInstallDirs)

install(TARGETS roots convergence rootfind RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT roots)
install(FILES ${ROOTS_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT roots)
install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT roots)
install(FILES ${ROOTS_DOCS} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs COMPONENT roots)

if(ROOTS_ONE_FILE)
  install(TARGETS roots-static convergence-static rootfind-static RUNTIME DESTINATION bin
    COMPONENT one-file EXCLUDE_FROM_ALL)
  install(FILES ${ROOTS_MAN_PAGES} DESTINATION share/man/man1 COMPONENT one-file EXCLUDE_FROM_ALL)
  install(FILES README.md LICENSE DESTINATION share/doc/roots COMPONENT one-file EXCLUDE_FROM_ALL)
  install(FILES ${ROOTS_DOCS} DESTINATION share/doc/roots/docs COMPONENT one-file EXCLUDE_FROM_ALL)
endif()

# Debian's documentation files: manual pages and changelog compressed with
# gzip -9n (no name, no time stamp, so the package is reproducible), and the
# licence as a machine-readable copyright file.
set(deb_dir ${PROJECT_BINARY_DIR}/debian)
configure_file(${PROJECT_SOURCE_DIR}/cmake/packaging/changelog.in ${deb_dir}/changelog @ONLY)

file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
string(REGEX REPLACE "^.*\nCopyright \\(c\\) ([^\n]*)\n\n" "" grant "${license}")
string(REGEX MATCH "Copyright \\(c\\) [^\n]*" holder "${license}")
string(REPLACE "Copyright (c) " "" holder "${holder}")
string(STRIP "${grant}" grant)
string(REPLACE "\n\n" "\n.\n" grant "${grant}")
string(REPLACE "\n" "\n " grant "${grant}")
file(WRITE ${deb_dir}/copyright
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: roots\n"
  "\n"
  "Files: *\n"
  "Copyright: ${holder}\n"
  "License: Expat\n"
  " ${grant}\n")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)

set(deb_gzipped)
foreach(file ${ROOTS_MAN_PAGES} ${deb_dir}/changelog)
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${deb_dir}/gz/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${file} ${deb_dir}/gz/${name}
    COMMAND gzip -9nf ${deb_dir}/gz/${name}
    DEPENDS ${file}
    VERBATIM)
  list(APPEND deb_gzipped ${deb_dir}/gz/${name}.gz)
endforeach()
add_custom_target(debian-docs ALL DEPENDS ${deb_gzipped})

install(TARGETS roots convergence rootfind RUNTIME DESTINATION bin COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${deb_dir}/gz/roots.1.gz ${deb_dir}/gz/convergence.1.gz ${deb_dir}/gz/rootfind.1.gz
  DESTINATION share/man/man1 COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES README.md ${deb_dir}/copyright ${deb_dir}/gz/changelog.gz
  DESTINATION share/doc/roots COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${ROOTS_DOCS} DESTINATION share/doc/roots/docs COMPONENT deb EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR TGZ DEB)
set(CPACK_PACKAGE_FILE_NAME roots-${PROJECT_VERSION}-Linux-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/packaging/generator_components.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# cpack takes the architecture from dpkg, which names the build machine's; a
# cross build names its target's (the toolchain files set it). dpkg-shlibdeps
# then finds the target's libraries through Debian multiarch, so their
# packages (libc6:arm64, say) must be installed for it.
if(ROOTS_DEBIAN_ARCH)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${ROOTS_DEBIAN_ARCH})
endif()
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ROOTS_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS gnuplot)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The extended description, wrapped for 80 columns; cpack puts the summary
# above it as the synopsis.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "roots finds the root sqrt(2) of the cubic x^3 + x^2 - 2x - 2 by bisection,
Newton's method and the secant method, and prints every iterate with its
residual to 15 decimals, so that the speed of convergence of the methods can
be compared digit by digit.
The convergence tool reads the report and estimates each method's order of
convergence.")

include(CPack)
