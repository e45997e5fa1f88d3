Stand-in for LABELER.ARC, the archive of the label printer
for tractor-feed label stock.
