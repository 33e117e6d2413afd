# adorio_install_link(NAME TARGET DESTINATION): installs DESTINATION/NAME as a
# symbolic link to TARGET, relative to DESTINATION or absolute. An absolute
# TARGET inside the install prefix (a system file when the prefix is /usr) is
# linked relatively, as Debian wants; one outside it stays absolute.
function(adorio_install_link name target destination)
  set(base "\${CMAKE_INSTALL_PREFIX}/")
  if(IS_ABSOLUTE "${destination}")
    set(base "")
  endif()
  install(CODE "
    set(adorio_link \"${base}${destination}/${name}\")
    cmake_path(GET adorio_link PARENT_PATH adorio_folder)
    set(adorio_target \"${target}\")
    if(IS_ABSOLUTE \"\${adorio_target}\")
      cmake_path(IS_PREFIX CMAKE_INSTALL_PREFIX \"\${adorio_target}\" NORMALIZE adorio_inside)
      if(adorio_inside)
        cmake_path(RELATIVE_PATH adorio_target BASE_DIRECTORY \"\${adorio_folder}\")
      endif()
    endif()
    message(STATUS \"Linking: \$ENV{DESTDIR}\${adorio_link} -> \${adorio_target}\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${adorio_folder}\")
    file(CREATE_LINK \"\${adorio_target}\" \"\$ENV{DESTDIR}\${adorio_link}\" SYMBOLIC)
  ")
endfunction()

# The relative TARGET for a link in DESTINATION to FILE, both install folders.
function(adorio_relative_target variable destination file)
  cmake_path(RELATIVE_PATH file BASE_DIRECTORY ${destination} OUTPUT_VARIABLE relative)
  set(${variable} ${relative} PARENT_SCOPE)
endfunction()
