// catalogue_make: makes an empty boxindex catalogue, for tests that fill one through SQL
// with what the program's own commands do not write.
// Usage: catalogue_make <catalogue>
#include "boxindex/catalogue_schema.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: catalogue_make <catalogue>\n", stderr);
        return 2;
    }
    boxindex::Database database;
    std::string cause;
    if (!boxindex::open_catalogue(database, argv[1], boxindex::CatalogueUse::write, cause)) {
        std::fprintf(stderr, "catalogue_make: %s: %s\n", argv[1], cause.c_str());
        return 1;
    }
    return database.close().ok() ? 0 : 1;
}
