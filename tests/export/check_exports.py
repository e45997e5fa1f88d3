"""boxindex export, read back by the tools each format is meant for: CSV by Python's csv
module, JSON by json.tool, the DAT by xmllint with its checksums against sha1sum's (of the
image file for an image, of each file for a folder given as a diskette), the
page by an HTML parser. Every text must come back exactly: CP437 box drawing, a quote, a
comma, a line break, < and &.

Usage: check_exports.py BOXINDEX CATALOGUE_MAKE WORK_DIR"""
import csv
import hashlib
import html
import html.parser
import io
import json
import os
import shutil
import subprocess
import sys
import unittest
import xml.etree.ElementTree as ElementTree
import zipfile
import zlib

from catalogue_fill import Catalogue

BOXINDEX, CATALOGUE_MAKE, WORK = sys.argv[1:4]
del sys.argv[1:4]

# A DOS line break, as a FILE_ID.DIZ holds it.
TRICKY = 'Box \u2554\u2550\u2557 "best", cheap\r\nline two <b> & caf\u00e9 \u2591\u2592\u2593'
SCRIPT = "<script>alert(1)</script>"
# A label reaches the DAT, which holds no descriptions: the same characters through it.
LABEL = 'GAMES & <MORE> "best", \u2554\u2550\u2557\nline two'

DEEP_EXE = b"MZ" + bytes(4000)


def art_zip():
    """An archive whose FILE_ID.DIZ, in CP437, holds the text to give back."""
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as archive:
        archive.writestr("ART.EXE", b"MZ art")
        archive.writestr("FILE_ID.DIZ", TRICKY.encode("cp437"))
    return buffer.getvalue()


def deep_zip():
    """An archive with a program and the description it carries."""
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as archive:
        archive.writestr("DEEP.EXE", DEEP_EXE)
        archive.writestr("FILE_ID.DIZ", "From the archive")
    return buffer.getvalue()


FOLDER_FILES = {
    "ART.ZIP": art_zip(),
    "PLAIN.EXE": b"MZ" + bytes(range(256)),
    "R&D, notes.txt": b"a long name with a comma",
    "SUB/DEEP.ZIP": deep_zip(),
}
# path -> the description shown, for each file that has one
DESCRIBED = {"ART.ZIP": TRICKY, "SUB/DEEP.ZIP": "From the archive", "PAGE.HTM": SCRIPT}


def run(*words, check=True, quiet_stdout=False):
    done = subprocess.run([BOXINDEX, *words], capture_output=True)
    if check and (done.returncode != 0 or done.stderr or (done.stdout and not quiet_stdout)):
        raise AssertionError("boxindex %s: status %d, %r" % (" ".join(words), done.returncode, done.stderr))
    return done


def read(path):
    with open(path, "rb") as file:
        return file.read()


def sha1sums(folder):
    """sha1sum's own figures for every file under folder, by path on the volume."""
    names = sorted(os.path.relpath(os.path.join(root, name), folder)
                   for root, _, files in os.walk(folder) for name in files)
    out = subprocess.run(["sha1sum", "--", *names], cwd=folder, capture_output=True, check=True, text=True).stdout
    return {line[42:]: line[:40] for line in out.splitlines()}


class Exports(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        shutil.rmtree(WORK, ignore_errors=True)
        os.makedirs(WORK)
        cls.folder = os.path.join(WORK, "SW9")
        for path, content in FOLDER_FILES.items():
            os.makedirs(os.path.dirname(os.path.join(cls.folder, path)), exist_ok=True)
            with open(os.path.join(cls.folder, path), "wb") as file:
                file.write(content)
        cls.catalogue = os.path.join(WORK, "box.db")
        # The folder as boxindex add reads it, its archives' descriptions in CP437: its
        # checksums, the members and descriptions of its archives; a list through lists;
        # a second volume, with a label no folder has, through SQL.
        run("add", "--quiet", "--charset", "cp437", cls.catalogue, cls.folder, quiet_stdout=True)
        # A real diskette image beside it, made by mtools.
        cls.image = os.path.join(WORK, "SW11.IMG")
        readme = os.path.join(WORK, "README.TXT")
        with open(readme, "wb") as file:
            file.write(b"Read me first\r\n")
        subprocess.run(["mformat", "-C", "-f", "1440", "-v", "SW11", "-i", cls.image, "::"], check=True)
        subprocess.run(["mcopy", "-i", cls.image, readme, "::README.TXT"], check=True)
        run("add", "--quiet", cls.catalogue, cls.image, quiet_stdout=True)
        catalogue = Catalogue(CATALOGUE_MAKE, cls.catalogue, existing=True)
        labelled = catalogue.add_volume("SW10", "images/SW10.img", label=LABEL, serial=0x1A2B3C4D,
                                        file_system="FAT12")
        catalogue.add_file(labelled, "PAGE.HTM", 77)
        catalogue.close()
        extra = os.path.join(WORK, "EXTRA.LST")
        with open(extra, "wb") as file:
            file.write(b"PAGE.HTM           77  03-17-87  " + SCRIPT.encode() + b"\r\n")
        run("lists", "--layout", "pcboard", cls.catalogue, extra, quiet_stdout=True)
        cls.files = len(FOLDER_FILES) + 2

    def export(self, format, *options):
        out = os.path.join(WORK, "out." + format + "".join(options))
        run("export", *options, self.catalogue, format, out)
        with open(out, "rb") as file:
            return out, file.read()

    def test_csv_reads_back_with_pythons_csv_module(self):
        _, data = self.export("csv")
        self.assertFalse(data.startswith(b"\xef\xbb\xbf"))
        self.assertTrue(data.endswith(b"\r\n"))
        rows = list(csv.DictReader(io.StringIO(data.decode("utf-8"), newline="")))
        self.assertEqual(len(rows), self.files)
        for row in rows:
            self.assertEqual(row["description"], DESCRIBED.get(row["path"], ""), row["path"])
        by_path = {row["path"]: row for row in rows}
        self.assertEqual(set(by_path), set(FOLDER_FILES) | {"PAGE.HTM", "README.TXT"})
        self.assertEqual(by_path["PAGE.HTM"]["label"], LABEL)
        self.assertEqual(by_path["PAGE.HTM"]["serial"], "1A2B-3C4D")
        self.assertEqual(by_path["SUB/DEEP.ZIP"]["members"], "2")
        self.assertEqual(by_path["SUB/DEEP.ZIP"]["description_kind"], "archive")
        self.assertEqual(by_path["ART.ZIP"]["description_source"], "FILE_ID.DIZ")
        self.assertEqual(by_path["PAGE.HTM"]["description_source"], "EXTRA.LST")
        self.assertEqual(by_path["ART.ZIP"]["sha1"], sha1sums(self.folder)["ART.ZIP"])

    def test_json_passes_json_tool_and_gives_every_text_back(self):
        out, data = self.export("json")
        subprocess.run([sys.executable, "-m", "json.tool", out], check=True, capture_output=True)
        document = json.loads(data.decode("utf-8"))
        self.assertEqual(document["catalogue"], "box")
        files = {file["path"]: file for volume in document["volumes"] for file in volume["files"]}
        self.assertEqual(len(files), self.files)
        for path, file in files.items():
            shown = file["description"]["text"] if file["description"] else ""
            self.assertEqual(shown, DESCRIBED.get(path, ""), path)
        # Every candidate with its source, the chosen first.
        self.assertEqual([(d["text"], d["source"]) for d in files["ART.ZIP"]["descriptions"]],
                         [(TRICKY, {"kind": "archive", "name": "FILE_ID.DIZ"})])
        self.assertEqual([(d["text"], d["source"]) for d in files["PAGE.HTM"]["descriptions"]],
                         [(SCRIPT, {"kind": "list", "name": "EXTRA.LST"})])
        self.assertEqual([(m["path"], m["size"], m["crc32"]) for m in files["SUB/DEEP.ZIP"]["members"]],
                         [("DEEP.EXE", len(DEEP_EXE), "%08x" % zlib.crc32(DEEP_EXE)),
                          ("FILE_ID.DIZ", 16, "%08x" % zlib.crc32(b"From the archive"))])

    def test_json_lines_are_one_object_a_file(self):
        out, data = self.export("json", "--lines")
        subprocess.run([sys.executable, "-m", "json.tool", "--json-lines", out], check=True, capture_output=True)
        objects = [json.loads(line) for line in data.decode("utf-8").splitlines()]
        self.assertEqual(len(objects), self.files)
        page = next(o for o in objects if o["path"] == "PAGE.HTM")
        self.assertEqual(page["volume"]["label"], LABEL)
        art = next(o for o in objects if o["path"] == "ART.ZIP")
        self.assertEqual((art["volume"]["name"], art["description"]["text"]), ("SW9", TRICKY))

    def test_dat_is_well_formed_and_its_checksums_are_sha1sums(self):
        out, _ = self.export("dat")
        subprocess.run(["xmllint", "--noout", "--nonet", out], check=True)
        root = ElementTree.parse(out).getroot()
        games = {game.get("name"): game for game in root.iter("game")}
        self.assertEqual(set(games), {"SW9", "SW10", "SW11"})
        self.assertEqual(games["SW10"].find("description").text, LABEL)
        # An image is one rom: the image file, as a published DAT of diskettes gives it.
        image_sha1 = subprocess.run(["sha1sum", "--", self.image], capture_output=True, check=True,
                                    text=True).stdout[:40]
        image = read(self.image)
        self.assertEqual([rom.attrib for rom in games["SW11"].iter("rom")],
                         [{"name": "SW11.IMG", "size": str(len(image)), "crc": "%08x" % zlib.crc32(image),
                           "md5": hashlib.md5(image).hexdigest(), "sha1": image_sha1}])
        self.assertEqual([rom.get("name") for rom in games["SW10"].iter("rom")], ["SW10.img"])
        # A folder has no image file: each of its files is a rom.
        sums = sha1sums(self.folder)
        roms = {rom.get("name"): rom for rom in games["SW9"].iter("rom")}
        self.assertEqual(set(roms), set(sums))
        for name, rom in roms.items():
            self.assertEqual(rom.get("sha1"), sums[name], name)
            self.assertEqual(int(rom.get("size")), len(FOLDER_FILES[name]), name)

    def test_page_shows_every_text_as_text(self):
        _, data = self.export("html")
        page = data.decode("utf-8")
        self.assertEqual(page.count("<script"), 1)  # the page's own

        class Cells(html.parser.HTMLParser):
            def __init__(self):
                super().__init__(convert_charrefs=True)
                self.cells, self.depth = [], 0

            def handle_starttag(self, tag, attributes):
                if tag == "td" and ("class", "desc") in attributes:
                    self.cells.append("")
                    self.depth = 1
                elif self.depth and tag == "td":
                    self.depth = 0

            def handle_endtag(self, tag):
                if tag == "td":
                    self.depth = 0

            def handle_data(self, text):
                if self.depth:
                    self.cells[-1] += text

        cells = Cells()
        cells.feed(page)
        self.assertEqual(sorted(cells.cells), sorted([DESCRIBED.get(path, "") for path in [*FOLDER_FILES, "PAGE.HTM", "README.TXT"]]))
        self.assertIn("<h2>" + html.escape(LABEL) + "</h2>", page)


class Refusals(unittest.TestCase):
    """Each refusal is one line naming the file and the cause, status 1, nothing changed."""

    @classmethod
    def setUpClass(cls):
        cls.work = os.path.join(WORK, "refusals")
        os.makedirs(cls.work, exist_ok=True)
        cls.catalogue = os.path.join(cls.work, "box.db")
        # An image the catalogue names: an export written over it would lose the diskette.
        catalogue = Catalogue(CATALOGUE_MAKE, cls.catalogue)
        catalogue.add_volume("SW1", "SW1.img", file_system="FAT12")
        catalogue.close()
        with open(os.path.join(cls.work, "SW1.img"), "wb") as file:
            file.write(b"\xeb\x3c\x90 the diskette")
        os.symlink("box.db", os.path.join(cls.work, "link.db"))
        with open(os.path.join(cls.work, "notes.txt"), "w") as file:
            file.write("not a catalogue\n")

    def test_refusals(self):
        work = self.work
        cases = [
            (["export", "box.db", "csv", "box.db"], "cannot create box.db: it is the catalogue file box.db"),
            (["export", "box.db", "dat", "./box.db"], "cannot create ./box.db: it is the catalogue file box.db"),
            (["export", "box.db", "json", "link.db"], "cannot create link.db: it is the catalogue file box.db"),
            (["export", "box.db", "csv", "SW1.img"], "cannot create SW1.img: it is the image file SW1.img"),
            (["export", "box.db", "index", "./SW1.img"], "cannot create ./SW1.img: it is the image file SW1.img"),
            (["export", "box.db", "pdf", "out"], "unknown export format pdf: html, csv, json, dat or index"),
            (["export", "--charset", "cp437", "box.db", "csv", "out"], "csv is written in UTF-8 only, not cp437"),
            (["export", "--lines", "box.db", "csv", "out"], "--lines is an option of the json format only"),
            (["export", "missing.db", "html", "out"], "cannot open missing.db: No such file or directory"),
            (["export", "notes.txt", "html", "out"], "cannot open notes.txt: not a boxindex catalogue"),
            (["export", "box.db", "html", "no/such/out"], "cannot create no/such/out: No such file or directory"),
            (["export", "box.db", "html", "/dev/full"], "cannot write /dev/full: No space left on device"),
        ]
        before = {name: read(os.path.join(work, name)) for name in ("box.db", "notes.txt", "SW1.img")}
        for words, message in cases:
            with self.subTest(words=words):
                done = subprocess.run([BOXINDEX, *words], cwd=work, capture_output=True)
                self.assertEqual((done.returncode, done.stderr.decode()), (1, "boxindex: " + message + "\n"))
                self.assertFalse(os.path.exists(os.path.join(work, "out")))
        self.assertEqual(before, {name: read(os.path.join(work, name)) for name in before})

    def test_the_catalogues_journal_is_part_of_it(self):
        # A journal left by a killed writer holds what rolls the catalogue back.
        work = os.path.join(self.work, "journal")
        os.makedirs(work)
        Catalogue(CATALOGUE_MAKE, os.path.join(work, "box.db")).close()
        for journal in ("box.db-journal", "box.db-wal"):
            with self.subTest(journal=journal):
                with open(os.path.join(work, journal), "wb") as file:
                    file.write(b"rollback")
                done = subprocess.run([BOXINDEX, "export", "box.db", "csv", journal], cwd=work, capture_output=True)
                self.assertEqual((done.returncode, done.stderr.decode()),
                                 (1, "boxindex: cannot create %s: it is the catalogue's journal file %s\n"
                                  % (journal, journal)))
                self.assertEqual(read(os.path.join(work, journal)), b"rollback")
                os.remove(os.path.join(work, journal))

    def test_charset_utf8_is_taken(self):
        done = subprocess.run([BOXINDEX, "export", "--charset", "UTF-8", "box.db", "csv", "ok.csv"], cwd=self.work,
                              capture_output=True)
        self.assertEqual((done.returncode, done.stderr), (0, b""))


if __name__ == "__main__":
    unittest.main(verbosity=2)
