#!/usr/bin/env bash
# The manuals as the build rendered them: each PDF opens with pdftotext, carries its title, holds
# every section title of its Markdown source, in its own language (no title of the other manual
# that its own source lacks), and its contents send each chapter to the page that shows it.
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
  # The contents on the first page: each chapter's line names the page that shows its heading.
  entries=0
  while IFS=$'\t' read -r number title; do
    titles "$source" | grep -qxF -- "$title" || continue
    entries=$((entries + 1))
    check "$language.pdf: \"$title\" on page $number" "yes" \
      "$(pdftotext -enc UTF-8 -f "$number" -l "$number" "$pdf" - | grep -qxF -- "$title" &&
        echo yes || echo no)"
  done < <(pdftotext -enc UTF-8 -layout -f 1 -l 1 "$pdf" - |
    sed -nE 's/^ *(.*[^ ]) {2,}([0-9]+)$/\2\t\1/p')
  check "$language.pdf lists its chapters" "yes" "$([ "$entries" -gt 5 ] && echo yes || echo no)"
  other=$source_dir/docs/manual/$([ "$language" = de ] && echo en || echo de).md
  while read -r title; do
    titles "$source" | grep -qxF -- "$title" && continue
    check "$language.pdf has no \"$title\" of the other language" "no" \
      "$(grep -qF -- "$title" <<<"$text" && echo yes || echo no)"
  done < <(titles "$other")
done

exit $((failures > 0))
