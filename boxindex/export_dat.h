#pragma once
// The catalogue as a Logiqx XML DAT, the form the collectors' DAT files share: a header
// naming the catalogue, then a game for each volume with a rom for each of its files
// (name, size and the checksums the catalogue holds), so that DAT tools can check a box
// against it.
#include "boxindex/catalogue_view.h"

#include <string>

namespace boxindex {

std::string export_dat(CatalogueView const& catalogue);

}
