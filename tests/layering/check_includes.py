#!/usr/bin/env python3
"""Includes in src/ run one way.

A source file and its header are one unit (foo.cpp with foo.hpp). Two checks:
  - no circle among units: a unit never reaches itself through the units it includes;
  - no circle among folders (a library per folder, platform/<name> each its own): the folders'
    include graph is the layer order, so a folder never includes one that includes it back.
Each circle found is printed; the exit status is 1 when there is any. `--folders` checks the
folders only.
"""
import os
import re
import sys

INCLUDE = re.compile(r'\s*#\s*include\s*"([^"]+)"')


def folder_of(rel):
    parts = rel.split('/')
    return '/'.join(parts[:2]) if parts[0] == 'platform' else parts[0]


def unit_of(rel):
    return os.path.splitext(rel)[0]


def scan(src):
    files = {}
    for root, _, names in os.walk(src):
        for name in names:
            if name.endswith(('.cpp', '.hpp', '.h')):
                path = os.path.join(root, name)
                files[os.path.relpath(path, src)] = path
    units, folders = {}, {}
    for rel, path in sorted(files.items()):
        here = os.path.dirname(rel)
        with open(path, errors='replace') as f:
            for line in f:
                m = INCLUDE.match(line)
                if not m:
                    continue
                inc = m.group(1)
                # A name is found beside the including file first, then from src/.
                for cand in (os.path.normpath(os.path.join(here, inc)), os.path.normpath(inc)):
                    if cand in files:
                        a, b = unit_of(rel), unit_of(cand)
                        if a != b:
                            units.setdefault(a, set()).add(b)
                        fa, fb = folder_of(rel), folder_of(cand)
                        if fa != fb:
                            folders.setdefault(fa, set()).add(fb)
                        break
    return units, folders


def circles(graph):
    """One circle through each strongly connected component that has more than one node."""
    index, low, stack, on, out, counter = {}, {}, [], set(), [], [0]
    sys.setrecursionlimit(100000)

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in sorted(graph.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop()
                on.discard(w)
                comp.append(w)
                if w == v:
                    break
            if len(comp) > 1:
                out.append(sorted(comp))

    for v in sorted(graph):
        if v not in index:
            visit(v)
    return out


def main():
    args = [a for a in sys.argv[1:] if not a.startswith('--')]
    src = args[0] if args else 'src'
    units, folders = scan(src)
    checks = [('folders', folders)]
    if '--folders' not in sys.argv:
        checks.insert(0, ('files', units))
    bad = 0
    for kind, graph in checks:
        for comp in circles(graph):
            bad += 1
            print(f'include circle among {kind}: ' + ' <-> '.join(comp))
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main())
