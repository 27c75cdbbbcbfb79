#!/usr/bin/env python3
"""The text extraction finds every translated literal and nothing else: a text it
missed would reach users untranslated without the packs' completeness test noticing."""
import unittest

from extract_texts import canonical, cpp_literal, decode_literal, texts_in


class TextsIn(unittest.TestCase):
    def test_finds_the_literals_of_the_three_calls(self):
        rows = [
            ('tr("Ready")', ["Ready"]),
            ('trf("Saved: {}", {path})', ["Saved: {}"]),
            ('tr_noop("Click")', ["Click"]),
            ('tr ( "spaced" )', ["spaced"]),
            ('tr("joined " "literal")', ["joined literal"]),
            ('tr("one\\n\\"two\\"\\t\\\\")', ['one\n"two"\t\\']),
            ('tr("\\xC3\\xA9\\u00e9")', ["éé"]),
            ('tr(R"(raw "text")")', ['raw "text"']),
            ('x = tr(a ? "no" : "no"); str("no"); ctr("no"); tr_noop2("no")', []),
            ('// tr("commented")\n/* tr("block") */ tr("kept")', ["kept"]),
            ("char c = '\"'; tr(\"after a quote\")", ["after a quote"]),
            ('std::string_view tr(std::string_view english);', []),
            ('"tr(\\"inside a literal\\")"', []),
        ]
        for source, expected in rows:
            with self.subTest(source=source):
                self.assertEqual(texts_in(source), expected)


class Literals(unittest.TestCase):
    def test_cpp_literal_decodes_back_to_the_same_text(self):
        for text in ["plain", 'q"b\\', "line\nbreak", "é中😀", "?? trigraph ??=", "\x01\x7f"]:
            with self.subTest(text=text):
                self.assertEqual(decode_literal(cpp_literal(text)[1:-1]), text)

    def test_canonical_pack_form(self):
        pack = {"texts": {"b": "2", "a": "é"}, "name": "N", "code": "xx", "app": "Pentilay"}
        self.assertEqual(canonical(pack).decode("utf-8"),
                         '{\n    "app": "Pentilay",\n    "code": "xx",\n    "name": "N",\n'
                         '    "texts": {\n        "a": "é",\n        "b": "2"\n    }\n}\n')


if __name__ == "__main__":
    unittest.main()
