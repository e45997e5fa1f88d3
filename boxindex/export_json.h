#pragma once
// The catalogue as JSON (RFC 8259, UTF-8): one document of the volumes, their files, the
// members of archives and every description with its source; or, as JSON lines, one
// object a line for each file, its volume's fields under "volume".
#include "boxindex/catalogue_view.h"

#include <string>

namespace boxindex {

enum class JsonForm {
    document,
    lines,
};

std::string export_json(CatalogueView const& catalogue, JsonForm form);

}
