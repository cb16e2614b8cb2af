#!/usr/bin/env bash
# The browser test's locked packages (tests/web/package-lock.json) run on Debian 12's Node.js 18,
# which tests/web/run installs on a machine without a Node.js of its own.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
python3 - "$here/../web/package-lock.json" <<'PY'
import json, re, sys
debian_node = 18
lock = json.load(open(sys.argv[1]))
bad = []
for name, package in lock["packages"].items():
    wanted = package.get("engines", {}).get("node")
    if not wanted:
        continue
    least = re.fullmatch(r">=\s*(\d+)(\.\d+)*", wanted.strip())
    if not least or int(least.group(1)) > debian_node:
        bad.append(f"{name or 'tests/web'} {package.get('version', '')} wants node {wanted}")
if bad:
    print("FAIL: not for Debian's Node.js %d: %s" % (debian_node, "; ".join(bad)))
    sys.exit(1)
print("web node: every locked package runs on Node.js %d" % debian_node)
PY
