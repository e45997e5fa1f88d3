#pragma once
// The conversion of a whole file list into list text under one layout's rules: the loop
// of lstconv, netconv, brentcnv and fbbsconv, and of listconv once it has told the
// layout. Each ends the run (the lone final quote where the layout writes one, the
// files closed, what the run lost told) and says, in the loss-report form, when the list
// looks like one of another layout or gave no entry.
#include "common/frames/list_conversion.h"
#include "lists/layout_detector.h"

namespace lists {

// Whether the run watches the list for another layout's signs.
enum class LayoutCheck { other_layouts, none };

// Converts run's input under the layout's rules (a directory listing is vollist's, and
// no list layout: it is refused before a run begins).
void convert_list(common::ListConversion& run, Layout layout, LayoutCheck check = LayoutCheck::other_layouts);

}
