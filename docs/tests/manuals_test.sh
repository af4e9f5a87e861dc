#!/usr/bin/env bash
# The manuals as the build rendered them: each PDF opens with pdftotext, carries its title, and
# holds every section title of its Markdown source, in its own language (no title of the other
# manual that its own source lacks).
# usage: manuals_test.sh SOURCE-DIR BUILD-BIN-DIR
set -u
source_dir=$1 bin_dir=$2
. "$source_dir/cli/tests/check.bash"

titles() {  # the headings of a Markdown file, without their marks and inline formatting
  grep -E '^#{1,3} ' "$1" | sed -E 's/^#+ +//; s/[`*]//g'
}
flat() { tr -s ' \n\f' '  '; }  # pdftotext breaks lines where the page does

for language in de en; do
  pdf=$bin_dir/$language.pdf
  source=$source_dir/docs/manual/$language.md
  pdftotext -enc UTF-8 "$pdf" "$work/$language.txt"
  check "$language.pdf opens with pdftotext" 0 $?
  text=$(flat <"$work/$language.txt")
  check "$language.pdf title" "$(titles "$source" | head -1)" \
    "$(pdfinfo "$pdf" | sed -n 's/^Title: *//p')"
  while read -r title; do
    check "$language.pdf holds \"$title\"" "yes" \
      "$(grep -qF -- "$title" <<<"$text" && echo yes || echo no)"
  done < <(titles "$source")
  other=$source_dir/docs/manual/$([ "$language" = de ] && echo en || echo de).md
  while read -r title; do
    titles "$source" | grep -qxF -- "$title" && continue
    check "$language.pdf has no \"$title\" of the other language" "no" \
      "$(grep -qF -- "$title" <<<"$text" && echo yes || echo no)"
  done < <(titles "$other")
done

exit $((failures > 0))
