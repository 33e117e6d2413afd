#!/usr/bin/env bash
# The shell completion, asked as bash asks it while a user types; and
# every command and option the program's usage shows, completed.
#   completion_test.sh ADORIO_HOST COMPLETION_FILE
set -uo pipefail
host=$(realpath "$1")
source /usr/share/bash-completion/bash_completion
source "$2"
# Only bash itself may set completion options, while it completes.
compopt() { :; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
mkdir out
"$host" new site.prj && "$host" add site.prj >/dev/null && "$host" add site.prj >/dev/null && "$host" remove site.prj Adorio1
touch notes.txt

# The completions of LINE (the cursor at its end), one line, sorted.
complete_line() {
  local line=$1
  # Split as bash splits: "Open\ Iconic" is one word, its backslash kept.
  mapfile -t COMP_WORDS < <(grep -oE '([^ \\]|\\.)+' <<<"$line")
  [[ $line == *" " && $line != *"\\ " ]] && COMP_WORDS+=("")
  COMP_WORDS[0]=$host
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE="$host ${line#* }" COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _adorio_host
  printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd' '
}

failures=0
while IFS='|' read -r line want; do
  got=$(complete_line "$line")
  if [ "$got" != "$want" ]; then
    echo "FAIL: '$line' completes to '$got', not '$want'" >&2
    failures=$((failures + 1))
  fi
done <<'CASES'
adorio-host pu|publish
adorio-host de|demo design
adorio-host --|--fontlib --help --library --version
adorio-host --fontlib out i|icons info
adorio-host icons Fo|Font\ Awesome Foundation\ Icons
adorio-host icons Open\ |Open\ Iconic
adorio-host show |out site.prj
adorio-host set site.prj |Adorio2
adorio-host css site.prj A|Adorio2
adorio-host set site.prj Adorio2 Icon|IconColor= IconHoverColor= IconLibrary= IconName= IconSize=
adorio-host add site.prj Bo|Bold= Bounds=
adorio-host co|counts
adorio-host help pu|publish
adorio-host add site.prj Bold=1 Bo|Bold= Bounds=
adorio-host counts site.prj out --c|--chart --csv
adorio-host counts site.prj out --chart |out
adorio-host counts site.prj out --reset A|Adorio2
adorio-host counts site.prj out --reset --a|--all
adorio-host publish site.prj |out
adorio-host publish site.prj out --f|--folders --force
adorio-host publish site.prj out --c|--csp
adorio-host publish site.prj out --store |
adorio-host publish --store x site.prj |out
adorio-host preview site.prj |out
adorio-host preview site.prj page.png --|--dpi
adorio-host demo --|--dir --port
adorio-host info |
CASES

# What the usage lists, the completion offers: each command, and each of its options.
listed=$("$host" help | sed -nE 's/^  ([a-z]+)( .*)?$/\1/p' | sort | paste -sd' ')
[ -n "$listed" ] || { echo "FAIL: no commands in the usage" >&2; failures=$((failures + 1)); }
completed=$(complete_line "adorio-host ")
if [ "$completed" != "$listed" ]; then
  echo "FAIL: the commands complete to '$completed', the usage lists '$listed'" >&2
  failures=$((failures + 1))
fi
for command in $listed; do
  completed=" $(complete_line "adorio-host $command --") "
  for option in $("$host" help "$command" | grep -oE '^  --[a-z-]+'); do
    if [[ $completed != *" $option "* ]]; then
      echo "FAIL: '$command --' does not complete to $option, which its usage shows" >&2
      failures=$((failures + 1))
    fi
  done
done
[ "$failures" -eq 0 ] && echo "ok: completion"
exit $((failures > 0))
