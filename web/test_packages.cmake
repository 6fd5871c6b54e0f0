# The browser tests' npm packages (puppeteer-core and axe-core), installed in
# web/node_modules by `npm ci` from web/package-lock.json when they are
# missing there or are not the versions it pins, and otherwise left as they
# are. The browser tests' fixture (web_packages) runs it; so does anyone:
#
#   cmake -DWEB=web -DNPM=/usr/bin/npm [-DREQUIRED=ON] -P web/test_packages.cmake
#
# Without npm, or if npm ci fails, it says so: as a failure if REQUIRED (the
# web preset), otherwise as "SKIPPED: ..." (the browser tests then skip too).

function(unavailable reason)
  if(REQUIRED)
    message(FATAL_ERROR "cannot install the browser tests' packages: ${reason}")
  endif()
  message("SKIPPED: the browser tests' packages cannot be installed: ${reason}")
endfunction()

# Each package that web/package.json names, against the version the
# lockfile pins.
function(missing_packages out)
  file(READ ${WEB}/package.json manifest)
  file(READ ${WEB}/package-lock.json lock)
  string(JSON wanted GET "${manifest}" devDependencies)
  string(JSON count LENGTH "${wanted}")
  math(EXPR last "${count} - 1")
  set(missing)
  foreach(i RANGE ${last})
    string(JSON name MEMBER "${wanted}" ${i})
    string(JSON pinned GET "${lock}" packages "node_modules/${name}" version)
    set(version "")
    if(EXISTS ${WEB}/node_modules/${name}/package.json)
      file(READ ${WEB}/node_modules/${name}/package.json installed)
      string(JSON version ERROR_VARIABLE unreadable GET "${installed}" version)
    endif()
    if(NOT version STREQUAL pinned)
      list(APPEND missing "${name} ${pinned}")
    endif()
  endforeach()
  set(${out} "${missing}" PARENT_SCOPE)
endfunction()

missing_packages(missing)
if(NOT missing)
  message("the browser tests' packages are installed in ${WEB}/node_modules")
  return()
endif()
list(JOIN missing ", " names)
if(NOT NPM)
  unavailable("npm is not installed, and ${WEB}/node_modules lacks ${names}")
  return()
endif()
message("installing ${names} in ${WEB}/node_modules: npm ci")
# No install scripts: puppeteer-core downloads no browser, the tests use the
# system's.
execute_process(COMMAND ${NPM} ci --ignore-scripts --no-audit --no-fund
  WORKING_DIRECTORY ${WEB}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  unavailable("npm ci in ${WEB} failed (${status})")
  return()
endif()
missing_packages(missing)
if(missing)
  list(JOIN missing ", " names)
  unavailable("npm ci in ${WEB} did not install ${names}")
endif()
