# Runs at install time (install(CODE) includes it), when the prefix is known for good:
# cmake --install --prefix, or a package's own prefix, can differ from the configured one.
# Installs the menu launcher and the desktop entry, written with the installed paths of
# the program and of the launcher. Expects KELVARO_DATA_SOURCE, KELVARO_BINDIR,
# KELVARO_LAUNCHER_DIR and KELVARO_APPLICATIONS_DIR (the last three relative to the prefix).

set(kelvaro_prefix "${CMAKE_INSTALL_PREFIX}")
string(REGEX REPLACE "/+$" "" kelvaro_prefix "${kelvaro_prefix}")
set(kelvaro_program "${kelvaro_prefix}/${KELVARO_BINDIR}/kelvaro")
set(kelvaro_launcher "${kelvaro_prefix}/${KELVARO_LAUNCHER_DIR}/kelvaro-launch")
set(kelvaro_entry "${kelvaro_prefix}/${KELVARO_APPLICATIONS_DIR}/org.kelvaro.Kelvaro.desktop")

# In the launcher the path stands inside a shell's double quotes.
string(REGEX REPLACE "([\"$`\\\\])" "\\\\\\1" KELVARO_PROGRAM "${kelvaro_program}")

# In the desktop entry's Exec key a path with anything but plain characters is quoted,
# with \ " ` $ escaped, and then, as every string value there, its backslashes doubled;
# a literal % is written %%.
if(kelvaro_launcher MATCHES "^[A-Za-z0-9/._+-]+$")
  set(KELVARO_LAUNCHER "${kelvaro_launcher}")
else()
  string(REGEX REPLACE "([\"$`\\\\])" "\\\\\\1" kelvaro_quoted "${kelvaro_launcher}")
  string(REPLACE "\\" "\\\\" kelvaro_quoted "${kelvaro_quoted}")
  string(REPLACE "%" "%%" kelvaro_quoted "${kelvaro_quoted}")
  set(KELVARO_LAUNCHER "\"${kelvaro_quoted}\"")
endif()

# Written straight to their places (configure_file makes the folders) and listed in
# install_manifest.txt as install() does with the files it copies.
foreach(kelvaro_file IN ITEMS launcher entry)
  if(kelvaro_file STREQUAL launcher)
    set(kelvaro_source "${KELVARO_DATA_SOURCE}/kelvaro-launch.in")
    set(kelvaro_mode OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  else()
    set(kelvaro_source "${KELVARO_DATA_SOURCE}/org.kelvaro.Kelvaro.desktop.in")
    set(kelvaro_mode OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
  set(kelvaro_target "$ENV{DESTDIR}${kelvaro_${kelvaro_file}}")
  message(STATUS "Installing: ${kelvaro_target}")
  configure_file("${kelvaro_source}" "${kelvaro_target}" @ONLY FILE_PERMISSIONS ${kelvaro_mode})
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${kelvaro_${kelvaro_file}}")
endforeach()
