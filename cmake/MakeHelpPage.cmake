# Makes one help page from its body: the one style sheet and the one navigation of every
# page, with the page itself marked in the navigation. Run as a script at build time:
#   cmake -DSOURCE=<body.html> -DSTYLE=<help.css> -DNAV=<nav.html> -DOUTPUT=<page.html> -P ...
# The body's first line is the page's <title>; the rest goes inside <body> after the
# navigation. The pages stay self-contained (the style inline), as the desktop's browser
# opens them from a folder with nothing else in it.
file(READ "${SOURCE}" body)
file(READ "${STYLE}" style)
file(READ "${NAV}" nav)
string(FIND "${body}" "\n" end_of_title)
string(SUBSTRING "${body}" 0 ${end_of_title} title)
math(EXPR rest_start "${end_of_title} + 1")
string(SUBSTRING "${body}" ${rest_start} -1 rest)
get_filename_component(name "${SOURCE}" NAME)
string(REPLACE "<a href=\"${name}\">" "<a href=\"${name}\" aria-current=\"page\">" nav "${nav}")
string(STRIP "${nav}" nav)
file(WRITE "${OUTPUT}.new"
"<!DOCTYPE html>
<html lang=\"en\">
<head>
<meta charset=\"utf-8\">
<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">
${title}
<style>
${style}</style>
</head>
<body>
${nav}

${rest}</body>
</html>
")
# Only a changed page is written, so the program's tests do not rebuild for nothing.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
