#!/usr/bin/env bash
# Runs scripts/ci-docs as docs/ci.md's CI jobs do, on a small project of its
# own: a good project passes with its site in place; a failed run, a site
# the job would not find and a wrong call fail the job.
#
#   tests/ci_docs_test.sh SOURCE_DIR PROGRAM WORK_DIR
set -uo pipefail
source_dir=$1
program=$2
work=$3
ci_docs="$source_dir/scripts/ci-docs"

rm -rf "$work"
mkdir -p "$work/src"
cd "$work" || exit 1
cat > src/main.pb <<'EOF'
; Adds two numbers.
Procedure.i Add(a.i, b.i)
  ProcedureReturn a + b
EndProcedure
EOF
project() {  # main file, site folder
  printf '[PROJECT]\nFilename = %s\nName = CI\n[PROJECT_FORMAT]\nExportHTML = 1\n[EXPORT_HTML]\nPathOutput = %s\n' "$1" "$2"
}
project src/main.pb public > good.ini
project src/missing.pb public > missing.ini
# An undocumented procedure beside the documented one: a warning.
cat > src/strict.pb <<'EOF'
; Adds two numbers.
Procedure.i Add(a.i, b.i)
  ProcedureReturn a + b
EndProcedure
Procedure.i Sub(a.i, b.i)
  ProcedureReturn a - b
EndProcedure
EOF
warned() {  # Strict value
  printf '[PROJECT]\nFilename = src/strict.pb\nName = CI\nWarnings = all\nStrict = %s\n[PROJECT_FORMAT]\nExportHTML = 1\n[EXPORT_HTML]\nPathOutput = public\n' "$1"
}
warned 1 > strict.ini
warned 0 > lenient.ini

failures=0
# name, expected status, text expected in the output, ci-docs arguments...
check() {
  local name=$1 expected=$2 text=$3
  shift 3
  local output status
  output=$(SCRIVEL="$program" "$ci_docs" "$@" 2>&1)
  status=$?
  if [ "$status" -ne "$expected" ] || [[ "$output" != *"$text"* ]]; then
    echo "FAIL $name: status $status (expected $expected), output:"
    echo "$output"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

check "a good project publishes its site" 0 "the site is in public/" good.ini public/
[ -f public/index.html ] || { echo "FAIL the site was not written"; failures=$((failures + 1)); }
check "a run that fails fails the job" 1 "ended with status 1" missing.ini public
check "a site elsewhere than the job publishes" 1 "site/index.html is missing" good.ini site
check "a warning under Strict = 1 fails the job" 1 "[undocumented]" strict.ini public
check "a warning without Strict is printed and passes" 0 "[undocumented]" lenient.ini public
check "a project file that is not there" 2 "no project file" none.ini public
check "a wrong call" 2 "usage" good.ini
exit $((failures > 0))
