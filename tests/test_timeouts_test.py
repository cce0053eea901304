"""Fails when a test of the suite has no time limit of its own: without one, a test that never
returns would stall the whole run."""
import json
import subprocess
import sys

ctest, build_dir = sys.argv[1], sys.argv[2]
listing = subprocess.run([ctest, "--show-only=json-v1"], cwd=build_dir, check=True,
                         capture_output=True, text=True).stdout
tests = json.loads(listing)["tests"]
unlimited = [test["name"] for test in tests
             if not any(p["name"] == "TIMEOUT" and float(p["value"]) > 0
                        for p in test.get("properties", []))]
if len(tests) < 2:
    sys.exit(f"only {len(tests)} tests listed: the discovered tests are missing")
if unlimited:
    print(f"{len(unlimited)} of {len(tests)} tests have no time limit, for instance:")
    print("\n".join("    " + name for name in unlimited[:10]))
    sys.exit(1)
print(f"all {len(tests)} tests have a time limit")
