#!/usr/bin/env python3
"""Validates results files against the results schema.

Usage: validate_results.py SCHEMA FILE...  Prints one line per fault and
exits 1 when any file is not valid; exits 3 when python3-jsonschema is
missing, so that a test can report itself skipped.

validate_results.py --undocumented SCHEMA prints each field of the schema
that has no description and exits 1 when there is one.
"""
import json
import sys

try:
    import jsonschema
except ImportError:
    sys.exit(3)


def undocumented(node, path, found):
    """Collects the paths of the properties without a description.

    The condition of an if/then names fields described elsewhere: it is
    passed over."""
    if isinstance(node, dict):
        for key, value in node.items():
            if key == "if":
                continue
            if key == "properties":
                for name, field in value.items():
                    if "description" not in field:
                        found.append(f"{path}/{name}")
                    undocumented(field, f"{path}/{name}", found)
            else:
                undocumented(value, f"{path}/{key}", found)
    elif isinstance(node, list):
        for index, item in enumerate(node):
            undocumented(item, f"{path}/{index}", found)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--undocumented":
        with open(sys.argv[2], encoding="utf-8") as f:
            found = []
            undocumented(json.load(f), "", found)
        for path in found:
            print(f"{sys.argv[2]}: {path} has no description")
        sys.exit(1 if found else 0)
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
