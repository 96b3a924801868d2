#!/usr/bin/env python3
"""Fails on an #include that runs up a layer: a folder may include its own headers, those of the
folders beside it and those below it, never those above it. The layers, top first, are the ones
docs/ARCHITECTURE.md draws."""
import pathlib
import re
import sys

LAYERS = [
    ["app"],
    ["refresh", "translations"],
    ["feed", "cache", "launch", "http"],
    ["framework"],
    ["bytes", "headline"],
]
RANK = {folder: len(LAYERS) - n for n, folders in enumerate(LAYERS) for folder in folders}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SOURCES = (".h", ".cpp", ".h.in")


def header_name(path):
    return path.name[: -len(".in")] if path.name.endswith(".h.in") else path.name


def owners(root):
    """Each header's folder; a name in two folders would make the include ambiguous."""
    owner, clashes = {}, []
    for folder in RANK:
        for path in (root / folder).rglob("*"):
            if path.name.endswith((".h", ".h.in")):
                name = header_name(path)
                if name in owner and owner[name] != folder:
                    clashes.append(f"{name} in both {owner[name]}/ and {folder}/")
                owner[name] = folder
    return owner, clashes


def upward_includes(root, owner):
    for folder in RANK:
        for path in sorted((root / folder).rglob("*")):
            if not path.name.endswith(SOURCES):
                continue
            for name in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
                target = owner.get(pathlib.PurePath(name).name)
                if target and RANK[target] > RANK[folder]:
                    yield f"{path.relative_to(root)} includes {name} from {target}/, a layer above"


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    owner, problems = owners(root)
    problems += list(upward_includes(root, owner))
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
