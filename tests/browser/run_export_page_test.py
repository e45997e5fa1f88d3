"""The web page boxindex exports, in a real browser: catalogues the example box (its
two diskettes, the example list and one of the test's own) and makes a catalogue of
10,000 files, exports both as pages, and has export_page_test.mjs drive Chromium
through them. Skips (status 77) with a line saying why only where no browser can run.

Usage: run_export_page_test.py BOXINDEX CATALOGUE_MAKE WORK_DIR"""
import json
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "export"))
from catalogue_fill import Catalogue  # noqa: E402

BOXINDEX, CATALOGUE_MAKE, WORK = sys.argv[1:4]
ROOT = os.path.join(HERE, "..", "..")
EXAMPLES = os.path.join(ROOT, "examples", "diskettes")

# A list of the test's own, in the example list's PCBoard layout and in CP437: markup,
# accents and line art, as the page must show them.
EXTRA = [
    ("README", 170, b"<script>alert(1)</script>", "<script>alert(1)</script>"),
    ("GAMES.TXT", 93, b"Jeux de caf\x82 et d'\x82checs", "Jeux de caf\u00e9 et d'\u00e9checs"),
    ("UNPACK.C", 70, b"\xc9\xcd\xcd\xbb C source \xc8\xcd\xcd\xbc",
     "\u2554\u2550\u2550\u2557 C source \u255a\u2550\u2550\u255d"),
]


def extra_list(path):
    with open(path, "wb") as file:
        for name, size, description, _ in EXTRA:
            file.write(b"%-12s%9d  03-17-87  %s\r\n" % (name.encode(), size, description))


def skip(reason):
    print("skipped: " + reason)
    sys.exit(77)


def export_page(catalogue, page):
    subprocess.run([BOXINDEX, "export", catalogue, "html", page], check=True)


def example_box():
    """The example box as boxindex catalogues it: its two diskettes from their folders
    with the members of their archives, the example list and the test's own."""
    catalogue_path = os.path.join(WORK, "example-box.db")
    extra = os.path.join(WORK, "EXTRA.LST")
    extra_list(extra)
    for words in (["add", "--quiet", catalogue_path, "examples/diskettes/SW7", "examples/diskettes/SW8"],
                  ["lists", "--layout", "pcboard", catalogue_path, "examples/PCBFILES.LST", extra]):
        subprocess.run([BOXINDEX, *words], cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
    files = []
    for name in ("SW7", "SW8"):
        folder = os.path.join(EXAMPLES, name)
        files += [os.path.relpath(os.path.join(root, file), folder)
                  for root, _, names in os.walk(folder) for file in names]
    page = os.path.join(WORK, "example-box.html")
    export_page(catalogue_path, page)
    case = {
        "files": files,
        "searches": [
            {"query": "labeler", "shows": ["LABELER.ARC"]},                 # a name
            {"query": "diskcat.doc", "shows": ["DISKCAT.ZIP"], "opens": ["DISKCAT.ZIP"]},  # a member
            {"query": "members", "shows": []},                              # not the fold's own words
            {"query": "viewer", "shows": ["TXTVIEW.EXE"]},                  # a word of a description
            {"query": "box diskettes", "shows": ["DISKCAT.ZIP"], "opens": []},  # every word must match
            {"query": "caf\u00e9", "shows": ["GAMES.TXT"]},                 # an accent from CP437
            {"query": "ECHECS", "shows": ["GAMES.TXT"]},                    # case and accent left out
            {"query": "alert", "shows": ["README"]},
            {"query": "nothing-like-this", "shows": []},
        ],
        "shown_as_text": [EXTRA[0][3], EXTRA[2][3]],
    }
    case_path = os.path.join(WORK, "example-box.json")
    with open(case_path, "w") as file:
        json.dump(case, file)
    return case_path, page


def large_box():
    """10,000 files: 50 diskettes of 100 files and a CD-ROM of 5,000."""
    catalogue_path = os.path.join(WORK, "large-box.db")
    catalogue = Catalogue(CATALOGUE_MAKE, catalogue_path)
    entries = []
    volumes = [("DISK%03d" % n, "SHAREWARE %d" % n, "FAT12", 100) for n in range(50)]
    volumes.append(("CDROM", "SHAREWARE CD", "ISO 9660", 5000))
    number = 0
    for image_name, label, file_system, files in volumes:
        volume_id = catalogue.add_volume(image_name, "box/" + image_name + ".img", label=label, file_system=file_system)
        for _ in range(files):
            name = "FILE%d.ZIP" % number
            catalogue.add_file(volume_id, name, 1000 + number * 37 % 50000)
            entries.append((name, "Program number %d of the box, with a description of some length" % number))
            number += 1
    catalogue.add_list("LARGE.LST", entries)
    catalogue.close()
    page = os.path.join(WORK, "large-box.html")
    export_page(catalogue_path, page)
    return page


def main():
    if shutil.which("node") is None:
        skip("no node on PATH (Debian package nodejs)")
    if not os.path.isdir(os.path.join(HERE, "node_modules", "playwright-core")):
        skip("playwright-core is not installed: run npm ci in tests/browser (the set-up script does)")
    if shutil.which("chromium") is None and shutil.which("chromium-browser") is None:
        skip("no chromium on PATH (Debian package chromium)")
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    case, page = example_box()
    large = large_box()
    done = subprocess.run(["node", os.path.join(HERE, "export_page_test.mjs"), case, page, WORK, large])
    sys.exit(done.returncode)


main()
