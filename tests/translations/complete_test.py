#!/usr/bin/env python3
"""Every text of ours has a Japanese translation that keeps the text's placeholders.

Gathers the texts marked in the sources into a copy of the Japanese .ts file with the same lupdate
command as the update_translations target, so a text added or changed in the code and not yet
translated fails here, as does a translation that drops or invents a %1.
Usage: complete_test.py JA_TS LUPDATE [LUPDATE_ARGUMENT...]
"""
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree


def placeholders(text):
    return sorted(set(re.findall(r"%[1-9n]", text or "")))


# A text with a count (%n) has one form per plural of the language, each a translation.
def forms(translation):
    numerus = [form.text or "" for form in translation.iter("numerusform")]
    return numerus or [translation.text or ""]


def problems(ts_file):
    found = []
    for context in ElementTree.parse(ts_file).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = message.findtext("source")
            translation = message.find("translation")
            where = f"{name}: {source!r}"
            if translation is None or translation.get("type") in ("unfinished", "vanished"):
                found.append(f"no Japanese translation for {where}")
                continue
            for text in forms(translation):
                if not text.strip():
                    found.append(f"empty Japanese translation for {where}")
                elif placeholders(text) != placeholders(source):
                    found.append(f"placeholders differ in the translation of {where}")
    return found


def main():
    ja_ts, lupdate = sys.argv[1], sys.argv[2:]
    with tempfile.TemporaryDirectory() as folder:
        copy = f"{folder}/marquel_ja.ts"
        shutil.copy(ja_ts, copy)
        # lupdate's parser has been seen to loop for ever on some C++: better a failure.
        subprocess.run(lupdate + ["-ts", copy], check=True, stdout=subprocess.DEVNULL, timeout=120)
        found = problems(copy)
    for problem in found:
        print(problem, file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
