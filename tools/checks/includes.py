#!/usr/bin/env python3
"""Checks the includes between the libraries of src/.

Two rules, from the libraries CMake describes (ringshot_libraries.json in the build tree) and the layer list
(tools/layers.txt):
  - undeclared: a file includes a header of a library that its own library does not link, directly or
    through the libraries it links;
  - wrong way: a file includes a header of a higher layer, or of another folder of its own layer (folders
    of one layer are peers), unless the layer list allows that pair with a reason.
Prints one line per fault and exits 1 when there is any.
"""
import argparse
import json
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def read_layers(path):
    layers, allowed = {}, []
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].strip() if not raw.lstrip().startswith("allow ") else raw.strip()
            if not line:
                continue
            if line.startswith("allow "):
                m = re.match(r"allow\s+(\S+)\s*->\s*(\S+)\s*:\s*(\S.*)$", line)
                if not m:
                    sys.exit(f"{path}:{number}: an allowance reads 'allow FROM -> TO: reason'")
                allowed.append((m.group(1), m.group(2)))
                continue
            for folder in line.split():
                if folder in layers:
                    sys.exit(f"{path}:{number}: {folder} is already in layer {layers[folder]}")
                layers[folder] = number  # the line number: only the order of layers matters
    return layers, allowed


def under(path, prefix):
    return path == prefix or path.startswith(prefix.rstrip("/") + "/")


def layer_of(path, layers):
    best = None
    for folder, level in layers.items():
        if under(path, folder) and (best is None or len(folder) > len(best[0])):
            best = (folder, level)
    return best


def read_libraries(path, src):
    with open(path, encoding="utf-8") as f:
        described = json.load(f)
    owner, links = {}, {}
    names = {lib["name"] for lib in described}
    for lib in described:
        name = lib["name"]
        # "$<TARGET_NAME_IF_EXISTS:x>", "$<LINK_ONLY:x>": the generator leaves these to the link step.
        linked = [re.sub(r"^\$<[A-Z_]+:(.*)>$", r"\1", d) for d in lib["links"]]
        links[name] = [d for d in linked if d in names]
        for source in lib["sources"]:
            if not source:
                continue
            full = os.path.normpath(source if os.path.isabs(source) else os.path.join(lib["dir"], source))
            rel = os.path.relpath(full, src)
            if not rel.startswith(".."):
                owner[rel] = name
    return owner, links


def header_owner(rel, owner):
    """The library a file belongs to: the one that builds it or its source file, else the one library that
    builds its folder. None for a header-only folder, or a header-only file in a folder that several
    libraries share: only the layer rule applies to those."""
    if rel in owner:
        return owner[rel]
    stem = os.path.splitext(rel)[0]
    for ext in (".cpp", ".cc", ".c"):
        if stem + ext in owner:
            return owner[stem + ext]
    folder = os.path.dirname(rel)
    libraries = {lib for path, lib in owner.items() if os.path.dirname(path) == folder}
    return libraries.pop() if len(libraries) == 1 else None


def closure(name, links):
    seen, stack = set(), [name]
    while stack:
        for dep in links.get(stack.pop(), []):
            if dep not in seen:
                seen.add(dep)
                stack.append(dep)
    return seen


def check(src, libraries, layers_path):
    layers, allowed = read_layers(layers_path)
    owner, links = read_libraries(libraries, src)
    reach = {name: closure(name, links) for name in links}
    faults, used = [], set()
    for root, _, files in os.walk(src):
        for file in sorted(files):
            if not file.endswith((".h", ".hpp", ".cpp", ".cc", ".c")):
                continue
            rel = os.path.relpath(os.path.join(root, file), src)
            lib = header_owner(rel, owner)
            here = layer_of(rel, layers)
            with open(os.path.join(root, file), encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = os.path.normpath(m.group(1))
                    if not os.path.exists(os.path.join(src, target)):
                        continue  # a header beside the file, or not ours
                    where = f"src/{rel}:{number}"
                    target_lib = header_owner(target, owner)
                    if lib and target_lib and target_lib != lib and target_lib not in reach.get(lib, set()):
                        faults.append(f"{where}: undeclared include of {target} ({target_lib}): {lib} does not link it")
                    there = layer_of(target, layers)
                    if here is None or there is None:
                        missing = rel if here is None else target
                        faults.append(f"{where}: {missing} lies in no layer of {layers_path}")
                        continue
                    if there[1] > here[1] or (there[1] == here[1] and there[0] != here[0]):
                        allowance = next(((a, b) for a, b in allowed if under(rel, a) and under(target, b)), None)
                        if allowance:
                            used.add(allowance)
                        else:
                            relation = "sits below" if there[1] > here[1] else "is a peer of"
                            faults.append(f"{where}: wrong-way include of {target}: {here[0]} {relation} {there[0]}")
    for a, b in allowed:
        if (a, b) not in used:
            faults.append(f"{layers_path}: 'allow {a} -> {b}' matches no include any more: remove it")
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--src", required=True, help="the source folder (src/)")
    parser.add_argument("--libraries", required=True, help="ringshot_libraries.json from the build tree")
    parser.add_argument("--layers", required=True, help="the layer list (tools/layers.txt)")
    args = parser.parse_args()
    faults = check(os.path.abspath(args.src), args.libraries, args.layers)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include fault(s): link the library, move the code down a layer, or (last resort) "
              f"allow the pair with a reason in {args.layers}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
