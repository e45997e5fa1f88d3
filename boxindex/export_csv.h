#pragma once
// The catalogue as comma-separated values (RFC 4180): a header row, then one row a file
// with its volume's columns in front; every text field quoted, a quote inside doubled,
// rows ending in CR LF, UTF-8 without a byte order mark.
#include "boxindex/catalogue_view.h"

#include <string>

namespace boxindex {

std::string export_csv(CatalogueView const& catalogue);

}
