# Makes the site from the built program and the page (cmake -P): the program, the page's script
# (its modules in one file) and the issue named by their content (NAME.HASH.EXT) with a copy of
# the issue's directory, index.html and the service worker told those names, and a .gz and
# (with brotli) a .br copy beside every file a server may compress.
# Inputs: SOURCE_DIR, PROGRAM_DIR, ISSUE (may be empty), OUTPUT_DIR, BROTLI and ZOPFLI (each
# may be empty; without zopfli gzip makes the .gz copies),
# PAGE_MODULES (the page's modules in page/, in their order, separated by commas), NATIVE (the
# native vx11, whose headless host shows the start-up prompts; may be empty), DIRECTORY_BYTES
# (how much of the issue's start its directory copy holds).
cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...)
file(MAKE_DIRECTORY ${OUTPUT_DIR})
# Earlier versions' files go: the folder holds one version.
file(GLOB OLD_FILES ${OUTPUT_DIR}/*)
foreach(old IN LISTS OLD_FILES)
  if(NOT IS_DIRECTORY ${old})
    file(REMOVE ${old})
  endif()
endforeach()

set(SITE_FILES)
# Copies SOURCE to the site as STEM.HASH.EXT; sets OUT_NAME to that name and OUT_SIZE to its size.
function(hashed_copy source stem ext)
  file(SHA256 ${source} hash)
  string(SUBSTRING ${hash} 0 12 short)
  set(name ${stem}.${short}.${ext})
  configure_file(${source} ${OUTPUT_DIR}/${name} COPYONLY)
  file(SIZE ${source} size)
  set(OUT_NAME ${name} PARENT_SCOPE)
  set(OUT_SIZE ${size} PARENT_SCOPE)
endfunction()

hashed_copy(${PROGRAM_DIR}/vx11.wasm vx11 wasm)
set(WASM_NAME ${OUT_NAME})
set(WASM_SIZE ${OUT_SIZE})
hashed_copy(${PROGRAM_DIR}/vx11.js vx11 js)
set(PROGRAM_NAME ${OUT_NAME})
set(PROGRAM_SIZE ${OUT_SIZE})
# The page's script: its modules in their order, in one file (one request, one compressed copy).
string(REPLACE "," ";" PAGE_MODULES "${PAGE_MODULES}")
set(PAGE_BUNDLE ${OUTPUT_DIR}.page.js)
file(WRITE ${PAGE_BUNDLE} "")
foreach(module IN LISTS PAGE_MODULES)
  file(READ ${SOURCE_DIR}/page/${module}.js text)
  file(APPEND ${PAGE_BUNDLE} "// page/${module}.js\n${text}\n")
endforeach()
hashed_copy(${PAGE_BUNDLE} page js)
file(REMOVE ${PAGE_BUNDLE})
set(PAGE_NAME ${OUT_NAME})
hashed_copy(${SOURCE_DIR}/icon.svg icon svg)
set(ICON_NAME ${OUT_NAME})
set(ISSUE_NAME "")
set(ISSUE_SIZE 0)
set(DIRECTORY_NAME "")
if(ISSUE AND EXISTS ${ISSUE})
  hashed_copy(${ISSUE} VX11 DAT)
  set(ISSUE_NAME ${OUT_NAME})
  set(ISSUE_SIZE ${OUT_SIZE})
  # The issue's first bytes (its header and directory) as VX11.HASH.dir, for a server that may
  # send no ranges: the start needs them, not the whole issue.
  string(REGEX REPLACE "DAT$" "dir" DIRECTORY_NAME ${ISSUE_NAME})
  execute_process(COMMAND head -c ${DIRECTORY_BYTES} ${ISSUE}
                  OUTPUT_FILE ${OUTPUT_DIR}/${DIRECTORY_NAME} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "the issue's directory could not be copied")
  endif()
endif()

# The start-up prompts as the program asks them, for the page to show before the program runs:
# each answered as the headless host's script says, the screen's text read after each; a
# prompt is the first line that was not on the screen before it (a line of keys follows it).
set(QUESTIONS_JSON "[]")
set(QUESTIONS_HTML "")
if(NATIVE AND ISSUE AND EXISTS ${ISSUE})
  set(ASK_DIR ${OUTPUT_DIR}.prompts)
  file(REMOVE_RECURSE ${ASK_DIR})
  file(MAKE_DIRECTORY ${ASK_DIR})
  configure_file(${ISSUE} ${ASK_DIR}/VX11.DAT COPYONLY)
  file(WRITE ${ASK_DIR}/script.txt
       "text ${ASK_DIR}/1.txt\nkey s\ntext ${ASK_DIR}/2.txt\nkey n\ntext ${ASK_DIR}/3.txt\n")
  # A state folder of its own, and --ask: the builder's remembered answers are not asked for.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_STATE_HOME=${ASK_DIR}/state
                          ${NATIVE} --frontend=headless --dir=${ASK_DIR} --ask
                          --script=${ASK_DIR}/script.txt
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  # 125: the script ended while the reader waited for the third answer.
  if(NOT status EQUAL 125 OR NOT EXISTS ${ASK_DIR}/3.txt)
    message(FATAL_ERROR "the headless host did not show the start-up prompts (${status})")
  endif()
  set(SEEN "")
  set(QUESTIONS_JSON "")
  foreach(step 1 2 3)
    file(STRINGS ${ASK_DIR}/${step}.txt lines ENCODING UTF-8)
    set(question "")
    foreach(line IN LISTS lines)
      string(STRIP "${line}" line)
      if(question STREQUAL "" AND NOT line STREQUAL "" AND NOT line IN_LIST SEEN)
        set(question "${line}")
      endif()
      list(APPEND SEEN "${line}")
    endforeach()
    if(question STREQUAL "")
      message(FATAL_ERROR "start-up prompt ${step} has no text")
    endif()
    string(REPLACE "\\" "\\\\" json "${question}")
    string(REPLACE "\"" "\\\"" json "${json}")
    string(REPLACE "&" "&amp;" html "${question}")
    string(REPLACE "<" "&lt;" html "${html}")
    if(QUESTIONS_JSON)
      string(APPEND QUESTIONS_JSON ",")
    endif()
    string(APPEND QUESTIONS_JSON "\"${json}\"")
    if(step EQUAL 1)
      set(QUESTIONS_HTML "${html}")
    endif()
  endforeach()
  set(QUESTIONS_JSON "[${QUESTIONS_JSON}]")
  file(REMOVE_RECURSE ${ASK_DIR})
endif()

# The version is the names together: a new one of any file is a new version.
string(SHA256 VERSION
       "${WASM_NAME}${PROGRAM_NAME}${PAGE_NAME}${ICON_NAME}${ISSUE_NAME}${QUESTIONS_JSON}")
string(SUBSTRING ${VERSION} 0 12 VERSION)
set(FILES_JSON "{\"version\":\"${VERSION}\",\"page\":\"${PAGE_NAME}\",\"program\":\"${PROGRAM_NAME}\",\"programSize\":${PROGRAM_SIZE},\"wasm\":\"${WASM_NAME}\",\"wasmSize\":${WASM_SIZE},\"issue\":\"${ISSUE_NAME}\",\"issueSize\":${ISSUE_SIZE},\"directory\":\"${DIRECTORY_NAME}\",\"directoryBytes\":${DIRECTORY_BYTES},\"icon\":\"${ICON_NAME}\"}")

foreach(name IN ITEMS index.html service_worker.js manifest.webmanifest)
  file(READ ${SOURCE_DIR}/${name} text)
  string(REPLACE "@VX11_FILES@" "${FILES_JSON}" text "${text}")
  string(REPLACE "@VX11_QUESTIONS@" "${QUESTIONS_JSON}" text "${text}")
  string(REPLACE "@VX11_FIRST_QUESTION@" "${QUESTIONS_HTML}" text "${text}")
  string(REPLACE "@VX11_ICON@" "${ICON_NAME}" text "${text}")
  file(WRITE ${OUTPUT_DIR}/${name} "${text}")
endforeach()

# Compressed copies, for a server that serves NAME.gz / NAME.br for NAME.
file(GLOB SERVED ${OUTPUT_DIR}/*)
foreach(file IN LISTS SERVED)
  if(IS_DIRECTORY ${file} OR file MATCHES "\\.(gz|br)$")
    continue()
  endif()
  # zopfli packs a tenth tighter than gzip -9, in the same format.
  if(ZOPFLI)
    execute_process(COMMAND ${ZOPFLI} ${file} RESULT_VARIABLE failed)
  else()
    execute_process(COMMAND gzip -9 -n -k -f ${file} RESULT_VARIABLE failed)
  endif()
  if(failed)
    message(FATAL_ERROR "gzip failed on ${file}")
  endif()
  if(BROTLI)
    execute_process(COMMAND ${BROTLI} -q 11 -f -k ${file} RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "brotli failed on ${file}")
    endif()
  endif()
endforeach()
