#pragma once
// The catalogue as one web page that needs nothing outside itself: its styles and script
// are inline, and it loads no file and no address. Built from the page template of this
// folder (export_page.html): the volumes with their label and counts, each volume's
// files with size, date, description and its source, archive members folded under their
// archive, a search box and sorting by column. Every text from a list or an image is
// escaped, so a description holding markup shows as text.
#include "boxindex/catalogue_view.h"

#include <string>
#include <string_view>

namespace boxindex {

std::string export_html(CatalogueView const& catalogue);

// The text with & < > " and ' written as character references, for an element's text
// or an attribute's value alike.
std::string html_escaped(std::string_view text);
// The same, appended to html.
void put_escaped(std::string& html, std::string_view text);

}
