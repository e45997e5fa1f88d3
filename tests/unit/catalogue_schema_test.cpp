// The opening of a catalogue: a new file gets the schema and its version, one of ours
// opens again, and a file that is no catalogue of ours is refused and left as it was.
#include "boxindex/catalogue_schema.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace boxindex;
using suite_test::read_file;
using suite_test::ScratchDir;
using suite_test::write_file;

namespace {

std::int64_t pragma(Database& database, std::string const& name)
{
    std::int64_t value = -1;
    // The check is an EXPECT because gtest's ASSERT cannot stand in a function that returns a
    // value.
    EXPECT_TRUE(database.query_integer("PRAGMA " + name, value).ok());
    return value;
}

}

TEST(CatalogueSchema, NewCatalogueHasTheSchemaAndVersionAndOpensAgain)
{
    ScratchDir scratch;
    std::string path = (scratch / "box.db").string();
    {
        // The block ends this object's life before the second open, so the reading below works
        // from the file and not beside a writer.
        Database database;
        std::string cause;
        ASSERT_TRUE(open_catalogue(database, path, CatalogueUse::write, cause)) << cause;
        EXPECT_EQ(pragma(database, "user_version"), catalogue_version);
        EXPECT_EQ(pragma(database, "application_id"), catalogue_application_id);
        // SQLite keeps foreign_keys for a connection, not in the file, so the 1 shows that opening
        // has set it on this one.
        EXPECT_EQ(pragma(database, "foreign_keys"), 1);
        std::int64_t views = 0;
        ASSERT_TRUE(database.query_integer("SELECT count(*) FROM sqlite_schema WHERE type = 'view'", views).ok());
        EXPECT_EQ(views, 2);
    }
    Database again;
    std::string cause;
    EXPECT_TRUE(open_catalogue(again, path, CatalogueUse::read, cause)) << cause;
}

TEST(CatalogueSchema, WhatIsNoCatalogueOfOursIsRefusedUnchanged)
{
    struct Case {
        std::string name;
        // The text "-" stands for no file at all.
        std::string setup_sql; // run in a plain SQLite file first; empty: a text file
        CatalogueUse use;
        std::string cause;
    };
    // The newer catalogue bears the mark that passes as ours, so its version 9 is what stops it
    // and is named in the cause.
    Case const cases[] = {
        { "text file", "", CatalogueUse::write, "not a boxindex catalogue" },
        { "another program's database", "CREATE TABLE t (x)", CatalogueUse::write, "not a boxindex catalogue" },
        { "another program's mark", "PRAGMA application_id = 7", CatalogueUse::write, "not a boxindex catalogue" },
        { "a newer catalogue", "PRAGMA application_id = 1115179384; PRAGMA user_version = 9", CatalogueUse::write,
            "a catalogue of a newer boxindex (version 9)" },
        { "missing, to read", "-", CatalogueUse::read, "No such file or directory" },
    };
    for (Case const& row : cases) {
        SCOPED_TRACE(row.name);
        ScratchDir scratch;
        std::string path = (scratch / "box.db").string();
        if (row.setup_sql.empty()) {
            write_file(path, "DISKCAT  ZIP     48213  3-17-87  12:00p\r\n");
        } else if (row.setup_sql != "-") {
            Database other;
            ASSERT_TRUE(other.open(path, Database::Access::read_write_create).ok());
            ASSERT_TRUE(other.execute(row.setup_sql).ok());
        }
        // Taken once the other connection has gone out of scope, so the bytes are the finished
        // file's.
        std::string before = row.setup_sql == "-" ? "" : read_file(path);
        Database database;
        std::string cause;
        EXPECT_FALSE(open_catalogue(database, path, row.use, cause));
        EXPECT_EQ(cause, row.cause);
        // Closed before the file is read again, so a change made as late as the close would show
        // too.
        EXPECT_TRUE(database.close().ok());
        if (row.setup_sql != "-") {
            EXPECT_EQ(read_file(path), before);
        }
    }
}
