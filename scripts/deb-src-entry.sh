#!/usr/bin/env bash
# Prints the deb-src entries (deb822 form) that mirror the machine's configured binary package
# sources, so that `apt-get source` fetches from the same archives with the same keys: one stanza
# per enabled "deb" entry, with its URIs, suites, components, Signed-By and other options. Entries
# that already have a matching deb-src entry are left out. Reads APT_DIR (default /etc/apt):
# sources.list, sources.list.d/*.list and sources.list.d/*.sources; the file named by the first
# argument (the entry this script's output is written to) is not read.
# Uses only bash and awk, which a fresh Debian has before any package is installed.
set -euo pipefail

apt_dir="${APT_DIR:-/etc/apt}"
skip="${1:-}"
files=()
for f in "$apt_dir/sources.list" "$apt_dir"/sources.list.d/*.list \
         "$apt_dir"/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    [ -n "$skip" ] && [ "$f" -ef "$skip" ] && continue
    files+=("$f")
done
[ "${#files[@]}" -gt 0 ] || exit 0

awk '
function trim(s) { sub(/^[ \t]+/, "", s); sub(/[ \t]+$/, "", s); return s }
function has_word(list, word,   n, parts, i) {
    n = split(list, parts, /[ \t]+/)
    for (i = 1; i <= n; i++) if (parts[i] == word) return 1
    return 0
}
# One-line option "signed-by" -> deb822 field "Signed-By".
function field_name(key,   n, parts, i, out) {
    n = split(key, parts, "-"); out = ""
    for (i = 1; i <= n; i++)
        out = out (i > 1 ? "-" : "") toupper(substr(parts[i], 1, 1)) substr(parts[i], 2)
    return out
}
# Remembers entry e: kind ("deb" or "deb-src"), URIs, suites, components, other fields.
function add_entry(kind, uris, suites, components, options) {
    entries++
    kindOf[entries] = kind; urisOf[entries] = uris; suitesOf[entries] = suites
    componentsOf[entries] = components; optionsOf[entries] = options
}
function flush_stanza(   types, name) {
    if (nfields == 0) return
    types = ""; enabled = "yes"
    options = ""
    for (i = 1; i <= nfields; i++) {
        name = tolower(fname[i])
        if (name == "types") types = fvalue[i]
        else if (name == "enabled") enabled = tolower(trim(fvalue[i]))
        else if (name == "uris") uris = trim(fvalue[i])
        else if (name == "suites") suites = trim(fvalue[i])
        else if (name == "components") components = trim(fvalue[i])
        else if (name != "architectures" && name != "languages" && name != "targets")
            options = options fname[i] ":" (fvalue[i] ~ /^($|\n)/ ? "" : " ") fvalue[i] "\n"
    }
    if (enabled != "no") {
        if (has_word(types, "deb")) add_entry("deb", uris, suites, components, options)
        if (has_word(types, "deb-src")) add_entry("deb-src", uris, suites, components, options)
    }
    nfields = 0; uris = suites = components = ""
}
# deb822 files: stanzas of "Field: value" lines, continuation lines start with a blank.
FILENAME ~ /\.sources$/ {
    if (FNR == 1) flush_stanza()
    if ($0 ~ /^#/) next
    if ($0 ~ /^[ \t]*$/) { flush_stanza(); next }
    if ($0 ~ /^[ \t]/) { fvalue[nfields] = fvalue[nfields] "\n" $0; next }
    colon = index($0, ":")
    if (colon == 0) next
    nfields++
    fname[nfields] = substr($0, 1, colon - 1)
    fvalue[nfields] = trim(substr($0, colon + 1))
    next
}
# One-line files: "deb [key=value ...] URI suite [component ...]".
{
    if (FNR == 1) flush_stanza()
    line = $0
    sub(/#.*/, "", line)
    line = trim(line)
    if (line == "") next
    kind = line; sub(/[ \t].*/, "", kind)
    if (kind != "deb" && kind != "deb-src") next
    rest = trim(substr(line, length(kind) + 1))
    options = ""
    if (substr(rest, 1, 1) == "[") {
        close_at = index(rest, "]")
        if (close_at == 0) next
        n = split(trim(substr(rest, 2, close_at - 2)), opts, /[ \t]+/)
        for (i = 1; i <= n; i++) {
            eq = index(opts[i], "=")
            if (eq == 0) continue
            key = substr(opts[i], 1, eq - 1)
            if (key ~ /^(arch|lang|target)([+-])?$/) continue
            value = substr(opts[i], eq + 1); gsub(",", " ", value)
            options = options field_name(key) ": " value "\n"
        }
        rest = trim(substr(rest, close_at + 1))
    }
    n = split(rest, words, /[ \t]+/)
    if (n < 2) next
    components = ""
    for (i = 3; i <= n; i++) components = components (i > 3 ? " " : "") words[i]
    add_entry(kind, words[1], words[2], components, options)
}
END {
    flush_stanza()
    for (e = 1; e <= entries; e++) if (kindOf[e] == "deb-src") {
        nu = split(urisOf[e], us, /[ \t]+/); ns = split(suitesOf[e], ss, /[ \t]+/)
        for (i = 1; i <= nu; i++) for (j = 1; j <= ns; j++) covered[us[i] " " ss[j]] = 1
    }
    printed = 0
    for (e = 1; e <= entries; e++) if (kindOf[e] == "deb") {
        nu = split(urisOf[e], us, /[ \t]+/); ns = split(suitesOf[e], ss, /[ \t]+/)
        missing = 0
        for (i = 1; i <= nu; i++)
            for (j = 1; j <= ns; j++) if (!((us[i] " " ss[j]) in covered)) missing = 1
        if (!missing) continue
        stanza = "Types: deb-src\nURIs: " urisOf[e] "\nSuites: " suitesOf[e] "\n"
        if (componentsOf[e] != "") stanza = stanza "Components: " componentsOf[e] "\n"
        if (stanza in seen) continue
        seen[stanza] = 1
        printf "%s%s%s", (printed ? "\n" : ""), stanza, optionsOf[e]
        printed = 1
    }
}
' "${files[@]}"
