/*
 * Tests for the console variable table: creation and lookup, setting by text or number, the
 * changed flag, and adoption of records that a loaded library defines statically. Variables are
 * cvar_t records chained by name; a library's convar_t is cast to cvar_t and registered, after
 * which the table writes into that record directly. ReleaseLibraryRecords hands the library record
 * its default back and keeps the value in an engine-owned record, and a later Register adopts the
 * library record again with that kept value. Command handles a console line whose first word names
 * a variable.
 */
#include "host/core/cvars.h"

#include <gtest/gtest.h>

#include "host/core/console.h"

namespace {

using host::Console;
using host::Cvars;

// A library's static record as a renderer defines it: the default is also its first text.
convar_t LibraryRecord(const char *name, const char *def, int flags, const char *desc) {
  // value starts at 0 and next at null, so Register has to compute the value from the text and
  // link the record itself.
  return {const_cast<char *>(name), const_cast<char *>(def), flags, 0.0f, nullptr,
          const_cast<char *>(desc), const_cast<char *>(def)};
}

TEST(Cvars, GetCreatesOnceWithDefaultAndFlags) {
  Console console;
  Cvars cvars(console);
  cvar_t *a = cvars.Get("r_speeds", "2.5", FCVAR_ARCHIVE, "speeds");
  ASSERT_NE(a, nullptr);
  EXPECT_STREQ(a->name, "r_speeds");
  EXPECT_STREQ(a->string, "2.5");
  EXPECT_FLOAT_EQ(a->value, 2.5f);
  EXPECT_EQ(a->flags, FCVAR_ARCHIVE);  // a new variable is not "changed"
  // A second Get answers the same record and keeps its value.
  EXPECT_EQ(cvars.Get("r_speeds", "9", 0, ""), a);
  EXPECT_STREQ(a->string, "2.5");
  EXPECT_EQ(cvars.Find("r_speeds"), a);
  EXPECT_EQ(cvars.Find("missing"), nullptr);
  // A null name yields no record rather than creating one.
  EXPECT_EQ(cvars.Get(nullptr, "1", 0, ""), nullptr);
}

TEST(Cvars, ChangeSetsTheChangedFlagOnlyWhenTheTextChanges) {
  Console console;
  Cvars cvars(console);
  cvar_t *v = cvars.Get("gl_vsync", "0", 0, "");
  // Setting the same text as before leaves FCVAR_CHANGED clear.
  cvars.Set("gl_vsync", "0");
  EXPECT_EQ(v->flags & FCVAR_CHANGED, 0);
  cvars.Set("gl_vsync", "1");
  EXPECT_NE(v->flags & FCVAR_CHANGED, 0);
  EXPECT_FLOAT_EQ(v->value, 1.0f);
  v->flags &= ~FCVAR_CHANGED;  // the reader clears it after reacting
  // SetValue stores 0.25 as the text "0.25" and raises the flag again, so a reader must clear it
  // between changes to notice the second one.
  cvars.SetValue("gl_vsync", 0.25f);
  EXPECT_STREQ(v->string, "0.25");
  EXPECT_NE(v->flags & FCVAR_CHANGED, 0);
}

TEST(Cvars, SetValueWritesWholeNumbersWithoutDecimals) {
  struct Case {
    float value;
    const char *text;
  };
  // Whole numbers lose their decimals, negative zero keeps its sign, and large values use exponent
  // form, so 1e10 becomes "1e+10".
  const Case cases[] = {{0.0f, "0"}, {-0.0f, "-0"}, {3.0f, "3"}, {-12.0f, "-12"}, {0.5f, "0.5"}, {1e10f, "1e+10"}};
  for (const Case &c : cases) EXPECT_EQ(host::FormatCvarValue(c.value), c.text) << c.value;
}

TEST(Cvars, UnknownNamesAreIgnoredOrAnswerEmpty) {
  Console console;
  Cvars cvars(console);
  cvars.Set("nothing", "1");
  // Setting an unknown name by text or by number does not create it.
  cvars.SetValue("nothing", 1.0f);
  EXPECT_EQ(cvars.Find("nothing"), nullptr);
  EXPECT_FLOAT_EQ(cvars.GetFloat("nothing"), 0.0f);
  // GetString answers an empty string rather than null for unknown or null names.
  EXPECT_STREQ(cvars.GetString("nothing"), "");
  EXPECT_STREQ(cvars.GetString(nullptr), "");
}

TEST(Cvars, FullSetReplacesFlagsAndCreatesWhenMissing) {
  Console console;
  Cvars cvars(console);
  cvar_t *v = cvars.Get("fps_max", "72", FCVAR_ARCHIVE, "");
  cvars.FullSet("fps_max", "100", FCVAR_CHEAT);
  // FullSet replaces the flags outright, so FCVAR_ARCHIVE is gone; FCVAR_CHANGED is masked off
  // because the text also changed.
  EXPECT_EQ(v->flags & ~FCVAR_CHANGED, FCVAR_CHEAT);
  EXPECT_STREQ(v->string, "100");
  cvars.FullSet("brand_new", "7", FCVAR_ARCHIVE);
  ASSERT_NE(cvars.Find("brand_new"), nullptr);
  EXPECT_FLOAT_EQ(cvars.GetFloat("brand_new"), 7.0f);
}

TEST(Cvars, RegisterAdoptsALibraryRecordAndKeepsItCurrent) {
  Console console;
  Cvars cvars(console);
  static const char value[] = "1";
  static const char desc[] = "allow to get lighting from world and bmodels";
  static convar_t record = LibraryRecord("r_lighting_extended", value, FCVAR_GLCONFIG, desc);
  // Register parses the record's text into its value and gives the record a string of the engine's
  // own, so later Sets never write into the library's constant default.
  ASSERT_TRUE(cvars.Register(reinterpret_cast<cvar_t *>(&record)));
  EXPECT_FLOAT_EQ(record.value, 1.0f);
  EXPECT_STREQ(record.string, "1");
  EXPECT_NE(record.string, value);  // the current text is the engine's copy
  EXPECT_EQ(record.def_string, value);
  cvars.Set("r_lighting_extended", "0");
  EXPECT_FLOAT_EQ(record.value, 0.0f);
  EXPECT_NE(record.flags & FCVAR_CHANGED, 0);
  EXPECT_STREQ(value, "1");  // the library's default is untouched
  // The name is taken now.
  static convar_t again = LibraryRecord("r_lighting_extended", value, 0, desc);
  EXPECT_FALSE(cvars.Register(reinterpret_cast<cvar_t *>(&again)));
  // A second record under a taken name is refused with a message on the console.
  EXPECT_TRUE(console.Contains("already defined"));
}

// A configuration sets a library's variable before the library registers it: the
// library's record is adopted with the value that was set.
TEST(Cvars, RegisterAdoptsTheRecordOfAVariableSetBeforehand) {
  struct Case {
    const char *set;
    const char *def;
    float value;
    bool changed;  // the value is news to the library
  };
  const Case cases[] = {
      {"1", "1", 1.0f, false},
      {"0", "1", 0.0f, true},
      {"2.5", "0", 2.5f, true},
  };
  for (const Case &c : cases) {
    Console console;
    Cvars cvars(console);
    // The engine creates the variable first, as a configuration line would, with the case's text.
    cvar_t *engine = cvars.Get("gl_allow_extensions", c.set, 0, "");
    convar_t record =
        LibraryRecord("gl_allow_extensions", c.def, FCVAR_GLCONFIG | FCVAR_READ_ONLY, "allow gl_extensions");
    // Register puts the library record in place of the engine's, keeping the set text but taking
    // the library's flags and default.
    ASSERT_TRUE(cvars.Register(reinterpret_cast<cvar_t *>(&record))) << c.set;
    EXPECT_FALSE(console.Contains("already defined"));
    EXPECT_EQ(cvars.Find("gl_allow_extensions"), reinterpret_cast<cvar_t *>(&record));
    EXPECT_STREQ(record.string, c.set);
    EXPECT_FLOAT_EQ(record.value, c.value);
    EXPECT_EQ(record.flags & ~FCVAR_CHANGED, FCVAR_GLCONFIG | FCVAR_READ_ONLY) << "the library's flags";
    // The flag is raised only when the set text differs from the default: "1" over "1" stays
    // clear, while "0" over "1" raises it.
    EXPECT_EQ((record.flags & FCVAR_CHANGED) != 0, c.changed) << c.set << " over the default " << c.def;
    EXPECT_EQ(record.def_string, c.def);

    // Whoever took the engine's record before still reads the variable.
    cvars.Set("gl_allow_extensions", "7");
    EXPECT_FLOAT_EQ(record.value, 7.0f);
    EXPECT_STREQ(engine->string, "7");
    EXPECT_FLOAT_EQ(engine->value, 7.0f);
  }
}

TEST(Cvars, ReleasedRecordsLeaveTheirValuesWithTheEngine) {
  Console console;
  Cvars cvars(console);
  static const char name[] = "r_scene_scale";
  static const char def[] = "1";
  convar_t record = LibraryRecord(name, def, FCVAR_ARCHIVE, "scene scale");
  ASSERT_TRUE(cvars.Register(reinterpret_cast<cvar_t *>(&record)));
  cvars.Set("r_scene_scale", "0.5");
  // With FCVAR_CHANGED cleared first, the kept record below is expected to carry exactly
  // FCVAR_ARCHIVE.
  record.flags &= ~FCVAR_CHANGED;

  // Release moves the value 0.5 into an engine record with its own copy of the name and points the
  // library record back at its default "1".
  cvars.ReleaseLibraryRecords();
  cvar_t *kept = cvars.Find("r_scene_scale");
  ASSERT_NE(kept, reinterpret_cast<cvar_t *>(&record));
  EXPECT_STREQ(kept->name, "r_scene_scale");
  EXPECT_NE(kept->name, name) << "the engine's record owns its name";
  EXPECT_STREQ(kept->string, "0.5");
  EXPECT_FLOAT_EQ(kept->value, 0.5f);
  EXPECT_EQ(kept->flags, FCVAR_ARCHIVE);
  EXPECT_EQ(record.string, def) << "the library's record gets its own default back";
  EXPECT_FLOAT_EQ(record.value, 1.0f);

  // After release, Set reaches only the engine's record; the library's record stays at its
  // default.
  cvars.Set("r_scene_scale", "0.25");
  EXPECT_EQ(record.string, def);
  EXPECT_STREQ(kept->string, "0.25");

  // The library registers again: its record is adopted with the value the engine kept.
  ASSERT_TRUE(cvars.Register(reinterpret_cast<cvar_t *>(&record)));
  EXPECT_EQ(cvars.Find("r_scene_scale"), reinterpret_cast<cvar_t *>(&record));
  EXPECT_STREQ(record.string, "0.25");
  // Adopted with "0.25" over its default "1", so the record is marked changed.
  EXPECT_NE(record.flags & FCVAR_CHANGED, 0);
  // Registering the same record once more changes nothing.
  ASSERT_TRUE(cvars.Register(reinterpret_cast<cvar_t *>(&record)));
  EXPECT_STREQ(record.string, "0.25");
  // record lives on this function's stack, so it is released before returning and the table no
  // longer points at it.
  cvars.ReleaseLibraryRecords();
}

TEST(Cvars, ConsoleLineReadsAndWritesVariables) {
  Console console;
  Cvars cvars(console);
  cvars.Get("sensitivity", "3", 0, "");
  cvars.Get("locked", "1", FCVAR_READ_ONLY, "");
  // A name alone prints the current value; a name followed by a value sets it.
  EXPECT_TRUE(cvars.Command({"sensitivity"}));
  EXPECT_TRUE(console.Contains("\"sensitivity\" is \"3\""));
  EXPECT_TRUE(cvars.Command({"sensitivity", "5"}));
  EXPECT_FLOAT_EQ(cvars.GetFloat("sensitivity"), 5.0f);
  // A read-only variable still counts as handled, but its value stays 1.
  EXPECT_TRUE(cvars.Command({"locked", "0"}));
  EXPECT_FLOAT_EQ(cvars.GetFloat("locked"), 1.0f);
  // false when no variable has that name.
  EXPECT_FALSE(cvars.Command({"no_such_variable"}));
}

TEST(Cvars, RecordsAreChainedInNameOrder) {
  Console console;
  Cvars cvars(console);
  cvars.Get("b", "1", 0, "");
  cvars.Get("c", "1", 0, "");
  cvars.Get("a", "1", 0, "");
  std::string names;
  // Starting from a and following next visits b then c even though a was created last, so Get
  // links each record in name order.
  for (const cvar_t *v = cvars.Find("a"); v != nullptr; v = v->next) names += v->name;
  EXPECT_EQ(names, "abc");
}

}  // namespace
