#!/usr/bin/env python3
"""Keeps the game's string tables in step with its code.

The template assets/lang/kelvo.pot holds every English text a player can read
(the msgid is the English itself). Its terms come from two places:
  * the code: N_("..."), TEXT_* constants, and literal English handed to the
    door (LocalizationWrapper::Caption/Translation/TranslationPlural/Shaped/
    GetTranslation, ToastNotify::SetContent);
  * the screens themselves: `kelvo gallery --list-terms FILE` writes every
    text the gallery's screens asked for (layouts build most captions).

  tools/update_translations.py [--terms FILE]   rewrite the template, and merge
        it into every assets/lang/<code>.po: translations kept, new terms added
        untranslated, terms no longer used kept as obsolete (#~) entries.
  tools/update_translations.py --check [--terms FILE]   change nothing; exit 1
        and name each term missing from the template or untranslated in a
        language, and each translation that lost a placeholder.

Typical round after adding texts:
  build/debug/kelvo gallery --check-layout --list-terms /tmp/terms.jsonl
  tools/update_translations.py --terms /tmp/terms.jsonl
  (translate the new empty msgstr entries of each .po)
"""
import argparse
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LANG_DIR = os.path.join(ROOT, "assets", "lang")
POT = os.path.join(LANG_DIR, "kelvo.pot")

CPP_STRING = r'"((?:[^"\\]|\\.)*)"'
PATTERNS = [
    re.compile(r"\bN_\(\s*" + CPP_STRING),
    re.compile(r"\bTEXT_\w+\s*=\s*" + CPP_STRING),
    re.compile(r"\bLocalizationWrapper::(?:Caption|Translation|Shaped)\(\s*[^;\"()]*(?:\([^;\"()]*\))?[^;\"()]*,\s*" + CPP_STRING),
    re.compile(r"\bGetTranslation\(\s*" + CPP_STRING),
    re.compile(r"\bSetContent\(\s*" + CPP_STRING),
]
PLURAL = re.compile(r"\b(?:TranslationPlural|GetPlural)\([^;\"]*?" + CPP_STRING + r"\s*,\s*" + CPP_STRING)
CONSTANT = re.compile(r"\b(TEXT_\w+?)(_PLURAL)?\s*=\s*" + CPP_STRING)
PLACEHOLDER = re.compile(r"\{[^{}]*\}|<sprite[^>]*>|%[-+ #0-9.]*[sdiuf%]")


def cpp_unescape(s):
    out = bytearray()
    i = 0
    raw = s.encode("utf-8")
    while i < len(raw):
        c = raw[i]
        if c != 0x5C:  # backslash
            out.append(c)
            i += 1
            continue
        n = chr(raw[i + 1])
        if n == "x":
            j = i + 2
            while j < len(raw) and chr(raw[j]) in "0123456789abcdefABCDEF" and j < i + 4:
                j += 1
            out.append(int(raw[i + 2:j], 16))
            i = j
            continue
        out += {"n": b"\n", "t": b"\t", '"': b'"', "\\": b"\\", "'": b"'"}.get(n, n.encode())
        i += 2
    return out.decode("utf-8")


def has_words(s):
    s = re.sub(r"<sprite[^>]*>", "", s)
    return any(ch.isalpha() for ch in s)


def scan_code():
    """{(msgid, plural): first place} from the game's sources."""
    found = {}
    for top in ("src",):
        for folder, _, files in os.walk(os.path.join(ROOT, top)):
            if os.sep + "debug" + os.sep in folder + os.sep or folder.endswith(os.sep + "sdk"):
                continue  # the cheat panel is a developer's tool; the ad network speaks for itself
            for name in sorted(files):
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(folder, name)
                text = open(path, encoding="utf-8").read()
                where = os.path.relpath(path, ROOT)
                constants = {}
                for m in CONSTANT.finditer(text):
                    constants.setdefault(m.group(1), {})["plural" if m.group(2) else "one"] = cpp_unescape(m.group(3))
                plural_ones = {v["one"]: v["plural"] for v in constants.values() if "one" in v and "plural" in v}
                plural_others = set(plural_ones.values())
                for m in PLURAL.finditer(text):
                    found.setdefault((cpp_unescape(m.group(1)), cpp_unescape(m.group(2))), where)
                for pattern in PATTERNS:
                    for m in pattern.finditer(text):
                        term = cpp_unescape(m.group(1))
                        if term in plural_others:
                            continue
                        key = (term, plural_ones.get(term, ""))
                        if has_words(term):
                            found.setdefault(key, where)
    return found


def po_escape(s):
    return s.replace("\\", "\\\\").replace('"', '\\"').replace("\t", "\\t").replace("\n", "\\n")


def po_unescape(s):
    return re.sub(r'\\(.)', lambda m: {"n": "\n", "t": "\t", "r": "\r"}.get(m.group(1), m.group(1)), s)


def read_po(path):
    """(header text, {(msgid, plural): [msgstr...]}, {(msgid, plural): flags}) of a PO file."""
    header, entries, flags = "", {}, {}
    if not os.path.exists(path):
        return header, entries, flags
    cur = None
    field = None
    pending_flags = ""

    def close():
        nonlocal cur
        if cur is None:
            return
        key = (cur["id"], cur["plural"])
        if cur["id"] == "":
            nonlocal header
            header = cur["str"].get(0, "")
        else:
            n = max(cur["str"].keys()) + 1 if cur["str"] else 1
            entries[key] = [cur["str"].get(i, "") for i in range(n)]
            flags[key] = cur["flags"]
        cur = None

    for line in open(path, encoding="utf-8"):
        line = line.strip()
        if line.startswith("#~"):
            line = line[2:].strip()  # an obsolete entry: read, so a term that comes back keeps its words
        if not line:
            continue
        if line.startswith("#,"):
            pending_flags = line
            continue
        if line.startswith("#"):
            continue
        m = re.match(r'(msgctxt|msgid_plural|msgid|msgstr(?:\[(\d+)\])?)\s+"(.*)"$', line)
        if m:
            kw = m.group(1)
            if kw == "msgid":
                close()
                cur = {"id": "", "plural": "", "str": {}, "flags": pending_flags}
                pending_flags = ""
            value = po_unescape(m.group(3))
            if kw == "msgid":
                field = ("id", None)
                cur["id"] += value
            elif kw == "msgid_plural":
                field = ("plural", None)
                cur["plural"] += value
            elif kw.startswith("msgstr"):
                idx = int(m.group(2)) if m.group(2) else 0
                field = ("str", idx)
                cur["str"][idx] = cur["str"].get(idx, "") + value
            continue
        if line.startswith('"') and cur is not None and field:
            value = po_unescape(line[1:-1])
            if field[0] == "str":
                cur["str"][field[1]] += value
            else:
                cur[field[0]] += value
    close()
    return header, entries, flags


def nplurals(header):
    m = re.search(r"nplurals\s*=\s*(\d+)", header)
    return int(m.group(1)) if m else 2


def write_po(path, header, terms, strings, obsolete, flags=None):
    flags = flags or {}
    out = ['msgid ""', 'msgstr ""']
    for line in header.split("\n"):
        if line:
            out.append('"' + po_escape(line + "\n") + '"')
    out.append("")
    forms = nplurals(header)
    for (term, plural), where in terms:
        if where:
            out.append("#: " + where)
        if flags.get((term, plural)):
            out.append(flags[(term, plural)])
        out.append('msgid "' + po_escape(term) + '"')
        got = strings.get((term, plural))
        if plural:
            out.append('msgid_plural "' + po_escape(plural) + '"')
            for i in range(forms):
                value = got[i] if got and i < len(got) else ""
                out.append("msgstr[%d] \"%s\"" % (i, po_escape(value)))
        else:
            out.append('msgstr "' + po_escape(got[0] if got else "") + '"')
        out.append("")
    for (term, plural), got in obsolete:
        out.append('#~ msgid "' + po_escape(term) + '"')
        if plural:
            out.append('#~ msgid_plural "' + po_escape(plural) + '"')
            for i, value in enumerate(got):
                out.append('#~ msgstr[%d] "%s"' % (i, po_escape(value)))
        else:
            out.append('#~ msgstr "' + po_escape(got[0] if got else "") + '"')
        out.append("")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out))


POT_HEADER = ("Project-Id-Version: Kelvo Sort Puzzle\nContent-Type: text/plain; charset=UTF-8\n"
              "Content-Transfer-Encoding: 8bit\nPlural-Forms: nplurals=2; plural=(n != 1);")


def languages():
    return sorted(f[:-3] for f in os.listdir(LANG_DIR) if f.endswith(".po"))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--terms", help="the file `kelvo gallery --list-terms` wrote")
    ap.add_argument("--check", action="store_true", help="change nothing; report what is missing")
    args = ap.parse_args()

    terms = scan_code()
    if args.terms:
        for line in open(args.terms, encoding="utf-8"):
            if line.strip():
                term, plural = json.loads(line)
                terms.setdefault((term, plural), "")
    _, in_template, _ = read_po(POT)

    problems = []
    if args.check:
        for key, where in sorted(terms.items()):
            if key not in in_template:
                problems.append('kelvo.pot: no msgid "%s" (%s); run tools/update_translations.py' % (po_escape(key[0]), where))
        for code in languages():
            header, strings, flags = read_po(os.path.join(LANG_DIR, code + ".po"))
            for key in sorted(in_template):
                got = strings.get(key)
                if not got or any(not s for s in got) or "fuzzy" in flags.get(key, ""):
                    problems.append('%s.po: no translation for msgid "%s"' % (code, po_escape(key[0])))
                    continue
                want = sorted(PLACEHOLDER.findall(key[0]) if not key[1] else PLACEHOLDER.findall(key[1]))
                for s in got:
                    if sorted(PLACEHOLDER.findall(s)) != want and not (key[1] and sorted(PLACEHOLDER.findall(s)) == sorted(PLACEHOLDER.findall(key[0]))):
                        problems.append('%s.po: msgid "%s" translated without its placeholders %s: "%s"'
                                        % (code, po_escape(key[0]), " ".join(want), po_escape(s)))
        for p in problems:
            print(p)
        return 1 if problems else 0

    # The template keeps every term it had that is still used, and gains the new ones.
    ordered = sorted(set(terms) | {k for k in in_template if k in terms}, key=lambda k: (k[0].lower(), k))
    listed = [(k, terms.get(k, "")) for k in ordered]
    write_po(POT, POT_HEADER, listed, {}, [])
    for code in languages():
        path = os.path.join(LANG_DIR, code + ".po")
        header, strings, flags = read_po(path)
        obsolete = [(k, v) for k, v in sorted(strings.items()) if k not in terms and any(v)]
        write_po(path, header, listed, strings, obsolete, flags)
        missing = [k for k in ordered if not strings.get(k) or not all(strings[k])]
        print("%s.po: %d terms, %d to translate" % (code, len(ordered), len(missing)))
    print("kelvo.pot: %d terms" % len(ordered))
    return 0


if __name__ == "__main__":
    sys.exit(main())
