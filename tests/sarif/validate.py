#!/usr/bin/env python3
"""Validates SARIF files against the SARIF 2.1.0 schema beside this script.

Usage: validate.py FILE...   Exit status 0 when every file is valid, 1 when
one is not (its errors on standard error), 2 when jsonschema is missing.
"""
import json
import pathlib
import sys

try:
    import jsonschema
except ImportError:
    print("python3-jsonschema is not installed", file=sys.stderr)
    sys.exit(2)

schema = json.loads((pathlib.Path(__file__).parent / "sarif-schema-2.1.0.json").read_text())
validator = jsonschema.Draft202012Validator(
    schema, format_checker=jsonschema.Draft202012Validator.FORMAT_CHECKER)
failed = False
for name in sys.argv[1:]:
    with open(name, encoding="utf-8") as file:
        document = json.load(file)
    for error in sorted(validator.iter_errors(document), key=lambda e: list(e.path)):
        failed = True
        print(f"{name}: {'/'.join(map(str, error.path))}: {error.message}", file=sys.stderr)
sys.exit(1 if failed else 0)
