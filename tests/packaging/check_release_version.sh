#!/usr/bin/env bash
# The release version rule: a version text is accepted only when the terminal's leading-
# number comparison and Debian's order can never disagree about it.
#   check_release_version.sh RELEASE_VERSION_CMAKE
set -uo pipefail
rule=$1
failed=0
while read -r version expected; do
    if cmake -DVERSION="$version" -P "$rule" >/dev/null 2>&1; then got=accepted; else got=refused; fi
    if [[ $got != "$expected" ]]; then
        echo "FAIL: $version $got, expected $expected"
        failed=1
    fi
done <<'CASES'
1.0.0 accepted
1.9 accepted
2.0 accepted
3 accepted
1.2.10 accepted
1.10 refused
1.05 refused
1.0~rc1 refused
1:2.0 refused
2.0-1 refused
1.2a refused
.5 refused
CASES
exit "$failed"
