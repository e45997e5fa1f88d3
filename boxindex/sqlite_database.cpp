/*
 * Wraps an SQLite connection, its prepared statements and its transactions, turning result codes
 * into DatabaseResult values. A Statement borrows the connection's handle from Database::prepare,
 * both to run and to fetch error texts, so it must be destroyed before the Database is closed.
 * SQLite keeps one current error per connection, so a failure has to be asked for before the next
 * call on that connection.
 */
#include "boxindex/sqlite_database.h"

#include "platform/host_error.h"

#include <sqlite3.h>

namespace boxindex {

namespace {

    // Where an empty blob points, so that it stays a blob rather than a null.
    constexpr char no_bytes = 0;

}

bool DatabaseResult::not_a_database() const { return code == SQLITE_NOTADB; }

// The result is dropped here; a caller that wants to hear of a failed close calls close() itself
// first.
Database::~Database() { (void)close(); }

namespace {

    // A failure of the host's file calls is told in the host's words ("No space left on
    // device"), which say more than SQLite's own ("disk I/O error").
    DatabaseResult result_of(sqlite3* handle, int code)
    {
        if (code == SQLITE_OK || code == SQLITE_DONE || code == SQLITE_ROW)
            return {};
        // The low byte is the primary code: the extended code 266, a read error, gives 10,
        // SQLITE_IOERR.
        int primary = code & 0xff;
        // Without a connection there is no stored message, only the general text for the code.
        if (handle == nullptr)
            return { primary, sqlite3_errstr(code) };
        // The host's error number is used only for the kinds of failure that come from file calls;
        // for others it would say nothing about the cause.
        int host_error = sqlite3_system_errno(handle);
        if (host_error != 0 && (primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_CANTOPEN))
            return { primary, std::string(platform::error_text(host_error)) };
        return { primary, sqlite3_errmsg(handle) };
    }

}

DatabaseResult Database::result(int code) const { return result_of(m_handle, code); }

DatabaseResult Database::open(std::string const& path, Access access)
{
    // SQLite takes no lock of its own for this connection, so two threads must not use it at once.
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (access) {
    case Access::read_only:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case Access::read_write:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case Access::read_write_create:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    }
    // SQLite usually gives a handle even when opening fails. The message is read from it first,
    // then it is closed and set to null so that the destructor does not close it again.
    int code = sqlite3_open_v2(path.c_str(), &m_handle, flags, nullptr);
    DatabaseResult opened = result(code);
    if (opened.failed()) {
        sqlite3_close(m_handle);
        m_handle = nullptr;
        return opened;
    }
    sqlite3_extended_result_codes(m_handle, 0);
    // Another program holding the catalogue is waited for a while rather than failed at once.
    sqlite3_busy_timeout(m_handle, 5000);
    return {};
}

DatabaseResult Database::execute(std::string_view sql)
{
    // sqlite3_exec needs a terminating zero, which a string_view does not promise.
    std::string const whole(sql);
    return result(sqlite3_exec(m_handle, whole.c_str(), nullptr, nullptr, nullptr));
}

DatabaseResult Database::prepare(std::string_view sql, Statement& statement)
{
    // Frees what the statement held before, so one Statement can be prepared again; finalizing
    // null does nothing.
    sqlite3_finalize(statement.m_handle);
    statement.m_handle = nullptr;
    statement.m_database = m_handle;
    return result(sqlite3_prepare_v2(m_handle, sql.data(), static_cast<int>(sql.size()), &statement.m_handle, nullptr));
}

// A query without rows gives 0, as a null in the first column does. On failure the value is left
// as it was.
DatabaseResult Database::query_integer(std::string_view sql, std::int64_t& value)
{
    Statement statement;
    DatabaseResult prepared = prepare(sql, statement);
    if (prepared.failed())
        return prepared;
    switch (statement.step()) {
    case Statement::Step::row:
        value = statement.integer(0);
        return {};
    case Statement::Step::done:
        value = 0;
        return {};
    case Statement::Step::failed:
        break;
    }
    return statement.failure();
}

std::int64_t Database::last_insert_id() const { return sqlite3_last_insert_rowid(m_handle); }

bool Database::is_read_only() const { return sqlite3_db_readonly(m_handle, "main") == 1; }

DatabaseResult Database::close()
{
    if (m_handle == nullptr)
        return {};
    // SQLite refuses to close while statements are still unfinalized. The handle is then kept, so
    // the close can be tried again.
    int code = sqlite3_close(m_handle);
    DatabaseResult closed = result(code);
    if (closed.ok())
        m_handle = nullptr;
    return closed;
}

Statement::~Statement() { sqlite3_finalize(m_handle); }

void Statement::bind(int index, std::int64_t value) { sqlite3_bind_int64(m_handle, index, value); }

void Statement::bind_text(int index, std::string_view text)
{
    sqlite3_bind_text64(m_handle, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void Statement::bind_blob(int index, std::string_view bytes)
{
    sqlite3_bind_blob64(m_handle, index, bytes.empty() ? &no_bytes : bytes.data(), bytes.size(), SQLITE_TRANSIENT);
}

void Statement::bind_null(int index) { sqlite3_bind_null(m_handle, index); }

// An absent text is stored as null, while a present but empty one stays an empty text.
void Statement::bind_optional_text(int index, std::optional<std::string> const& text)
{
    if (text)
        bind_text(index, *text);
    else
        bind_null(index);
}

Statement::Step Statement::step()
{
    switch (sqlite3_step(m_handle)) {
    case SQLITE_ROW:
        return Step::row;
    case SQLITE_DONE:
        return Step::done;
    default:
        return Step::failed;
    }
}

DatabaseResult Statement::failure() const { return result_of(m_database, sqlite3_errcode(m_database)); }

DatabaseResult Statement::run()
{
    Step stepped = step();
    // The error is taken before reset(), whose calls on the same connection could replace it.
    DatabaseResult outcome = stepped == Step::failed ? failure() : DatabaseResult {};
    reset();
    return outcome;
}

void Statement::reset()
{
    sqlite3_reset(m_handle);
    // sqlite3_reset keeps the bindings; clearing them makes a parameter not bound next time null
    // instead of its old value.
    sqlite3_clear_bindings(m_handle);
}

std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(m_handle, column); }

std::string_view Statement::text(int column) const
{
    // The text is fetched before its length, since fetching may convert the value and change its
    // byte count. Null gives an empty view, which only is_null() tells from an empty text.
    auto const* bytes = reinterpret_cast<char const*>(sqlite3_column_text(m_handle, column));
    return bytes == nullptr ? std::string_view {}
                            : std::string_view(bytes, static_cast<std::size_t>(sqlite3_column_bytes(m_handle, column)));
}

std::string_view Statement::blob(int column) const
{
    auto const* bytes = static_cast<char const*>(sqlite3_column_blob(m_handle, column));
    return bytes == nullptr ? std::string_view {}
                            : std::string_view(bytes, static_cast<std::size_t>(sqlite3_column_bytes(m_handle, column)));
}

// To be asked before the column is read as another type, because SQLite leaves the type undefined
// after a conversion.
bool Statement::is_null(int column) const { return sqlite3_column_type(m_handle, column) == SQLITE_NULL; }

Transaction::~Transaction()
{
    if (m_open)
        (void)m_database.execute("ROLLBACK");
}

DatabaseResult Transaction::begin()
{
    // IMMEDIATE takes the write lock now, so waiting for another writer happens here and not at
    // the first change.
    DatabaseResult begun = m_database.execute("BEGIN IMMEDIATE");
    m_open = begun.ok();
    return begun;
}

DatabaseResult Transaction::commit()
{
    DatabaseResult committed = m_database.execute("COMMIT");
    // After a failed commit the transaction still counts as open, and the destructor rolls it
    // back.
    if (committed.ok())
        m_open = false;
    return committed;
}

}
