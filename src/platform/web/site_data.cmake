# Copies the game data into the site's data/ folder and lists it in
# data/manifest.json, which the page downloads by and the service worker
# caches by: every data file with its size, in the order the page fetches
# them, the site's own files, and the site's version (a digest of all of
# them, so that any change makes a new version). The sounds the boot and the
# title do not play come last, in the order the game first plays them,
# marked "later" with their header (the bytes up to their samples): the page
# fetches them behind the running game.
cmake_policy(SET CMP0057 NEW)  # IN_LIST
if(NOT IS_DIRECTORY "${DATA}/pic")
  message(FATAL_ERROR "no game data at '${DATA}' (GLOAMHALL_WEB_DATA must be a native build's data/ folder)")
endif()
file(REMOVE_RECURSE ${SITE}/data)
file(COPY ${DATA}/ DESTINATION ${SITE}/data)
file(GLOB_RECURSE files RELATIVE ${SITE}/data ${SITE}/data/*)
list(REMOVE_ITEM files manifest.json)
list(SORT files)
# The opening's end plays music 1 and the rooms effect 1; the menu's small
# effects may come at any time; then a seizure's voices, the game-over music,
# and the retried chapter's music.
set(later_order
  sound/bgm/1.wav sound/se/1.wav sound/se/2.wav sound/se/0.wav sound/voice/6.wav sound/voice/3.wav
  sound/voice/4.wav sound/voice/5.wav sound/bgm/3.wav sound/bgm/2.wav)

# The hex of a WAV file's bytes up to the start of its samples, when they lie
# in its first 4 KiB (else empty: the file is then fetched before the start).
function(wave_head path out)
  file(READ ${path} hex LIMIT 4096 HEX)
  string(LENGTH "${hex}" length)
  set(at 24)  # after "RIFF", the form's size and "WAVE"
  set(${out} "" PARENT_SCOPE)
  while(at LESS length)
    math(EXPR size_at "${at} + 8")
    math(EXPR data_at "${at} + 16")
    if(data_at GREATER length)
      return()
    endif()
    string(SUBSTRING "${hex}" ${at} 8 id)
    if(id STREQUAL "64617461")  # "data"
      string(SUBSTRING "${hex}" 0 ${data_at} head)
      set(${out} "${head}" PARENT_SCOPE)
      return()
    endif()
    set(size "")
    foreach(byte 6 4 2 0)
      math(EXPR byte_at "${size_at} + ${byte}")
      string(SUBSTRING "${hex}" ${byte_at} 2 pair)
      string(APPEND size "${pair}")
    endforeach()
    math(EXPR at "${data_at} + 2 * (0x${size} + 0x${size} % 2)")
  endwhile()
endfunction()

set(first "")
set(later "")
set(digests "")
set(listed "")
foreach(file ${later_order} ${files})
  if(NOT EXISTS ${SITE}/data/${file} OR "${file}" IN_LIST listed)
    continue()
  endif()
  list(APPEND listed ${file})
  file(SIZE ${SITE}/data/${file} size)
  file(SHA256 ${SITE}/data/${file} digest)
  string(APPEND digests "${file} ${digest}\n")
  set(head "")
  if("${file}" IN_LIST later_order)
    wave_head(${SITE}/data/${file} head)
  endif()
  if(head STREQUAL "")
    list(APPEND first "  {\"path\": \"${file}\", \"size\": ${size}}")
  else()
    list(APPEND later "  {\"path\": \"${file}\", \"size\": ${size}, \"later\": true, \"head\": \"${head}\"}")
  endif()
endforeach()
foreach(file ${SITE_FILES})
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND digests "${file} ${digest}\n")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 version)
list(TRANSFORM SITE_FILES PREPEND "\"")
list(TRANSFORM SITE_FILES APPEND "\"")
list(JOIN SITE_FILES ", " site)
list(JOIN first ",\n" first_body)
list(JOIN later ",\n" later_body)
set(body "${first_body}")
if(later_body)
  string(APPEND body ",\n${later_body}")
endif()
file(WRITE ${SITE}/data/manifest.json
     "{\"version\": \"${version}\",\n\"site\": [${site}],\n\"files\": [\n${body}\n]}\n")
