#pragma once
// The lines of a FILES.BBS list (and of its relatives, WILDCAT.TXT and the lists of the
// shareware CD-ROMs) and what each one gives: one line per file, a name, perhaps a
// counter, a size and a date, then a description that indented lines continue.
#include <array>
#include <string_view>

namespace lists::files_bbs {

enum class LineKind {
    blank, // empty or only blanks and TABs: ends the open entry
    rule, // "----" and the like from column 1: ends the open entry, dropped
    continuation, // begins with a blank or TAB: continues the open entry, or a heading
    entry, // any other line: the name of a file and its description
};

struct ListLine {
    LineKind kind;
    // What a continuation line adds to the description: its text without the blanks and
    // TABs at both ends, and without one leading "|" or "+" and the blanks and TABs after
    // it.
    std::string_view continuation;
};

ListLine classify(std::string_view line);

// A rule ("----", "====", "****", "~~~~", "____") opens with one of these.
constexpr bool may_open_rule(char c) { return c == '-' || c == '=' || c == '*' || c == '~' || c == '_'; }

// The columns a list has between its names and descriptions: each is skipped only where
// the list has it, so that a description that begins with a number or a date keeps it.
struct Columns {
    bool counter { true };
    bool size { true };
    bool date { true };
};

struct EntryLine {
    std::string_view name; // the first word
    std::string_view description; // the rest, after a counter, a size and a date
    Columns found; // which of the three stood there and were skipped
    std::size_t date_at; // the date's offset in the line, where one was found
};

// The name, then at most one each of a counter ("[0]"), a size ("12,368", "27K",
// "<DIR>") and a date ("3/17/87", "03-17-1987"), in this order, each a whole word and
// each only where the list has that column, skipped; the rest without its trailing
// blanks and TABs is the description.
EntryLine split_entry_line(std::string_view line, Columns columns = {});

// A size ("12,368", "27K", "<DIR>") and a counter ("[0]"), each a whole word.
bool is_size_word(std::string_view word);
bool is_counter_word(std::string_view word);

// After any blanks, TABs and control bytes, a word that could name a file and a size or
// a date after it: an entry line, wherever another layout puts it.
bool looks_like_entry(std::string_view text);

// The first word, after any blanks and TABs, could name a file.
bool first_word_could_be_file_name(std::string_view text);

// The first word of an entry line, and whether a counter follows it: what the layout
// detector asks of every line, without the rest of the split.
struct NameAndCounter {
    std::string_view name;
    bool counter;
};
NameAndCounter name_and_counter(std::string_view line);

// A word that could name a file: 1 to 8 characters, a dot, 1 to 3 characters, none of
// them a blank, a TAB or a quote.
bool could_be_file_name(std::string_view word);

// The name field of an entry. One that fits 8.3 is built in a fixed array, so that it is
// written as one piece (goal: within 1.5x cat, the fbbsconv row of `bash bench/run.sh`).
struct NameField {
    std::array<char, 12> padded;
    std::string_view whole; // the name, where it did not fit 8.3
    bool eight_three;

    std::string_view text() const
    {
        return eight_three ? std::string_view(padded.data(), padded.size()) : whole;
    }
};

// A name that fits 8.3 (a root of 1 to 8 characters before its last dot, an extension
// of 0 to 3 after it) as the 12 characters VOLLIST gives the same file: the root padded
// with blanks to 8, the dot, the extension padded to 3 ("README" gives "README  .   ").
// Any other name as it stands.
NameField name_field_of(std::string_view name);

}
