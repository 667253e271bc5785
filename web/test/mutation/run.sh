#!/usr/bin/env bash
# The mutation test of the page's plain modules as a CTest test (label
# mutation): StrykerJS, as pinned here, run from the top of the repository
# on the web build's module, failing when the score falls below the break
# threshold of stryker.config.mjs. Skipped (77) until npm ci has installed
# it here (bash .ci/install.sh mutation).
# usage: run.sh NODE SITE_DIR LINUX_PROGRAM OUT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
stryker=$here/node_modules/@stryker-mutator/core/bin/stryker.js
if [ ! -f "$stryker" ]; then
  echo "mutation: StrykerJS is not installed: run npm ci in web/test/mutation (bash .ci/install.sh mutation)" >&2
  exit 77
fi
cd "$here/../../.."
TBK_SITE_DIR=$2 TBK_LINUX=$3 TBK_MUTATION_DIR=$4 exec "$1" "$stryker" run web/test/mutation/stryker.config.mjs
