#pragma once
// A small RAII wrapper of SQLite's C library: the only part of the program that sees
// <sqlite3.h>. A failure comes back as a DatabaseResult with SQLite's own message, which
// the caller turns into the suite's one-line report.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace boxindex {

struct [[nodiscard]] DatabaseResult {
    int code { 0 };      // SQLite's primary result code; 0 is success
    std::string message; // SQLite's text for it

    bool ok() const { return code == 0; }
    bool failed() const { return code != 0; }
    // The file exists but is no SQLite database (or is encrypted).
    bool not_a_database() const;
};

class Statement;

class Database {
public:
    enum class Access { read_only, read_write, read_write_create };

    Database() = default;
    ~Database();
    Database(Database const&) = delete;
    Database& operator=(Database const&) = delete;

    DatabaseResult open(std::string const& path, Access access);
    // Runs statements that return no rows.
    DatabaseResult execute(std::string_view sql);
    DatabaseResult prepare(std::string_view sql, Statement& statement);
    // The first column of the first row of a query that gives one integer.
    DatabaseResult query_integer(std::string_view sql, std::int64_t& value);
    std::int64_t last_insert_id() const;
    // True when the file could be opened for reading only.
    bool is_read_only() const;
    DatabaseResult close();

private:
    DatabaseResult result(int code) const;
    sqlite3* m_handle { nullptr };
};

class Statement {
public:
    enum class Step { row, done, failed };

    Statement() = default;
    ~Statement();
    Statement(Statement const&) = delete;
    Statement& operator=(Statement const&) = delete;

    // Parameters count from 1. Text and blobs are copied by SQLite.
    void bind(int index, std::int64_t value);
    void bind_text(int index, std::string_view text);
    void bind_blob(int index, std::string_view bytes);
    void bind_null(int index);
    void bind_optional_text(int index, std::optional<std::string> const& text);

    bool is_prepared() const { return m_handle != nullptr; }

    Step step();
    // After step() gave failed: SQLite's code and message.
    DatabaseResult failure() const;
    // Runs a statement that gives no rows, and makes it ready for its next parameters.
    DatabaseResult run();
    void reset();

    // Columns count from 0; the views stay valid until the next step or reset.
    std::int64_t integer(int column) const;
    std::string_view text(int column) const;
    std::string_view blob(int column) const;
    bool is_null(int column) const;

private:
    friend class Database;
    sqlite3_stmt* m_handle { nullptr };
    sqlite3* m_database { nullptr };
};

// BEGIN IMMEDIATE on creation, ROLLBACK on destruction unless commit() succeeded: each
// image and each list is one transaction, so a run stopped at any point leaves the
// catalogue as it was before the item it was on.
class Transaction {
public:
    explicit Transaction(Database& database)
        : m_database(database)
    {
    }
    ~Transaction();
    Transaction(Transaction const&) = delete;
    Transaction& operator=(Transaction const&) = delete;

    DatabaseResult begin();
    DatabaseResult commit();

private:
    Database& m_database;
    bool m_open { false };
};

}
