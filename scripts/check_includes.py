#!/usr/bin/env python3
"""Fails on an #include that goes up the folder layers or closes a folder cycle.

Layers, low to high: core, platform (its interface headers), settings, tray,
ui, app, then the bindings under platform/ (x11, win32, sim, posix), which may
include anything portable. A folder is the directory a file sits in
("core/tracker", "ui"), except that a binding counts as one folder with all
its subfolders; its layer is that of its top folder. Tests, benchmarks and
fuzzers stand above everything and are not checked.
Usage: scripts/check_includes.py   (from anywhere inside the tree)
"""

import os
import re
import subprocess
import sys
from pathlib import PurePosixPath

LAYERS = ["core", "platform", "settings", "tray", "ui", "app"]
BINDING_LAYER = len(LAYERS)
UNCHECKED = ("tests/", "bench/", "fuzz/")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def layer_of(folder):
    parts = folder.split("/")
    if parts[0] == "platform" and len(parts) > 1:
        return BINDING_LAYER
    return LAYERS.index(parts[0]) if parts[0] in LAYERS else None


def folder_of(path):
    parts = PurePosixPath(path).parent.parts
    if parts[0] == "platform" and len(parts) > 2:
        return "/".join(parts[:2])
    return "/".join(parts)


def tracked_sources(root):
    # Files not yet added count too; files deleted but not yet committed do not.
    listing = subprocess.run(["git", "-C", root, "ls-files", "-z", "--cached", "--others",
                              "--exclude-standard", "*.h", "*.cpp"],
                             check=True, capture_output=True, text=True).stdout
    return sorted({p for p in listing.split("\0")
                   if p and not p.startswith(UNCHECKED) and os.path.exists(f"{root}/{p}")})


def find_cycle(edges):
    """One folder cycle as a list of folders, or None."""
    state = {}
    stack = []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for target in sorted(edges.get(node, ())):
            if state.get(target) == "open":
                return stack[stack.index(target):] + [target]
            if target not in state:
                found = visit(target)
                if found:
                    return found
        stack.pop()
        state[node] = "done"
        return None

    for node in sorted(edges):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def main():
    root = subprocess.run(["git", "rev-parse", "--show-toplevel"], check=True,
                          capture_output=True, text=True).stdout.strip()
    sources = tracked_sources(root)
    known = set(sources)
    problems = []
    edges = {}
    for path in sources:
        with open(f"{root}/{path}", encoding="utf-8") as f:
            text = f.read()
        source_folder = folder_of(path)
        source_layer = layer_of(source_folder)
        for included in INCLUDE.findall(text):
            if included not in known:
                continue  # generated headers and system-style paths
            target_folder = folder_of(included)
            if target_folder == source_folder:
                continue
            edges.setdefault(source_folder, set()).add(target_folder)
            target_layer = layer_of(target_folder)
            if source_layer is None or target_layer is None:
                continue
            if target_layer > source_layer:
                problems.append(f"{path}: includes {included}, which lies above it "
                                f"({source_folder.split('/')[0]} may not depend on "
                                f"{target_folder.split('/')[0]})")
    cycle = find_cycle(edges)
    if cycle:
        problems.append("folder cycle: " + " -> ".join(cycle))
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        return 1
    print(f"include layers: {len(sources)} files, {len(edges)} folders, no upward include, no cycle")
    return 0


if __name__ == "__main__":
    sys.exit(main())
