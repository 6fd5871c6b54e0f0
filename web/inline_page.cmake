# Writes the page as one file: index.html with each stylesheet it names and
# its script put in their places. A browser just started, opening the page
# from disk, spends tens of milliseconds on each further file it fetches;
# in one file the page is complete in well under half the time. The sources
# stay one file per job: the script is app.js and the ES modules it imports,
# the WebAssembly module's among them, which esbuild bundles into one
# classic script (from file:// Chromium loads no ES module), minified: its
# names shortened and its comments and spaces gone.
# Arguments: SOURCE_DIR (the page's sources), MODULE_JS (the generated
# module script, imported as 'roots-wasm'), OUT (the index.html to write),
# ESBUILD (esbuild).
# A quoted "script" is that word, not the variable of the loop below.
cmake_policy(SET CMP0054 NEW)
if(NOT ESBUILD)
  message(FATAL_ERROR "The page's script is bundled by esbuild, which is not installed")
endif()
file(READ ${SOURCE_DIR}/index.html page)

# The element that holds content, which must not end it early.
function(element tag content name out)
  string(TOLOWER "${content}" lower)
  string(FIND "${lower}" "</${tag}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${name} holds </${tag} and cannot be put inside <${tag}>")
  endif()
  set(${out} "<${tag}>\n${content}</${tag}>" PARENT_SCOPE)
endfunction()

# Runs esbuild on a source with these arguments and returns what it writes.
# The target is what the page's browsers run.
function(esbuild name out)
  execute_process(COMMAND ${ESBUILD} ${ARGN} --minify --target=es2020 --log-level=warning ${SOURCE_DIR}/${name}
                  OUTPUT_VARIABLE content RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "esbuild could not minify ${name}")
  endif()
  set(${out} "${content}" PARENT_SCOPE)
endfunction()

string(REGEX MATCHALL "<link rel=\"stylesheet\" href=\"[^\"]+\">" links "${page}")
foreach(link IN LISTS links)
  string(REGEX REPLACE ".*href=\"([^\"]+)\".*" "\\1" name "${link}")
  esbuild(${name} content)
  element(style "${content}" ${name} inlined)
  string(REPLACE "${link}" "${inlined}" page "${page}")
endforeach()

string(REGEX MATCHALL "<script type=\"module\" src=\"[^\"]+\"></script>" scripts "${page}")
foreach(script IN LISTS scripts)
  string(REGEX REPLACE ".*src=\"([^\"]+)\".*" "\\1" name "${script}")
  esbuild(${name} content --bundle --format=iife --alias:roots-wasm=${MODULE_JS})
  element(script "${content}" ${name} inlined)
  string(REPLACE "${script}" "${inlined}" page "${page}")
endforeach()

if(page MATCHES "<link rel=\"stylesheet\"|<script [^>]*src=")
  message(FATAL_ERROR "index.html names a stylesheet or script in a form this script does not inline")
endif()
file(WRITE ${OUT} "${page}")
