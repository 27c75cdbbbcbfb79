#!/usr/bin/env python3
"""Lists the English texts that the program shows, and checks the language packs.

Every literal passed to tr(...), trf(...) or tr_noop(...) in src/ is a text (adjacent
literals are joined, as the compiler does); comments are skipped. Each pack in
src/lang/packs/ must translate exactly these texts plus "@terms".

  extract_texts.py list                 the texts, one JSON string per line
  extract_texts.py check                every pack complete, nothing stale, placeholders kept
  extract_texts.py cpp OUTPUT           writes the texts as a C++ array (for the tests)
  extract_texts.py format [CODE...]     rewrites packs in the canonical form, adding
                                        missing texts with an empty translation
"""
import json
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SOURCES = ROOT / "src"
PACKS = ROOT / "src" / "lang" / "packs"
# Store order of the built-in packs, with their names.
BUILTIN = [
    ("cs", "Čeština"), ("de", "Deutsch"), ("es", "Español"), ("fr", "Français"),
    ("id", "Bahasa Indonesia"), ("it", "Italiano"), ("ja", "日本語"), ("ko", "한국어"),
    ("nl", "Nederlands"), ("pl", "Polski"), ("pt", "Português"), ("ro", "Română"),
    ("ru", "Русский"), ("sv", "Svenska"), ("tr", "Türkçe"), ("uk", "Українська"),
    ("vi", "Tiếng Việt"), ("zh", "中文（简体）"),
]
SYMBOLIC = ["@terms"]  # long texts whose English the program keeps apart

TOKEN = re.compile(
    r'//[^\n]*'                                 # line comment
    r'|/\*.*?\*/'                               # block comment
    r'|(?:u8)?R"([^()\\\s]{0,16})\((.*?)\)\1"'  # raw string literal
    r'|(?:u8)?"((?:[^"\\\n]|\\.)*)"'            # string literal
    r"|'(?:[^'\\\n]|\\.)*'"                     # character literal
    r'|\b(tr|trf|tr_noop)\s*\('                 # a translation call
    r'|\s+|.', re.S)
SIMPLE_ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "0": "\0", "\\": "\\", '"': '"', "'": "'", "?": "?",
                  "a": "\a", "b": "\b", "f": "\f", "v": "\v"}


def decode_literal(body):
    """The bytes a narrow C++ string literal stands for, as UTF-8 text."""
    out = bytearray()
    i = 0
    while i < len(body):
        c = body[i]
        if c != "\\":
            out += c.encode()
            i += 1
            continue
        e = body[i + 1]
        if e == "x":
            m = re.match(r"[0-9a-fA-F]+", body[i + 2:])
            out.append(int(m.group(0), 16) & 0xFF)
            i += 2 + len(m.group(0))
        elif e in "01234567":
            m = re.match(r"[0-7]{1,3}", body[i + 1:])
            out.append(int(m.group(0), 8) & 0xFF)
            i += 1 + len(m.group(0))
        elif e in "uU":
            n = 4 if e == "u" else 8
            out += chr(int(body[i + 2:i + 2 + n], 16)).encode()
            i += 2 + n
        else:
            out += SIMPLE_ESCAPES[e].encode()
            i += 2
    return out.decode("utf-8")


def texts_in(source):
    """The literal first arguments of the translation calls in one source text."""
    found = []
    call = False  # just read "tr(": the literals that follow are the text
    pieces = None
    for m in TOKEN.finditer(source):
        token = m.group(0)
        if m.group(4) is not None:
            call, pieces = True, []
            continue
        if token.isspace() or token.startswith("//") or token.startswith("/*"):
            continue
        if call and m.group(2) is not None:
            pieces.append(m.group(2))
            continue
        if call and m.group(3) is not None:
            pieces.append(decode_literal(m.group(3)))
            continue
        if call and pieces:
            found.append("".join(pieces))
        call, pieces = False, None
    return found


def program_texts():
    texts = set()
    for path in sorted(SOURCES.rglob("*")):
        if path.suffix in (".h", ".cpp") and path.is_file():
            texts.update(texts_in(path.read_text(encoding="utf-8")))
    return sorted(texts)


def refuse_repeated_keys(pairs):
    keys = [k for k, _ in pairs]
    repeated = {k for k in keys if keys.count(k) > 1}
    if repeated:
        raise ValueError("repeated keys: " + ", ".join(sorted(repeated)))
    return dict(pairs)


def read_pack(path):
    return json.loads(path.read_text(encoding="utf-8"), object_pairs_hook=refuse_repeated_keys)


def canonical(pack):
    """The exact bytes of a pack that the program writes itself."""
    ordered = {"app": pack["app"], "code": pack["code"], "name": pack["name"],
               "texts": dict(sorted(pack["texts"].items()))}
    return (json.dumps(ordered, indent=4, ensure_ascii=False) + "\n").encode("utf-8")


def placeholders(text):
    return text.count("{}")


def check():
    wanted = set(program_texts()) | set(SYMBOLIC)
    problems = []
    for code, name in BUILTIN:
        path = PACKS / f"{code}.json"
        try:
            pack = read_pack(path)
        except (OSError, ValueError) as error:
            problems.append(f"{code}: {error}")
            continue
        if path.read_bytes() != canonical(pack):
            problems.append(f"{code}: not in the canonical form (run tools/extract_texts.py format {code})")
        if (pack.get("app"), pack.get("code"), pack.get("name")) != ("Pentilay", code, name):
            problems.append(f"{code}: app, code or name wrong")
        texts = pack.get("texts", {})
        for text in sorted(wanted - texts.keys()):
            problems.append(f"{code}: missing {json.dumps(text, ensure_ascii=False)}")
        for text in sorted(texts.keys() - wanted):
            problems.append(f"{code}: no longer used {json.dumps(text, ensure_ascii=False)}")
        for text in sorted(wanted & texts.keys()):
            if not texts[text]:
                problems.append(f"{code}: empty translation of {json.dumps(text, ensure_ascii=False)}")
            elif placeholders(texts[text]) != placeholders(text):
                problems.append(f"{code}: placeholders differ in {json.dumps(text, ensure_ascii=False)}")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


def cpp_literal(text):
    out = []
    for byte in text.encode("utf-8"):
        ch = chr(byte)
        out.append(ch if 0x20 <= byte < 0x7F and ch not in '"\\?' else "\\%03o" % byte)
    return '"' + "".join(out) + '"'


def write_cpp(output):
    lines = ["// Generated by tools/extract_texts.py: the English texts of the program.",
             "#include <string_view>",
             "#include <vector>",
             "namespace pentilay::testing {",
             "extern const std::vector<std::string_view> program_texts;",
             "const std::vector<std::string_view> program_texts{"]
    lines += [f"    std::string_view({cpp_literal(t)}, {len(t.encode('utf-8'))})," for t in program_texts()]
    lines += ["};", "} // namespace pentilay::testing", ""]
    text = "\n".join(lines)
    path = pathlib.Path(output)
    if not path.exists() or path.read_text(encoding="utf-8") != text:
        path.write_text(text, encoding="utf-8")
    return 0


def format_packs(codes):
    wanted = set(program_texts()) | set(SYMBOLIC)
    names = dict(BUILTIN)
    for code in codes or names:
        path = PACKS / f"{code}.json"
        pack = read_pack(path) if path.exists() else {"app": "Pentilay", "code": code, "name": names[code], "texts": {}}
        for text in wanted - pack["texts"].keys():
            pack["texts"][text] = ""
        path.write_bytes(canonical(pack))
    return 0


def main(argv):
    if argv[1:2] == ["list"]:
        for text in program_texts():
            print(json.dumps(text, ensure_ascii=False))
        return 0
    if argv[1:2] == ["check"]:
        return check()
    if argv[1:2] == ["cpp"] and len(argv) == 3:
        return write_cpp(argv[2])
    if argv[1:2] == ["format"]:
        return format_packs(argv[2:])
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
