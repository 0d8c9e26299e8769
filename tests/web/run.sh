#!/usr/bin/env bash
# run.sh [--bare] NODE_ARG... — Node.js with these arguments (a web test, or the page's benchmarks) when
# what they need is here; else the test is SKIPPED (../kit/skip.sh), with the command that makes it:
#   the page, PISICA_PAGE (default build-web/pisica.html): make web; with --bare, the bare page beside it
#   Node.js (PISICA_NODE, else node on the PATH) and Chromium (PISICA_CHROMIUM, else /usr/bin/chromium):
#   make web installs them; playwright-core in tests/web/node_modules: make web-test-deps
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../kit/skip.sh"

bare=0
if [ "${1:-}" = --bare ]; then bare=1; shift; fi
page=${PISICA_PAGE:-$here/../../build-web/pisica.html}
node=${PISICA_NODE:-node}
[ -f "$page" ] || e2e_skip "no $page: make web builds it"
[ $bare = 0 ] || [ -f "$(dirname "$page")/bare_page.html" ] ||
    e2e_skip "no bare_page.html beside $page: cmake --build --preset web --target bare_page builds it (make bench does)"
command -v "$node" >/dev/null && [ -x "${PISICA_CHROMIUM:-/usr/bin/chromium}" ] ||
    e2e_skip "no Node.js or no Chromium here: make web installs them"
[ -d "$here/node_modules/playwright-core" ] || e2e_skip "no playwright-core in tests/web/node_modules: make web-test-deps installs it"
exec "$node" "$@"
