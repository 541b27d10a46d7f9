#!/bin/sh
# doc_links.sh ROOT: every relative link in the project's *.md files, [text](path) or
# [text](path#anchor), names a file or folder that exists; an anchor into a .md file
# names one of its headings. Prints each broken link; fails when there is one.
set -eu
root=$1
bad=0
slug() {  # a heading as its anchor: lower case, punctuation dropped, spaces to hyphens
    printf '%s\n' "$1" | tr 'A-Z' 'a-z' | sed -e 's/[^a-z0-9_ -]//g' -e 's/ /-/g'
}
for md in $(cd "$root" && find . -name '*.md' -not -path './build*' -not -path './demo-work/*' -not -path './.git/*'); do
    dir=$(dirname "$md")
    links=$(awk '/^```/ {fence = !fence; next} !fence' "$root/$md" | grep -o '\](\([^)[:space:]]*\))' | sed 's/^](\(.*\))$/\1/') || true
    for link in $links; do
        case $link in *://*|mailto:*) continue ;; esac
        file=${link%%#*}
        anchor=
        case $link in *'#'*) anchor=${link#*#} ;; esac
        if [ -n "$file" ]; then target="$root/$dir/$file"; else target="$root/$md"; fi
        if [ ! -e "$target" ]; then
            echo "$md: $link: no such file"; bad=1; continue
        fi
        if [ -n "$anchor" ] && [ "${target%.md}" != "$target" ]; then
            found=0
            while IFS= read -r heading; do
                [ "$(slug "$heading")" = "$anchor" ] && { found=1; break; }
            done <<HEADINGS
$(awk '/^```/ {fence = !fence; next} !fence && /^#+ / {sub(/^#+ +/, ""); print}' "$target")
HEADINGS
            [ "$found" = 1 ] || { echo "$md: $link: no heading for #$anchor"; bad=1; }
        fi
    done
done
exit $bad
