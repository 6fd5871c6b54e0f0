#!/usr/bin/env python3
"""Every relative link and picture in README.md and docs/*.md names a file
that exists, and every #anchor a heading of the file it points into.

    doc_links.py SOURCE_DIR

The README links into docs/ and the documents into one another; when a
section moves, or a heading is reworded, a link that pointed at it would
otherwise go on pointing at nothing. Anchors are the ones a Markdown
renderer derives from a heading: lower case, punctuation dropped, spaces
made hyphens, a repeated heading numbered -1, -2 and so on.
"""
import pathlib
import re
import sys

LINK = re.compile(r"!?\[([^\[\]]|\[[^\[\]]*\])*\]\(([^()\s]+)\)")
FENCE = re.compile(r"^\s*(```|~~~)")
CODE_SPAN = re.compile(r"(`+)(?:(?!\1)[^\n])+?\1")
EXTERNAL = re.compile(r"^[a-z][a-z0-9+.-]*:", re.IGNORECASE)


def prose(text):
    """The text with fenced code emptied and code spans blanked, line for
    line, so that a link's offset still gives its line."""
    lines = []
    fenced = False
    for line in text.split("\n"):
        if FENCE.match(line):
            fenced = not fenced
            lines.append("")
        else:
            lines.append("" if fenced else CODE_SPAN.sub("``", line))
    return "\n".join(lines)


def anchors(path):
    seen = {}
    found = set()
    for line in prose(path.read_text(encoding="utf-8")).split("\n"):
        match = re.match(r"^(#{1,6})\s+(.*?)\s*#*\s*$", line)
        if not match:
            continue
        heading = re.sub(r"\[([^\]]*)\]\([^)]*\)", r"\1", match.group(2))
        slug = re.sub(r"[^\w\- ]", "", heading.lower()).replace(" ", "-")
        count = seen.get(slug, 0)
        seen[slug] = count + 1
        found.add(slug if count == 0 else f"{slug}-{count}")
    return found


def main():
    root = pathlib.Path(sys.argv[1]).resolve()
    documents = [root / "README.md"] + sorted((root / "docs").glob("*.md"))
    faults = []
    links = 0
    for document in documents:
        text = prose(document.read_text(encoding="utf-8"))
        for match in LINK.finditer(text):
            target = match.group(2)
            if EXTERNAL.match(target):
                continue
            links += 1
            number = text.count("\n", 0, match.start()) + 1
            where = f"{document.relative_to(root)}:{number}: {target}"
            name, _, anchor = target.partition("#")
            path = (document.parent / name).resolve() if name else document
            if root not in path.parents:
                faults.append(f"{where}: outside the source tree")
            elif not path.is_file():
                faults.append(f"{where}: no such file")
            elif anchor and path.suffix == ".md" and anchor not in anchors(path):
                faults.append(f"{where}: no heading #{anchor} in {path.relative_to(root)}")
    for fault in faults:
        print(fault)
    print(f"{links} relative links in {len(documents)} documents, {len(faults)} broken")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
