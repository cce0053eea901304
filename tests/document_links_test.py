"""Fails when README.md or a document in docs/ names what is not there: a relative link or image
whose file, folder or heading is missing, or a path in backticks that is not in the tree.

A path in backticks is checked when it has a '/' and its first part is at the top level of the
tree (build folders excepted), or when it is a bare file name with a source extension, which must
be found somewhere in the tree. Anything else (absolute, ~/, build*/, an install prefix's share/,
the game's sfx/) lies outside the tree. A word in capitals stands for any name (GAME.txt).

usage: document_links_test.py ROOT"""
import fnmatch
import os
import re
import sys

ROOT = sys.argv[1]
SOURCE_EXTENSIONS = (".cpp", ".h", ".sh", ".py", ".mjs", ".cmake", ".md")
LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)\)|<img\s[^>]*src=\"([^\"]+)\"")
CODE = re.compile(r"`([^`]+)`")
PATH_WORD = re.compile(r"[\w.~/*-]+")
PLACEHOLDER = re.compile(r"[A-Z][A-Z0-9_]{2,}")


def is_build_folder(name):
    return name == "build" or name.startswith("build-")


def tree_files():
    for folder, folders, files in os.walk(ROOT):
        folders[:] = [f for f in folders if not f.startswith(".") and not is_build_folder(f)]
        for name in files + folders:
            yield os.path.relpath(os.path.join(folder, name), ROOT)


TREE = set(tree_files())
TOP = {path for path in TREE if os.sep not in path}


def exists(path):
    """A path of the tree, with a word in capitals, or a *, standing for any name."""
    path = os.path.normpath(path)
    return path in TREE or fnmatch.filter(TREE, PLACEHOLDER.sub("*", path)) != []


def heading_anchors(document):
    """The anchors of a document's headings, as GitHub makes them."""
    with open(document, encoding="utf-8") as text:
        headings = re.findall(r"^#+ (.+)$", text.read(), re.M)
    return {re.sub(r"[^\w\- ]", "", h.strip().lower()).replace(" ", "-") for h in headings}


def link_faults(document, target):
    if re.match(r"[a-z]+:", target):
        return []
    path, _, anchor = target.partition("#")
    linked = os.path.normpath(os.path.join(os.path.dirname(document), path)) if path else document
    if not os.path.exists(linked):
        return [f"link to {target}: no such file"]
    if anchor and linked.endswith(".md") and anchor not in heading_anchors(linked):
        return [f"link to {target}: no such heading"]
    return []


def path_fault(word):
    word = word.rstrip(".,:;")
    if word.startswith("./"):
        word = word[2:]
    first = word.split("/")[0]
    if "/" in word:
        checked = first in TOP and not is_build_folder(first)
    else:  # a file name, not an extension alone
        checked = word.endswith(SOURCE_EXTENSIONS) and not word.startswith(".")
    if not checked:
        return None
    found = exists(word) if "/" in word else any(
        fnmatch.fnmatch(os.path.basename(p), PLACEHOLDER.sub("*", word)) for p in TREE)
    return None if found else f"path {word}: not in the tree"


def faults(document):
    with open(document, encoding="utf-8") as text:
        body = text.read()
    prose = re.sub(r"^(    |\t).*$", "", body, flags=re.M)  # code blocks are commands, not claims
    found = []
    for match in LINK.finditer(CODE.sub("", prose)):
        found += link_faults(document, match.group(1) or match.group(2))
    for span in CODE.findall(prose):
        for word in PATH_WORD.findall(span):
            fault = path_fault(word)
            if fault:
                found.append(fault)
    return found


docs = os.path.join(ROOT, "docs")
documents = [os.path.join(ROOT, "README.md")] + sorted(
    os.path.join(docs, name) for name in os.listdir(docs) if name.endswith(".md"))
broken = [f"{os.path.relpath(d, ROOT)}: {fault}" for d in documents for fault in faults(d)]
if broken:
    print("\n".join(broken))
    sys.exit(f"{len(broken)} broken links or paths in the documents")
print(f"every link and path of {len(documents)} documents is there")
