"""Fills a boxindex catalogue through SQL, for the export tests: folders as volumes,
files with their checksums, archive members, and descriptions from lists and archives.
Texts go in as the catalogue keeps them: UTF-8, with the CP437 bytes beside them."""
import hashlib
import os
import sqlite3
import subprocess
import zlib


def name_field(name):
    """The 8.3 name field of a file name as vollist writes it: NAME    .EXT"""
    stem, dot, extension = name.upper().partition(".")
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

    def add_file(self, volume_id, path, size, date="1990-01-15", time="12:00:00", attributes=0x20,
                 content=None, archive_format=None):
        sums = (None, None, None)
        if content is not None:
            sums = ("%08x" % zlib.crc32(content), hashlib.md5(content).hexdigest(), hashlib.sha1(content).hexdigest())
        field = name_field(path.rsplit("/", 1)[-1])
        cursor = self.db.execute(
            "INSERT INTO file (volume_id, path, path_bytes, name_field, name_field_bytes, size, date, time,"
            " attributes, crc32, md5, sha1, archive_format) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            (volume_id, path, cp437(path), field, cp437(field), size, date, time, attributes, *sums, archive_format))
        return cursor.lastrowid

    def add_folder(self, folder, image_name, label=None, image_path=None):
        """A folder as a volume: every file under it, its checksums from its bytes."""
        volume_id = self.add_volume(image_name, image_path or folder, label=label)
        for root, dirs, files in os.walk(folder):
            dirs.sort()
            for name in sorted(files):
                full = os.path.join(root, name)
                with open(full, "rb") as file:
                    content = file.read()
                relative = os.path.relpath(full, folder).replace(os.sep, "/")
                self.add_file(volume_id, relative, len(content), content=content)
        return volume_id

    def add_member(self, file_id, path, size, crc32=None):
        self.db.execute(
            "INSERT INTO member (file_id, path, path_bytes, size, stored_crc, crc32) VALUES (?, ?, ?, ?, ?, ?)",
            (file_id, path, cp437(path), size, crc32, crc32))

    def add_archive_description(self, file_id, member_path, text):
        self.db.execute(
            "INSERT INTO archive_description (file_id, member_path, member_path_bytes, text, bytes) VALUES (?, ?, ?, ?, ?)",
            (file_id, member_path, cp437(member_path), text, cp437(text)))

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
