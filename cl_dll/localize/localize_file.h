// Reading one localisation resource file, "resource/<folder>_<language>.txt", into the
// dictionary. The file is a "lang" block whose "Tokens" block holds key/value pairs;
// UTF-8 (with or without a byte-order mark) and UTF-16 little-endian are understood.
#pragma once

#include "cl_dll/localize/localize_dict.h"

// What reading a resource needs of the engine: its files, its tokenizer and its console.
struct LocalizeFileFuncs
{
	unsigned char *(*LoadFile)(const char *path, int *length);  // whole file, or null when it cannot be opened
	void (*FreeFile)(void *buffer);                             // gives back what LoadFile returned
	char *(*ParseFile)(char *data, char *token);                // next token into token; null at the end of the text
	void (*Printf)(const char *format, ...) __attribute__((format(printf, 1, 2)));
};

// Adds every pair of the file for the folder name and the language to dict; a key
// already there takes the new value. Folder and language must be plain names: one
// holding a path separator or "..", or one too long for the path, names a file that
// cannot be opened.
void Localize_AddFile(CLocalizeDict &dict, const LocalizeFileFuncs &funcs, const char *name, const char *lang);
