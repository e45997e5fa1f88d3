"""Fills a boxindex catalogue through SQL with what the export tests need beyond what
boxindex add writes: volumes and files made up, and the descriptions of lists. Texts go
in as the catalogue keeps them: UTF-8, with the CP437 bytes beside them."""
import hashlib
import sqlite3
import subprocess


def name_field(name):
    """The 8.3 name field of a file name as vollist writes it: NAME    .EXT"""
    stem, _, extension = name.upper().partition(".")
    return stem[:8].ljust(8) + "." + extension[:3].ljust(3)


def cp437(text):
    return text.encode("cp437", errors="replace")


class Catalogue:
    """A catalogue made empty by catalogue_make, or with existing=True one made already
    (by boxindex add) to be filled further."""

    def __init__(self, catalogue_make, path, existing=False):
        if not existing:
            subprocess.run([catalogue_make, path], check=True)
        self.db = sqlite3.connect(path)
        self.lists = self.db.execute("SELECT count(*) FROM list").fetchone()[0]

    def close(self):
        self.db.commit()
        self.db.close()

    def add_volume(self, image_name, image_path, label=None, serial=None, file_system="folder", sha1=None):
        cursor = self.db.execute(
            "INSERT INTO volume (image_name, image_name_bytes, image_path, image_path_bytes, label, label_bytes,"
            " serial, file_system, image_size, sha1, charset, added_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, 'cp437',"
            " '2026-12-25 20:00:00')",
            (image_name, cp437(image_name), image_path, image_path.encode(), label,
             None if label is None else cp437(label), serial, file_system,
             sha1 or hashlib.sha1(image_path.encode()).hexdigest()))
        return cursor.lastrowid

    def add_file(self, volume_id, path, size, date="1990-01-15", time="12:00:00", attributes=0x20):
        field = name_field(path.rsplit("/", 1)[-1])
        cursor = self.db.execute(
            "INSERT INTO file (volume_id, path, path_bytes, name_field, name_field_bytes, size, date, time,"
            " attributes) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            (volume_id, path, cp437(path), field, cp437(field), size, date, time, attributes))
        return cursor.lastrowid

    def add_list(self, name, entries, volumes_pattern=None):
        """entries: (file name, description) pairs, one list line each."""
        self.lists += 1
        cursor = self.db.execute(
            "INSERT INTO list (name, name_bytes, path, path_bytes, layout, charset, volumes_pattern, sha1,"
            " added_order, added_at) VALUES (?, ?, ?, ?, 'pcboard', 'cp437', ?, ?, ?, '2026-12-25 20:00:00')",
            (name, name.encode(), name, name.encode(), volumes_pattern,
             hashlib.sha1(name.encode()).hexdigest(), self.lists))
        for line, (file_name, text) in enumerate(entries, start=1):
            field = name_field(file_name)
            self.db.execute(
                "INSERT INTO list_entry (list_id, line, name_field, name_field_bytes, description, description_bytes)"
                " VALUES (?, ?, ?, ?, ?, ?)",
                (cursor.lastrowid, line, field, cp437(field), text, cp437(text)))
