# Makes the two Windows downloads in OUTPUT: pisica-VERSION-windows.zip, the game in a folder "pisica"
# to unpack anywhere, and pisica-VERSION-setup.exe, the installer (pisica.nsi, built by MAKENSIS).
# Run by the "packages" target: cmake -DEXE=... -DSOURCE=... -DVERSION=... -DCOPYRIGHT=... -DMAKENSIS=...
#   -DPYTHON=... -DMSGFMT=... -DCATALOGS=po/LL.po;... -DOUTPUT=... -P package.cmake
# The text files get Windows' line ends, so that every editor there shows their lines. CITESTE.txt,
# Romanian with its letters, starts with UTF-8's byte order mark: every Notepad, the old ones too, reads
# it as UTF-8 then.
set(stage ${OUTPUT}/package/pisica)
file(REMOVE_RECURSE ${OUTPUT}/package)
file(MAKE_DIRECTORY ${stage})
file(COPY ${EXE} DESTINATION ${stage})
string(ASCII 239 187 191 bom)
foreach(text data/matrice.in packaging/windows/CITESTE.txt LICENSE THIRD-PARTY-NOTICES.txt)
  get_filename_component(name ${text} NAME)
  file(READ ${SOURCE}/${text} content)
  string(REPLACE "\r\n" "\n" content "${content}")
  string(REPLACE "\n" "\r\n" content "${content}")
  if(name STREQUAL "CITESTE.txt")
    set(content "${bom}${content}")
  endif()
  file(WRITE ${stage}/${name} "${content}")
endforeach()

set(zip ${OUTPUT}/pisica-${VERSION}-windows.zip)
file(REMOVE ${zip})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip pisica
                WORKING_DIRECTORY ${OUTPUT}/package RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "could not make ${zip}")
endif()

if(NOT MAKENSIS)
  message(FATAL_ERROR "makensis not found: install NSIS (Debian: bash scripts/deps.sh windows)")
endif()
# The Start-menu shortcut of each language, from the catalogs.
set(languages ${OUTPUT}/package/languages.nsh)
execute_process(COMMAND ${PYTHON} ${SOURCE}/cmake/languages.py nsis ${MSGFMT} ${languages} ${CATALOGS}
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "could not make ${languages}")
endif()
set(setup ${OUTPUT}/pisica-${VERSION}-setup.exe)
execute_process(COMMAND ${MAKENSIS} -V2 -DVERSION=${VERSION} -DSTAGE=${stage} -DOUTFILE=${setup} -DLANGUAGES=${languages}
                        -DICON=${SOURCE}/packaging/windows/pisica.ico "-DCOPYRIGHT=${COPYRIGHT}"
                        ${SOURCE}/packaging/windows/pisica.nsi
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "makensis could not make ${setup}")
endif()
message(STATUS "Made ${zip} and ${setup}")
