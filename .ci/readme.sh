# shellcheck shell=bash
# Sourced by the CI scripts: readme_command LABEL [README] prints the
# command that the README (README.md beside .ci/ unless given) shows on its
# line "LABEL: `COMMAND`", so that CI runs the README's own commands as a
# reader copies them. Fails unless exactly one line gives LABEL so.
readme_command() {
  local readme=${2:-$(dirname "${BASH_SOURCE[0]}")/../README.md}
  awk -v label="$1: \`" '
    index($0, label) == 1 && /`$/ {
      print substr($0, length(label) + 1, length($0) - length(label) - 1)
      found++
    }
    END { exit found != 1 }' "$readme" || {
    echo "README: no single line \"$1: \`COMMAND\`\" in $readme" >&2
    return 1
  }
}
