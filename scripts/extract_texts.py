#!/usr/bin/env python3
"""Lists every text the player reads into data/i18n/texts.pot, gettext's template: the
"text" fields of the screen layouts (data/ui) and the string literals the code hands to the
popups, toasts, wait overlay and labels. The English text is the msgid.

  scripts/extract_texts.py            rewrite the template
  scripts/extract_texts.py --check    fail when the template is not up to date
  scripts/extract_texts.py --missing  list, per language, the texts its .po lacks (fails if any)

A literal shown some other way is marked in the code with N_("..."). A text built at run time
is a template for Catalogue::Format, its pieces written "{0}", "{1}" and so on.
"""
import json
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
POT = ROOT / "data" / "i18n" / "texts.pot"
# Calls whose string arguments are shown to the player.
CALLS = re.compile(r"\b(ShowMessage|ShowStandardMessage|ShowQuestionMessage|ShowClickLock|SetText|ShowToast|Format|N_)\s*\(")
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"(?:\s*"((?:[^"\\\n]|\\.)*)")*')
PIECE = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def is_words(text):
    """Numbers and counters written into a layout as samples are not texts to translate."""
    return re.search(r"[A-Za-z]{2}", re.sub(r"\[[^\]]*\]|:credit:", "", text)) is not None


def layout_texts():
    for path in sorted((ROOT / "data" / "ui").rglob("*.json")):
        def walk(node):
            if isinstance(node, dict):
                for key, value in node.items():
                    if key == "text" and isinstance(value, str):
                        yield value
                    else:
                        yield from walk(value)
            elif isinstance(node, list):
                for item in node:
                    yield from walk(item)
        for text in walk(json.loads(path.read_text(encoding="utf-8"))):
            if is_words(text):
                yield text, path.relative_to(ROOT).as_posix()


def call_arguments(source, start):
    depth, i = 1, start
    while i < len(source) and depth:
        c = source[i]
        if c == '"':
            i = source.index('"', i + 1) if '\\' not in source[i:source.find('"', i + 1)] else skip_string(source, i)
        elif c == "(":
            depth += 1
        elif c == ")":
            depth -= 1
        i += 1
    return source[start:i - 1]


def skip_string(source, i):
    i += 1
    while source[i] != '"':
        i += 2 if source[i] == "\\" else 1
    return i


def code_texts():
    for path in sorted((ROOT / "src").rglob("*.cpp")):
        if "platform" in path.parts:
            continue
        source = path.read_text(encoding="utf-8")
        for call in CALLS.finditer(source):
            arguments = call_arguments(source, call.end())
            for literal in LITERAL.finditer(arguments):
                # A piece of a text built at run time never reaches a label as it stands.
                before = arguments[:literal.start()].rstrip()[-1:]
                after = arguments[literal.end():].lstrip()[:1]
                if "+" in (before, after):
                    continue
                joined = "".join(PIECE.findall(literal.group(0)))  # neighbouring literals are one
                text = bytes(joined, "utf-8").decode("unicode_escape").encode("latin-1").decode("utf-8")
                if is_words(text):
                    yield text, path.relative_to(ROOT).as_posix()


def quote(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n").replace("\t", "\\t") + '"'


def template():
    seen = {}
    for text, where in list(layout_texts()) + list(code_texts()):
        seen.setdefault(text, [])
        if where not in seen[text]:
            seen[text].append(where)
    lines = ['# The texts the player reads, in English; made by scripts/extract_texts.py.',
             'msgid ""', 'msgstr ""', '"Content-Type: text/plain; charset=UTF-8\\n"', '']
    for text, places in seen.items():
        lines += ["#: " + " ".join(places), "msgid " + quote(text), 'msgstr ""', ""]
    return "\n".join(lines)


def entries(path):
    """msgid -> msgstr, both as quoted in the file (continued lines joined)."""
    found, current, target = {}, None, None
    for line in path.read_text(encoding="utf-8").splitlines():
        if line.startswith("msgid "):
            current, target = [line[6:], None], 0
        elif line.startswith("msgstr ") and current is not None:
            current[1], target = line[7:], 1
            found[current[0]] = current
        elif line.startswith('"') and current is not None and target is not None:
            current[target] = current[target][:-1] + line[1:]
    found.pop('""', None)
    return {key: value[1] for key, value in found.items()}


def msgids(path):
    return set(entries(path))


def placeholders(quoted):
    return sorted(re.findall(r"\{\d{1,2}\}", quoted))


def main():
    fresh = template()
    if "--check" in sys.argv:
        if not POT.exists() or POT.read_text(encoding="utf-8") != fresh:
            print("data/i18n/texts.pot is out of date: run scripts/extract_texts.py")
            return 1
        return 0
    if "--missing" in sys.argv:
        wanted, complete = msgids(POT), True
        for po in sorted(POT.parent.glob("*.po")):
            translated = entries(po)
            lacking = sorted(wanted - set(translated))
            print(f"{po.name}: {len(lacking)} of {len(wanted)} texts missing")
            for text in lacking:
                print("  " + text)
            # A template's translation fills the same pieces, or the game shows it in English.
            misfilled = sorted(text for text, shown in translated.items()
                               if text in wanted and shown != '""' and placeholders(shown) != placeholders(text))
            for text in misfilled:
                print(f"  {text}: the translation's placeholders are not the text's")
            complete = complete and not lacking and not misfilled
        return 0 if complete else 1
    POT.write_text(fresh, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
