# The zip and the installer, from a staged folder: run by win32.cmake's
# windows_zip and windows_installer targets.
#   cmake -DSTAGE=dir -DEXE=gloamhall.exe -DDATA=dir -DSOURCE=dir -DVERSION=v -DEPOCH=seconds
#         -DZIP=out.zip -DINSTALLER=out.exe -DNSIS_SCRIPT=file -P packages.cmake
# Every file's time is EPOCH (SOURCE_DATE_EPOCH, else the last commit's) and
# the zip lists them in order, so that the same inputs make the same bytes.
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})
file(COPY ${EXE} DESTINATION ${STAGE})
file(COPY ${DATA}/ DESTINATION ${STAGE}/data)
# Windows' own line ends for the texts a player opens in Notepad.
foreach(text LICENSE CREDITS)
  configure_file(${SOURCE}/${text} ${STAGE}/${text}.txt NEWLINE_STYLE CRLF)
endforeach()
set(PROJECT_VERSION ${VERSION})
configure_file(${SOURCE}/packaging/windows/README.txt.in ${STAGE}/README.txt @ONLY NEWLINE_STYLE CRLF)

file(GLOB_RECURSE staged RELATIVE ${STAGE} LIST_DIRECTORIES false ${STAGE}/*)
list(SORT staged)
execute_process(COMMAND touch -h -d @${EPOCH} ${staged} WORKING_DIRECTORY ${STAGE} RESULT_VARIABLE touched)
if(NOT touched EQUAL 0)
  message(FATAL_ERROR "cannot set the staged files' times")
endif()

# The zip holds one folder named as the zip, so that unpacking it makes one.
get_filename_component(zip_name ${ZIP} NAME)
string(REGEX REPLACE "\\.zip$" "" zip_name ${zip_name})
get_filename_component(stage_parent ${STAGE} DIRECTORY)
set(folder ${stage_parent}/${zip_name})
file(REMOVE_RECURSE ${folder})
file(RENAME ${STAGE} ${folder})
set(members)
foreach(file ${staged})
  list(APPEND members ${zip_name}/${file})
endforeach()
# zip -X stores no owner or access times, only each file's DOS time, taken
# in UTC.
file(REMOVE ${ZIP})
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC zip -X -q -9 ${ZIP} ${members}
  WORKING_DIRECTORY ${stage_parent} RESULT_VARIABLE zipped)
if(NOT zipped EQUAL 0)
  message(FATAL_ERROR "cannot make ${ZIP}")
endif()

file(REMOVE ${INSTALLER})
execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${EPOCH}
    makensis -V2 -DVERSION=${VERSION} -DSTAGE=${folder} -DOUTFILE=${INSTALLER} ${NSIS_SCRIPT}
  RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "makensis could not make ${INSTALLER}")
endif()
file(RENAME ${folder} ${STAGE})
