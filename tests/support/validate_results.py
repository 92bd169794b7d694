#!/usr/bin/env python3
"""Validates results files against the results schema.

Usage: validate_results.py SCHEMA FILE...  Prints one line per fault and
exits 1 when any file is not valid; exits 3 when python3-jsonschema is
missing, so that a test can report itself skipped.
"""
import json
import sys

try:
    import jsonschema
except ImportError:
    sys.exit(3)


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        schema = json.load(f)
    validator_class = jsonschema.validators.validator_for(schema)
    validator_class.check_schema(schema)
    validator = validator_class(schema)
    faults = 0
    for name in sys.argv[2:]:
        with open(name, encoding="utf-8") as f:
            document = json.load(f)
        for error in validator.iter_errors(document):
            path = "/".join(str(p) for p in error.absolute_path)
            print(f"{name}: /{path}: {error.message}")
            faults += 1
    sys.exit(1 if faults else 0)


main()
