#!/usr/bin/env python3
"""Writes the hostile corpus: answers that pass the 8 MiB body cap but are built to cost memory
when read. One file per case in DIR; each case's name says its shape.
Usage: bench/hostile_feeds.py DIR"""
import os
import sys

CAP = 8 << 20  # the body cap
HEAD = '<?xml version="1.0" encoding="UTF-8"?>\n'


def rss(items, doctype=""):
    return (HEAD + doctype + '<rss version="2.0"><channel><title>F</title>' + items +
            "</channel></rss>")


def quadratic(entity_size, references):
    """One entity referenced many times in one title: small on the wire, large once expanded."""
    doctype = '<!DOCTYPE rss [<!ENTITY a "' + "x" * entity_size + '">]>'
    return rss("<item><title>" + "&a;" * references + "</title></item>", doctype)


def nested_quadratic(levels, fan_out, references):
    """Entities of entities, each ten of the one before, referenced in one title."""
    doctype = '<!DOCTYPE rss [<!ENTITY e0 "' + "x" * 40 + '">'
    for n in range(1, levels):
        doctype += "<!ENTITY e%d \"%s\">" % (n, ("&e%d;" % (n - 1)) * fan_out)
    doctype += "]>"
    return rss("<item><title>" + ("&e%d;" % (levels - 1)) * references + "</title></item>",
               doctype)


def filled(prefix, unit, suffix):
    """prefix, then unit as often as fits under the cap, then suffix."""
    count = (CAP - len(prefix.encode()) - len(suffix.encode())) // len(unit.encode())
    return prefix + unit * count + suffix


def giant_title():
    return filled(HEAD + '<rss version="2.0"><channel><item><title>', "衆院予算委で補正予算案を可決",
                  "</title><link>http://x.jp/</link></item></channel></rss>")


def one_line():
    return filled(HEAD.rstrip("\n") + '<rss version="2.0"><channel>',
                  "<item><title>T</title><link>http://x.jp/a</link></item>", "</channel></rss>")


def wide():
    return filled(HEAD + '<rss version="2.0"><channel>', "<a/>", "</channel></rss>")


def deep():
    return HEAD + '<rss version="2.0"><channel>' + "<a>" * ((CAP - 100) // 3)


def deep_html():
    return "<!doctype html><html><head><title>T</title></head><body>" + "<div>" * (
        (CAP - 100) // 5)


def html_giant_title():
    return filled("<!doctype html><html><head><title>", "衆院予算委で補正予算案を可決",
                  "</title></head><body></body></html>")


CASES = {
    "quadratic-4000x30000.xml": lambda: quadratic(4000, 30000),
    "quadratic-4000x300000.xml": lambda: quadratic(4000, 300000),
    "quadratic-4000x2000000.xml": lambda: quadratic(4000, 2000000),
    "quadratic-just-under.xml": lambda: quadratic(4000, (CAP - 4096) // 4000),
    "quadratic-nested.xml": lambda: nested_quadratic(3, 10, 1000000),
    "giant-title.xml": giant_title,
    "one-line.xml": one_line,
    "wide.xml": wide,
    "deep.xml": deep,
    "deep.html": deep_html,
    "giant-title.html": html_giant_title,
}

if __name__ == "__main__":
    os.makedirs(sys.argv[1], exist_ok=True)
    for name, make in CASES.items():
        with open(os.path.join(sys.argv[1], name), "wb") as out:
            data = make().encode()
            assert len(data) <= CAP, name
            out.write(data)
