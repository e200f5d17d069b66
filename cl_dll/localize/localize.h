// The localisation dictionary: keys ("#" and a name) to texts in the player's language.
// Filled once when the HUD starts from the resource files of the game folders, read by
// every element that shows text, freed when the library shuts down.
#pragma once

#include <cstddef>

class CLocalizeDict;

// The dictionary itself: keys as the files write them, without a "#".
extern CLocalizeDict hashed_cmds;

// Runs "exec sorvel.cfg", then reads english and, when ui_language names another
// language, that one over it.
void Localize_Init();
// One language, over the folders the game folder builds on: "moreld" (unless it is the
// game folder), "bmark" for "bmalt", then the game folder.
void Localize_InitLanguage(const char *lang);
// One resource file, "resource/<name>_<lang>.txt"; later pairs override earlier ones.
void Localize_AddToDictionary(const char *name, const char *lang);
// Frees every text of the dictionary; what Localize returned is gone after this.
void Localize_Free();

// The text of key str: one trailing line end and one leading "#" are left out for the
// look-up. A key not in the dictionary gives str itself; null gives null.
const char *Localize(const char *str);

// Fills dst (dstsize bytes, always terminated) from fmt: "%s" and a digit 1 to 9 inserts
// that argument, "%s" otherwise the next one in turn; a missing, null or empty argument
// inserts nothing. Returns the characters written.
size_t Localize_Format(char *dst, size_t dstsize, const char *fmt, const char **argv, int argc);

// Removes one trailing '\r' or '\n'.
void StripEndNewlineFromString(char *s);
// Every '\r' becomes '\n'; returns s.
char *ConvertCRtoNL(char *s);
