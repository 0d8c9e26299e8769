// The embedded face: the bytes of a TrueType file, compiled into the program at build time.
#ifndef PISICA_BGI_FONT_DATA_H
#define PISICA_BGI_FONT_DATA_H

extern const unsigned char pisica_font_data[];
extern const unsigned long pisica_font_size;

#endif
