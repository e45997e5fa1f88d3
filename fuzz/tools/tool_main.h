#pragma once
// The main routines of the suite's programs, compiled into the fuzz targets under other
// names: each program keeps its state in main, so it can be run again and again in one
// process.
int lstconv_main(int argc, char** argv);
int netconv_main(int argc, char** argv);
int brentcnv_main(int argc, char** argv);
int fbbsconv_main(int argc, char** argv);
int tagmerge_main(int argc, char** argv);
int tagmerg8_main(int argc, char** argv);
