# Writes the manual pages of klichkoplet-cli from its --help, compressed:
# man1/klichkoplet-cli.1.gz, and localized/ru/man1/klichkoplet-cli.1.gz only when the
# help under a Russian locale differs from the English one.
# Needs HELP2MAN, TOOL (the tool as help2man should run it), CLI (the tool
# itself), SOURCE (this folder), OUT and EPOCH (the date of the pages).

set(ENV{SOURCE_DATE_EPOCH} "${EPOCH}")
function(help_of lang var)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LC_ALL --unset=LC_MESSAGES --unset=LANGUAGE
                            LANG=${lang} ${CLI} --help
                    OUTPUT_VARIABLE text RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${CLI} --help failed: ${rc}")
    endif()
    set(${var} "${text}" PARENT_SCOPE)
endfunction()

# help2man misreads a non-ASCII --name: the Russian page names itself in its
# include file instead.
function(page locale include dir)
    file(MAKE_DIRECTORY ${OUT}/${dir})
    execute_process(COMMAND ${HELP2MAN} --no-info --section=1 --locale=${locale} ${ARGN}
                            --include=${SOURCE}/${include} --output=${OUT}/${dir}/klichkoplet-cli.1 ${TOOL}
                    RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "help2man failed for ${locale}")
    endif()
    file(READ ${SOURCE}/ascii-fallback.roff head)
    file(READ ${OUT}/${dir}/klichkoplet-cli.1 text)
    file(WRITE ${OUT}/${dir}/klichkoplet-cli.1 "${head}${text}")
    execute_process(COMMAND gzip -9nf ${OUT}/${dir}/klichkoplet-cli.1 RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "gzip failed")
    endif()
endfunction()

page(C.UTF-8 klichkoplet-cli.h2m man1 "--name=make nicknames in bulk")

help_of(C.UTF-8 english)
help_of(ru_RU.UTF-8 russian)
if(russian STREQUAL english)
    file(REMOVE_RECURSE ${OUT}/localized/ru)
else()
    page(ru_RU.UTF-8 klichkoplet-cli.ru.h2m localized/ru/man1)
endif()
