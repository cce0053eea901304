# The game's version and its date are those of the newest entry in debian/changelog, so that the
# package, the metainfo, the manual page and `velmora --version` can never disagree. The Debian
# revision after '-', if a packager adds one, is not the game's.
set(VELMORA_CHANGELOG ${CMAKE_CURRENT_LIST_DIR}/../debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VELMORA_CHANGELOG})
file(STRINGS ${VELMORA_CHANGELOG} VELMORA_CHANGELOG_LINES)
list(GET VELMORA_CHANGELOG_LINES 0 entry)
if(NOT entry MATCHES "^velmora \\(([0-9]+(\\.[0-9]+)*)[-)]")
    message(FATAL_ERROR "${VELMORA_CHANGELOG} does not start with 'velmora (VERSION)'")
endif()
set(VELMORA_VERSION ${CMAKE_MATCH_1})

# The entry's trailer line, " -- NAME <ADDRESS>  Day, DD Mon YYYY HH:MM:SS +ZZZZ", as YYYY-MM-DD.
list(FILTER VELMORA_CHANGELOG_LINES INCLUDE REGEX "^ -- ")
list(GET VELMORA_CHANGELOG_LINES 0 trailer)
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
if(NOT trailer MATCHES ">  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    message(FATAL_ERROR "${VELMORA_CHANGELOG}: no date in '${trailer}'")
endif()
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
list(FIND months ${CMAKE_MATCH_2} month)
math(EXPR month "${month} + 1")
string(REGEX REPLACE "^([0-9])$" "0\\1" month ${month})
string(REGEX REPLACE "^([0-9])$" "0\\1" day ${day})
set(VELMORA_RELEASE_DATE ${year}-${month}-${day})
unset(entry)
unset(trailer)
unset(months)
