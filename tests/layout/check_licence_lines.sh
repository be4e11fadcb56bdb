#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every source file of the project says its licence in its first comment line:
# "SPDX-License-Identifier: MIT". Lists each file that does not, and fails when there is one.
set -uo pipefail
cd "${1:-$(dirname "$0")/../..}"

# The project's own files: git's list, or outside a checkout every such file but the builds'.
# A folder's README is its documentation, not a source file.
source_files() {
    if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
        git ls-files '*.cpp' '*.h' '*.sh' '*.py' 'CMakeLists.txt' '*/CMakeLists.txt' '.ci/run' \
            'scripts/*' ':!*.md' | sort -u
    else
        find . -path './build*' -prune -o -type f \( -name '*.cpp' -o -name '*.h' -o \
            -name '*.sh' -o -name '*.py' -o -name CMakeLists.txt -o -path './.ci/run' -o \
            -path './scripts/*' \) ! -name '*.md' -print | sed 's|^\./||' | sort -u
    fi
}

missing=0
while IFS= read -r file; do
    # The first comment line: the first line, or the second after a script's "#!" line.
    if ! head -n 2 "$file" | grep -q -E '^(//|#) SPDX-License-Identifier: MIT$'; then
        echo "no SPDX-License-Identifier line: $file"
        missing=$((missing + 1))
    fi
done < <(source_files)

if [ "$missing" -gt 0 ]; then
    echo "$missing source files without their licence line"
    exit 1
fi
echo "every source file names its licence"
