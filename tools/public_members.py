#!/usr/bin/env python3
"""Usage: python3 tools/public_members.py src [more folders]; TOP=N lists N classes.

Public members per class in the headers under the given folders: each
declaration at the class's own brace depth in a public section (functions, data,
static constants; overloads count once each; nested types, using and friend do not)."""
import re, sys, pathlib
def strip(s):
    s = re.sub(r'//[^\n]*', '', s)
    s = re.sub(r'/\*.*?\*/', '', s, flags=re.S)
    s = re.sub(r'"(\\.|[^"\\])*"', '""', s)
    return s
res = []
for root in sys.argv[1:]:
    for p in pathlib.Path(root).rglob('*.h'):
        s = strip(p.read_text(errors='replace'))
        for m in re.finditer(r'\b(class|struct)\s+(\w+)(\s+final)?\s*(:[^{;]*)?\{', s):
            kind, name = m.group(1), m.group(2)
            i = m.end(); depth = 1; access = 'public' if kind == 'struct' else 'private'
            stmt = ''; count = 0
            while i < len(s) and depth > 0:
                c = s[i]
                if depth == 1:
                    am = re.match(r'(public|private|protected)\s*:(?!:)', s[i:])
                    if am and not stmt.strip():
                        access = am.group(1); i += am.end(); continue
                if c == '{':
                    if depth == 1: head = stmt
                    depth += 1
                elif c == '}':
                    depth -= 1
                    if depth == 1:
                        h = head.strip()
                        if access == 'public' and h and not re.match(r'(class|struct|enum|union|namespace)\b', h) and '(' in h:
                            count += 1
                        stmt = ''
                        # skip a ';' right after a function body
                        j = i + 1
                        while j < len(s) and s[j].isspace(): j += 1
                        if j < len(s) and s[j] == ';': i = j
                elif c == ';' and depth == 1:
                    h = stmt.strip()
                    if access == 'public' and h and not re.match(r'(using|friend|typedef|class|struct|enum|static_assert)\b', h):
                        count += 1
                    stmt = ''
                elif depth == 1:
                    stmt += c
                i += 1
            res.append((count, name, str(p)))
for c, n, p in sorted(res, reverse=True)[:int(__import__('os').environ.get('TOP', '10'))]:
    print(f'{c:4d} {n} ({p})')
