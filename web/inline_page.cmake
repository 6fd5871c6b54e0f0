# Writes the page as one file: index.html with each stylesheet and script it
# names put in its place. A browser just started, opening the page from
# disk, spends tens of milliseconds on each further file it fetches; in one
# file the page is complete in well under half the time. The sources stay
# one file per view.
# Arguments: SOURCE_DIR (the page's sources), MODULE_JS (the generated
# module script), OUT (the index.html to write), ESBUILD (esbuild, or empty:
# the minifier that shortens the scripts' local names and drops their
# comments and spaces, a fifth of the page's weight; without it only the
# comments go).
# A quoted "script" is that word, not the variable of the loop below.
cmake_policy(SET CMP0054 NEW)
file(READ ${SOURCE_DIR}/index.html page)

function(inlined name tag out)
  if(name STREQUAL "roots-wasm.js")
    set(file ${MODULE_JS})
  else()
    set(file ${SOURCE_DIR}/${name})
  endif()
  file(READ ${file} content)
  if(ESBUILD AND NOT name STREQUAL "roots-wasm.js")
    # Each script stays a classic script of its own: its top-level names
    # are the page's shared ones and keep their names, only what is local
    # is renamed. The target is what the page's browsers run.
    execute_process(COMMAND ${ESBUILD} --minify --target=es2020 --log-level=warning ${file}
                    OUTPUT_VARIABLE content RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "esbuild could not minify ${name}")
    endif()
  elseif(tag STREQUAL "script")
    # The scripts' comments are for their readers, in web/: the page loads
    # them as a quarter of its weight. Only lines that are a comment and
    # nothing else go, and only where no line can be inside a string: no
    # template literal (a backquote) and no string continued on the next
    # line (a backslash at a line's end) may remain.
    string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" content "\n${content}")
    string(REGEX REPLACE "^\n" "" content "${content}")
    string(FIND "${content}" "`" backquote)
    string(REGEX MATCH "\\\\\n" continued "${content}")
    if(NOT backquote EQUAL -1 OR continued)
      message(FATAL_ERROR "${name} holds a template literal or a continued string, where a line that looks like a comment may be text: its comments cannot be left out safely")
    endif()
  endif()
  if(tag STREQUAL "style")
    # The stylesheets' comments go too, for the same reason; no stylesheet
    # of the page holds "/*" inside a string, where it would be text.
    string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" content "${content}")
  endif()
  # Such text inside would end the element early.
  string(TOLOWER "${content}" lower)
  string(FIND "${lower}" "</${tag}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${name} holds </${tag} and cannot be put inside <${tag}>")
  endif()
  set(${out} "<${tag}>\n${content}</${tag}>" PARENT_SCOPE)
endfunction()

string(REGEX MATCHALL "<link rel=\"stylesheet\" href=\"[^\"]+\">" links "${page}")
foreach(link IN LISTS links)
  string(REGEX REPLACE ".*href=\"([^\"]+)\".*" "\\1" name "${link}")
  inlined(${name} style element)
  string(REPLACE "${link}" "${element}" page "${page}")
endforeach()

string(REGEX MATCHALL "<script src=\"[^\"]+\"></script>" scripts "${page}")
foreach(script IN LISTS scripts)
  string(REGEX REPLACE ".*src=\"([^\"]+)\".*" "\\1" name "${script}")
  inlined(${name} script element)
  string(REPLACE "${script}" "${element}" page "${page}")
endforeach()

if(page MATCHES "<link rel=\"stylesheet\"|<script src=")
  message(FATAL_ERROR "index.html names a stylesheet or script in a form this script does not inline")
endif()
file(WRITE ${OUT} "${page}")
