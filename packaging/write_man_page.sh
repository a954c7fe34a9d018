#!/bin/sh
# write_man_page.sh HELP2MAN PROGRAM PAGE.gz
# Writes the man page of PROGRAM from its own --help and --version, compressed as Debian ships
# man pages. The first line of --help is the program's one-line description, the page's NAME;
# the footer carries the version number alone, so a page does not change with every commit.
set -eu
help2man=$1 program=$2 page=$3
description=$("$program" --help | head -1)
description=${description%.}
version=$("$program" --version | head -1 | cut -d' ' -f2)
"$help2man" --no-info --section=1 --name="$description" --version-string="$version" --output="$page.roff" "$program"
gzip -n -9 -c "$page.roff" >"$page.new"
rm "$page.roff"
mv "$page.new" "$page"
