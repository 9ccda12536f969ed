# Writes OUT as the page IN with HEAD before it: the encoding's declaration
# for preconv and the Latin fallbacks of Cyrillic letters, so that every page
# reads under the C locale too.
# Needs HEAD, IN and OUT.

file(READ ${HEAD} head)
file(READ ${IN} page)
file(WRITE ${OUT} "${head}${page}")
