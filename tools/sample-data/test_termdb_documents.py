"""Checks of the term database documents: the committed ones in
resources/data/termdb are what the authored table gives, and the grown
database keeps to the identifiers the program can relate. Run by ctest
(python3 -m unittest)."""
import json
import pathlib
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
TOOL = HERE / "make-sample-dataset.py"
COMMITTED = HERE.parent.parent / "resources" / "data" / "termdb"


def run_terms(*arguments):
    return subprocess.run([sys.executable, "-B", str(TOOL), "terms", *arguments], capture_output=True, text=True)


class TermDocumentsTest(unittest.TestCase):
    def test_committed_documents_are_current(self):
        with tempfile.TemporaryDirectory() as scratch:
            out = pathlib.Path(scratch) / "termdb"
            result = run_terms("--out", str(out))
            self.assertEqual(result.returncode, 0, result.stderr)
            made = sorted(p.relative_to(out) for p in out.rglob("*") if p.is_file())
            committed = sorted(p.relative_to(COMMITTED) for p in COMMITTED.rglob("*") if p.is_file())
            self.assertEqual(made, committed)
            for name in made:
                self.assertEqual((out / name).read_bytes(), (COMMITTED / name).read_bytes(),
                                 f"{COMMITTED / name} differs from what the table gives: "
                                 f"run tools/sample-data/make-sample-dataset.py terms")

    def test_grown_database_stays_relatable(self):
        with tempfile.TemporaryDirectory() as scratch:
            out = pathlib.Path(scratch) / "grown"
            result = run_terms("--scale", "15000", "--out", str(out))
            self.assertEqual(result.returncode, 0, result.stderr)
            structures = json.loads((out / "morphidex.json").read_text(encoding="utf-8"))
            ids = [s["id"] for s in structures]
            self.assertEqual(len(ids), 14999)
            self.assertEqual(len(set(ids)), len(ids))
            self.assertTrue(all(0 < i < 15000 for i in ids))
            for name in ("part-of", "branch", "regional", "systemic", "tissue", "group"):
                document = json.loads((out / f"{name}.json").read_text(encoding="utf-8"))
                self.assertTrue(any(entry[key] for entry in document["relationships"]
                                    for key in entry if key != "id"), name)
            for language in ("ja", "pt-BR", "zh-Hans", "es-MX"):
                terms = json.loads((out / language / "MorphidexTerms.json").read_text(encoding="utf-8"))
                self.assertEqual(terms["language"], language)
                self.assertEqual(len(terms["terms"]), 14999)

    def test_check_reports_a_changed_document(self):
        with tempfile.TemporaryDirectory() as scratch:
            out = pathlib.Path(scratch) / "termdb"
            self.assertEqual(run_terms("--out", str(out)).returncode, 0)
            self.assertEqual(run_terms("--check", str(out)).returncode, 0)
            (out / "group.json").write_text("{}", encoding="utf-8")
            result = run_terms("--check", str(out))
            self.assertEqual(result.returncode, 1)
            self.assertIn("group.json", result.stderr)


if __name__ == "__main__":
    unittest.main()
