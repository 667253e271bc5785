#!/usr/bin/python3
"""The refusals of console/make_texts.py: each bad source fails, naming the
line and what to write instead; the forms it takes give code page 932's
bytes."""
import pathlib
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import make_texts  # noqa: E402


def read(source):
    with tempfile.TemporaryDirectory() as folder:
        path = pathlib.Path(folder) / "texts.txt"
        path.write_text(source, encoding="utf-8")
        return make_texts.read_source(path)


class Refusals(unittest.TestCase):
    def test_each_bad_source_fails_with_its_reason(self):
        cases = [
            ('kA page "〜"', "write U+FF5E ～ instead"),
            ('kA page "‖"', "write U+2225 ∥ instead"),
            ('kA page "−"', "write U+FF0D － instead"),
            ('kA page "—"', "write U+2015 ― instead"),
            ('kA page "¢"', "write U+FFE0 ￠ instead"),
            ('kA page "a\\\\b"', "unknown escape"),
            ('kA page "~"', "0x7E reads as"),
            ('kA page "😀"', "has no Shift_JIS bytes"),
            ('kA page 3 "円"', "2 bytes, but the layout needs 3: 89 7E"),
            ('kA words "円"', "say page, console or web"),
            ('kA web 2 "円"', "has no length in bytes"),
            ('kA web "〜"', "write U+FF5E ～ instead"),
            ('kA page "円"\nkA console "月"', "kA is already a text"),
            ('kA page "円"\nkB console "円"', "the same text as kA"),
            ('kA page\n', "no reading"),
            ('kA page 円', "expected a quoted piece"),
            ('    "円"', "no text before it"),
            ('yen page "円"', "expected \"NAME LIST"),
        ]
        for source, reason in cases:
            with self.subTest(source=source):
                with self.assertRaises(SystemExit) as stop:
                    read(source + "\n")
                self.assertIn(reason, str(stop.exception))
                self.assertIn("texts.txt:", str(stop.exception))

    def test_the_forms_taken_give_code_page_932_bytes(self):
        texts = read('# a note\nkA page 4 "～－"\nkB console\n    "a\\"b\\n"\n    "￥"\n')
        self.assertEqual([t.sjis for t in texts], [b"\x81\x60\x81\x7c", b'a"b\n\x81\x8f'])
        self.assertEqual(texts[0].comments, ["a note"])
        self.assertEqual(texts[1].reading, 'a"b\n￥')

    def test_the_pages_own_words_stay_out_of_the_header(self):
        texts = read('kA page 2 "円"\nkB web "時給(円)、例 1100 😀"\n')
        self.assertEqual(texts[1].reading, "時給(円)、例 1100 😀")
        made = make_texts.header(texts)
        self.assertIn("kA{", made)
        self.assertNotIn("kB", made)


if __name__ == "__main__":
    unittest.main()
